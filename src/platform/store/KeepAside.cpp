/*
 * Moves an unreadable file to a timestamped name in the same folder. keepAsideUnreadable offers
 * one name after another to renameNoReplace until one is free or a different error ends the
 * search, then flushes the folder and logs the outcome.
 */
#include "platform/store/KeepAside.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace hunt {

namespace fs = std::filesystem;

namespace {

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

/// Renames without ever replacing an existing file. Returns 0 or an errno value; EEXIST means the
/// name is taken and the caller should try another.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These codes mean that the call or its flag is not supported here, so the fallbacks below get
    // their turn. Other errors, EEXIST among them, are final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // Folders on file systems without RENAME_NOREPLACE: a hard link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    std::error_code ec;
    // A plain rename replaces an existing file, so the name is looked up first.
    if (fs::exists(to, ec)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file has already been moved by now, so a failed flush is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<fs::path> keepAsideUnreadable(const fs::path& path, std::string_view reason,
                                            std::string_view tag, std::string_view consequence) {
    const std::string base = path.string() + ".unreadable-" + timestamp();
    // Starts as EEXIST so that the loop runs at least once. The first try has no suffix, the
    // second ends in "-2"; after 1000 taken names the code is still EEXIST and counts as a
    // failure.
    int code = EEXIST;
    fs::path target;
    for (int attempt = 1; attempt <= 1000 && code == EEXIST; ++attempt) {
        target = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        code = renameNoReplace(path, target);
    }
    const std::string opening = path.string() + " could not be read (" + std::string(reason) + ")";
    // This message says that nothing will be saved, so a caller that gets nullopt must stop
    // writing to the path, as PrefStore does with m_memoryOnly.
    if (code != 0) {
        log::error(tag, opening + " and could not be moved aside (" + std::generic_category().message(code) +
                            "); it is left as it is and nothing will be saved this session");
        return std::nullopt;
    }
    syncFolder(path.parent_path());
    log::error(tag, opening + "; kept it as " + target.string() + ", " + std::string(consequence));
    return target;
}

}  // namespace hunt
