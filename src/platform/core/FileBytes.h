#pragma once
// FileBytes: reads a whole file the program was pointed at (a save, the settings, a scene, a
// script) without ever waiting on it: a FIFO, a device or a folder at that path is refused at once
// with a reason, never opened for a read that blocks.

#include <cstddef>
#include <filesystem>
#include <string>

namespace hunt {

struct FileBytes {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;
    /// Why it failed, when status is Failed: "it is not a regular file", "it is 20000000 bytes, ...".
    std::string error;
};

/// Reads a whole regular file. A file larger than `maxBytes` counts as Failed rather than being read.
FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace hunt
