#pragma once
// FileWrites: counts how many times a file is written in place or replaced by a rename, as the
// system reports it (inotify on the file's folder). A save that must reach the disk in one write
// is checked with it:
//
//   FileWrites writes(store.filePath());
//   store.batch([&] { ... });
//   EXPECT_EQ(writes.count(), 1);

#include <filesystem>
#include <string>

namespace hunt::testing {

class FileWrites {
public:
    /// Starts counting now. The folder must exist.
    explicit FileWrites(const std::filesystem::path& file);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    /// Writes and replacements of the file since construction.
    int count();

private:
    int m_fd = -1;
    std::string m_name;
    int m_count = 0;
};

}  // namespace hunt::testing
