/*
 * Reads one regular file into memory, with a ceiling on its size. Each exit sets the outcome: a
 * path that does not exist keeps the default Missing, a refusal goes through the `fail` lambda,
 * and only reading to the end gives Ok. The descriptor, not the path, is inspected, so the checks
 * describe the very file that is then read.
 */
#include "platform/core/FileBytes.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace hunt {

namespace fs = std::filesystem;

namespace {
std::string errnoText(const std::string& what, int code) {
    return what + ": " + std::generic_category().message(code);
}
}  // namespace

FileBytes readFileBytes(const fs::path& path, std::size_t maxBytes) {
    FileBytes result;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        result.status = FileBytes::Status::Failed;
        result.error = errnoText("cannot open it", errno);
        return result;
    }
    // Every refusal after the open must leave through here: it closes the descriptor and drops
    // partly read bytes. Callers build the errno text as the argument, so close cannot overwrite
    // errno first.
    auto fail = [&](std::string what) {
        ::close(fd);
        result.status = FileBytes::Status::Failed;
        result.bytes.clear();
        result.error = std::move(what);
        return std::move(result);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(errnoText("cannot inspect it", errno));
    if (!S_ISREG(info.st_mode))
        return fail(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    if (std::uint64_t(info.st_size) > maxBytes) {
        return fail("it is " + std::to_string(info.st_size) + " bytes, more than the " +
                    std::to_string(maxBytes) + " such a file may have");
    }
    result.bytes.reserve(std::size_t(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(errnoText("cannot read it", errno));
        }
        if (got == 0) break;
        result.bytes.append(buffer, std::size_t(got));
        // The size seen by fstat may be out of date by now, so the limit is checked again after
        // each chunk.
        if (result.bytes.size() > maxBytes) {
            return fail("it grew past " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    result.status = FileBytes::Status::Ok;
    return result;
}

}  // namespace hunt
