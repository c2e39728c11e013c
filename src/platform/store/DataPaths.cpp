/*
 * Chooses the data and config folders: a non-empty option settles both, otherwise each XDG
 * variable is judged separately, and home() is asked only for a folder whose variable gave
 * nothing.
 */
#include "platform/store/DataPaths.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace hunt {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    // A relative value would depend on the folder the program was started in, so it counts as
    // unset.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

fs::path home() {
    if (std::optional<fs::path> fromEnv = absoluteFromEnv("HOME")) return *fromEnv;
    // Services and some sandboxes run without HOME; the password database still knows it.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    log::warn("STORE", "no home folder is known; keeping the game's files under the current folder");
    return fs::current_path();
}

}  // namespace

DataPaths DataPaths::resolve(const std::optional<std::string>& dataDirOption) {
    if (dataDirOption && !dataDirOption->empty()) return {*dataDirOption, *dataDirOption};
    DataPaths paths;
    const std::optional<fs::path> data = absoluteFromEnv("XDG_DATA_HOME");
    const std::optional<fs::path> config = absoluteFromEnv("XDG_CONFIG_HOME");
    // With XDG_DATA_HOME=/d, no XDG_CONFIG_HOME and HOME=/h, the results are /d/hunt and
    // /h/.config/hunt.
    paths.dataDir = (data ? *data : home() / ".local" / "share") / "hunt";
    paths.configDir = (config ? *config : home() / ".config") / "hunt";
    return paths;
}

}  // namespace hunt
