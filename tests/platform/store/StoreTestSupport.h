#pragma once
// What the store tests share: a fresh folder per test, the log lines a test caused, raw file access,
// and two registered record types.

#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hunt::testing {

inline constexpr const char* kPassword = "Bk7mQx2";
inline constexpr const char* kOtherPassword = "Zr4pLw9";

struct Rifle {
    std::string name;
    std::int32_t price = 0;
    float damage = 0;
    float range = 0;
    float zoom = 1;
    float frate = 0;
    bool unlocked = false;
    bool operator==(const Rifle&) const = default;
};

struct Animal {
    std::string species;
    std::int32_t weightKg = 0;
    bool operator==(const Animal&) const = default;
};

/// A record of records and lists, so the store's other form is covered too.
struct Trophy {
    Animal animal;
    std::vector<std::int32_t> points;
    std::vector<Rifle> takenWith;
    std::vector<float> spot;
    bool operator==(const Trophy&) const = default;
};

Rifle makeRifle(int i);

/// Cheap key derivation: the limits are in the file header, so nothing else changes.
SaveStoreOptions fastOptions();
/// The four start-up calls.
void configure(SaveStore& store, const std::string& password = kPassword, bool encoding = true);

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::string_view bytes);
/// Files in `folder` whose names start with `<file name>.unreadable-`, sorted.
std::vector<std::filesystem::path> keptAside(const std::filesystem::path& file);
/// Names of every entry in a folder, sorted.
std::vector<std::string> folderListing(const std::filesystem::path& folder);

/// The `data` of each log line with this tag: {"level", "tag", "text"}.
std::vector<nlohmann::ordered_json> logLines(std::string_view tag);

/// Fresh folder per test and a quiet and empty event log.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path savePath() const { return m_dir / "save.dat"; }

private:
    std::filesystem::path m_dir;
};

}  // namespace hunt::testing
