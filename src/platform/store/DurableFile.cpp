#include "platform/store/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace hunt {

namespace fs = std::filesystem;

namespace {

std::string errnoText(const std::string& what, int code) {
    return what + ": " + std::generic_category().message(code);
}

/// A rename or a new file is only durable once the folder holding its name is flushed too.
bool syncFolder(const fs::path& folder, std::string* error) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errnoText("cannot open folder " + folder.string(), errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    if (!ok && error) *error = errnoText("cannot flush folder " + folder.string(), code);
    return ok;
}

bool createFolders(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }
    // Each new folder's name lives in its parent; flush those so the folders survive a crash too.
    for (const fs::path& created : missing) {
        if (!syncFolder(created.parent_path(), error)) return false;
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

}  // namespace

bool writeFileDurably(const fs::path& path, std::string_view bytes, std::string* error) {
    const fs::path folder = path.parent_path();
    if (!createFolders(folder, error)) return false;

    // A fresh name, created exclusively: whatever stands at a name known in advance (a symlink
    // planted to make us overwrite another file) is never opened.
    std::string name = temporaryPrefix(path) + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errnoText("cannot create a temporary file beside " + path.string(), errno);
        return false;
    }
    const fs::path temp = name;
    auto abandon = [&](const std::string& what, int code) {
        if (error) *error = errnoText(what, code);
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, bytes)) {
        const int code = errno;
        ::close(fd);
        return abandon("cannot write " + temp.string(), code);
    }
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return abandon("cannot flush " + temp.string(), code);
    }
    if (::close(fd) != 0) return abandon("cannot close " + temp.string(), errno);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        return abandon("cannot rename " + temp.string() + " to " + path.string(), errno);
    }
    return syncFolder(folder, error);
}

std::string temporaryPrefix(const fs::path& path) { return path.string() + ".tmp-"; }

void removeLeftoverTemporaries(const fs::path& path) {
    const std::string prefix = fs::path(temporaryPrefix(path)).filename().string();
    // The fixed name earlier versions used.
    const std::string older = path.filename().string() + ".tmp";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 && name != older) continue;
        // Files and links only (a link is removed, not what it points at); never a folder.
        if (entry.is_symlink(ec) || entry.is_regular_file(ec)) ::unlink(entry.path().c_str());
    }
}

}  // namespace hunt
