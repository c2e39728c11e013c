// Device memory comes from the "device.memoryMB" setting when it is set, else from the machine's
// /proc/meminfo, in whole megabytes.

#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hunt {
namespace {

// No value means that the text holds no usable figure. That differs from 0, which is a real figure
// below one megabyte.
struct MemInfoCase {
    const char* text;
    std::optional<int> megabytes;
};

TEST(Device, ReadsMemTotalInMegabytes) {
    // Kilobytes are divided by 1024 and the rest is dropped: 819199 / 1024 gives 799 with 1023
    // left over, and 1023 gives 0. A figure too large for an int stops at 2147483647. The line may
    // stand anywhere in the text, but its unit must be kB.
    const MemInfoCase cases[] = {
        {"MemTotal:       16318452 kB\nMemFree:         1000 kB\n", 15935},
        {"MemFree:  1 kB\nMemTotal: 2097152 kB\n", 2048},
        {"MemTotal:\t819199 kB", 799},
        {"MemTotal: 1023 kB\n", 0},
        {"MemAvailable: 2097152 kB\n", std::nullopt},
        {"MemTotal: lots kB\n", std::nullopt},
        {"MemTotal: 2097152 MB\n", std::nullopt},
        {"MemTotal: 99999999999999999 kB\n", 2147483647},
        {"", std::nullopt},
    };
    for (const MemInfoCase& c : cases) EXPECT_EQ(Device::parseMemTotalMB(c.text), c.megabytes) << c.text;
}

class DeviceTest : public ::testing::Test {
protected:
    std::filesystem::path memInfo(const std::string& text) {
        const auto path = t.dataDir() / "meminfo";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a Device reads it. A second call would overwrite the same file.
        std::ofstream(path) << text;
        return path;
    }
    testing::TestEngine t;
};

TEST_F(DeviceTest, TheSettingStandsInForTheMachineWhenNonZero) {
    Device device(t.engine(), memInfo("MemTotal: 4194304 kB\n"));
    EXPECT_EQ(device.systemMemoryMB(), 4096) << "no Settings service: the machine";
    // The device already exists when the service is added, and later changes count as well, so it
    // must look the setting up on each call and not keep a figure from its construction.
    Settings& settings = t.engine().emplaceService<Settings>(nlohmann::ordered_json{{"device.memoryMB", 0}});
    EXPECT_EQ(device.systemMemoryMB(), 4096) << "0: the machine";
    settings.set("device.memoryMB", 799);
    EXPECT_EQ(device.systemMemoryMB(), 799);
    settings.set("device.memoryMB", -5);
    EventLog::instance().setEcho(false);
    EXPECT_EQ(device.systemMemoryMB(), 4096) << "a negative figure is no figure";
    EventLog::instance().setEcho(true);
}

TEST_F(DeviceTest, AMachineWithoutAFigureCountsAsTheSmallest) {
    EventLog::instance().setEcho(false);
    Device device(t.engine(), t.dataDir() / "no-such-file");
    // An unreadable file gives 0 rather than an error, so callers need no separate case for it.
    EXPECT_EQ(device.systemMemoryMB(), 0);
    EventLog::instance().setEcho(true);
}

TEST_F(DeviceTest, TheProgramsStartPlacesOneThatReadsThisMachine) {
    Device& device = t.engine().service<Device>();
    // Asking twice must give the same object, not a new one per request.
    EXPECT_EQ(&device, &t.engine().service<Device>());
    EXPECT_GT(device.systemMemoryMB(), 0);
}

}  // namespace
}  // namespace hunt
