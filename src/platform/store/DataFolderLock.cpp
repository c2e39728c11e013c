/*
 * Opens the lock file and takes flock on its descriptor, which a DataFolderLock then owns until
 * its destructor closes it and so lets the lock go. The failing paths after the open close the
 * descriptor themselves. The file stays in the folder afterwards; its mere presence does not mean
 * that the lock is held.
 */
#include "platform/store/DataFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace hunt {

namespace fs = std::filesystem;

DataFolderLock::Attempt DataFolderLock::acquire(const fs::path& dataDir) {
    Attempt attempt;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        attempt.problem = "cannot create " + dataDir.string() + ": " + ec.message();
        return attempt;
    }
    const fs::path path = dataDir / kFileName;
    // O_NOFOLLOW: a link planted there is not followed; O_NONBLOCK: a FIFO there never holds us up.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        attempt.problem = "cannot open " + path.string() + ": " + std::generic_category().message(errno);
        return attempt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        attempt.problem = path.string() + " is not a regular file";
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            attempt.taken = true;
        } else {
            attempt.problem = "cannot lock " + path.string() + ": " + std::generic_category().message(code);
        }
        return attempt;
    }
    // Who holds it, for a person looking into the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only under the lock, so a second copy cannot wipe the holder's number. A failure is
    // ignored, as the lock does not depend on it.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    attempt.lock.emplace(DataFolderLock(fd));
    return attempt;
}

DataFolderLock::~DataFolderLock() {
    // A moved-from lock holds -1, so the temporary in acquire closes nothing.
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace hunt
