/*
 * Answers how much memory the machine has, from a setting first and a meminfo text second. The
 * setting is looked up on every call, while the file's figure is worked out once and kept, failure
 * included.
 */
#include "platform/services/Device.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace hunt {

namespace {
constexpr const char* kTag = "DEVICE";
constexpr const char* kMemorySetting = "device.memoryMB";
}  // namespace

Device::Device(Engine& engine, std::filesystem::path memInfoFile)
    : m_engine(engine), m_memInfoFile(std::move(memInfoFile)) {}

int Device::systemMemoryMB() {
    if (const Settings* settings = m_engine.findService<Settings>()) {
        // A missing setting and a 0 both mean no override; only a negative value is worth a
        // warning.
        const int configured = settings->getInt(kMemorySetting, 0);
        if (configured > 0) return configured;
        if (configured < 0) {
            log::warn(kTag,
                      std::string(kMemorySetting) + " is negative; reading the machine's memory instead");
        }
    }
    return machineMemoryMB();
}

int Device::machineMemoryMB() {
    if (m_machineMB) return *m_machineMB;
    std::ifstream in(m_memInfoFile);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open leaves the stream failed, which counts the same as a text without a
    // usable MemTotal line.
    m_machineMB = in ? parseMemTotalMB(text.str()) : std::nullopt;
    if (!m_machineMB) {
        log::warn(kTag, "no MemTotal in " + m_memInfoFile.string() + "; taking the memory as 0 MB");
        // Storing 0 instead of leaving the figure empty stops later calls from reading the file
        // and warning again.
        m_machineMB = 0;
    }
    return *m_machineMB;
}

// For example, "MemTotal:  2097152 kB" gives 2097152 / 1024 = 2048.
std::optional<int> Device::parseMemTotalMB(std::string_view memInfo) {
    constexpr std::string_view kLabel = "MemTotal:";
    std::size_t at = 0;
    while (at < memInfo.size()) {
        std::size_t end = memInfo.find('\n', at);
        if (end == std::string_view::npos) end = memInfo.size();
        std::string_view line = memInfo.substr(at, end - at);
        // Steps past the newline. After a last line without one this is size + 1, which ends the
        // loop.
        at = end + 1;
        if (!line.starts_with(kLabel)) continue;
        line.remove_prefix(kLabel.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        std::uint64_t kilobytes = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // Reached when no digit follows the label or the number overflows 64 bits.
        if (error != std::errc() || rest == line.data()) return std::nullopt;
        std::string_view unit(rest, std::size_t(line.data() + line.size() - rest));
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        // The kernel has always written kB; anything else is not a figure we understand.
        if (!unit.starts_with("kB")) return std::nullopt;
        const std::uint64_t megabytes = kilobytes / 1024;
        // Clamped while still 64 bits wide, so a huge figure cannot turn negative in the cast.
        return int(std::min<std::uint64_t>(megabytes, std::uint64_t(std::numeric_limits<int>::max())));
    }
    return std::nullopt;
}

}  // namespace hunt
