#pragma once
// Moving an unreadable data file out of the way. The player's data is never overwritten silently:
// a file the game cannot read is renamed to `<name>.unreadable-YYYYMMDD-HHMMSS` (with `-2`, `-3`, ...
// when that name is taken) so someone can still recover it, and the store starts empty.

#include <filesystem>
#include <optional>
#include <string_view>

namespace hunt {

/// Renames `path` to a kept-aside name that no existing file has, flushes the folder and writes the one
/// log line (tagged `tag`) that names the file, the reason and where it went; `consequence` ends the
/// line ("starting with an empty store"). Returns the new path, or nullopt when the file could not be
/// moved, which the same single log line then says instead.
std::optional<std::filesystem::path> keepAsideUnreadable(const std::filesystem::path& path,
                                                         std::string_view reason, std::string_view tag,
                                                         std::string_view consequence);

}  // namespace hunt
