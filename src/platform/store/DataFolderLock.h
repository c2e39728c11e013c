#pragma once
// DataFolderLock: one copy of the game per data folder. Two copies saving into one folder would
// overwrite each other's saves, so the program takes an exclusive lock (flock) on
// `<dataDir>/hunt.lock` at its start and holds it for the run; the lock goes with the process,
// however it ends. A second copy finds it taken and stops with a message (exit 2) before touching
// anything.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace hunt {

struct DataFolderLockAttempt;

class DataFolderLock {
public:
    using Attempt = DataFolderLockAttempt;
    /// Creates the folder and the lock file when they are missing. Never waits.
    static Attempt acquire(const std::filesystem::path& dataDir);

    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    DataFolderLock& operator=(DataFolderLock&&) = delete;

    static constexpr const char* kFileName = "hunt.lock";

private:
    explicit DataFolderLock(int fd) : m_fd(fd) {}
    int m_fd;
};

struct DataFolderLockAttempt {
    /// Held when the lock is ours.
    std::optional<DataFolderLock> lock;
    /// Another process holds it.
    bool taken = false;
    /// Why no lock could be had at all (the folder cannot be created, ...), when neither.
    std::string problem;
};

}  // namespace hunt
