#pragma once
// Device: what the game asks about the machine it runs on. For now its memory, from which the first
// run picks a graphics level. The "device.memoryMB" setting, when non-zero, stands in for the
// machine's figure, so a test or a player can pretend to be a smaller phone; otherwise the figure is
// MemTotal from /proc/meminfo. Placed at the program's start (boot::placeServices).

#include <filesystem>
#include <optional>
#include <string_view>

namespace hunt {

class Engine;

class Device {
public:
    /// `memInfoFile` is read at most once, on the first question that needs it.
    explicit Device(Engine& engine, std::filesystem::path memInfoFile = "/proc/meminfo");

    /// Total system memory in megabytes (MiB). The "device.memoryMB" setting when it is set and
    /// non-zero (read anew on each call), else the machine's MemTotal. 0 when neither can be had
    /// (logged once): the caller's lowest tier.
    int systemMemoryMB();

    /// MemTotal of a /proc/meminfo text in whole megabytes, rounded down; empty when there is none.
    static std::optional<int> parseMemTotalMB(std::string_view memInfo);

private:
    int machineMemoryMB();

    Engine& m_engine;
    std::filesystem::path m_memInfoFile;
    std::optional<int> m_machineMB;
};

}  // namespace hunt
