#pragma once
// Crash-safe whole-file writes, shared by every store that keeps the player's data: a write lands
// completely or not at all, and is on the disk when the call returns. Reads: readFileBytes.

#include "platform/core/FileBytes.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hunt {

/// Writes the bytes to a temporary file beside `path` (a fresh name, `<path>.tmp-XXXXXX`, created
/// exclusively), flushes it to the disk, renames it over `path` and flushes the folder, so a crash
/// at any moment leaves either the old file or the new one.
/// Creates missing folders. On failure returns false, leaves `path` as it was and, when `error` is
/// given, puts the reason there. Files are created readable by the owner only.
bool writeFileDurably(const std::filesystem::path& path, std::string_view bytes,
                      std::string* error = nullptr);

/// The start of the names writeFileDurably gives its temporary files for `path`.
std::string temporaryPrefix(const std::filesystem::path& path);

/// Removes the temporary files a write for `path` left behind when the program was killed in it.
/// Only for the folder's one writer (the data-folder lock): another writer's file may be in flight.
void removeLeftoverTemporaries(const std::filesystem::path& path);

}  // namespace hunt
