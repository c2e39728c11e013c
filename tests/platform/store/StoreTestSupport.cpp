/*
 * Provides store tests with record types, store set-up, raw file access and log queries, and wraps
 * each test in a folder and an empty event log of its own. SetUp makes the folder and clears the
 * log, the test works through the helpers, and TearDown searches the log for both passwords before
 * it deletes the folder. logLines and that search read the same shared log, so a test that clears
 * it midway also takes those lines out of the search.
 */
#include "StoreTestSupport.h"

#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace hunt::testing {

namespace fs = std::filesystem;

HUNT_REGISTER_RECORD(Rifle) {
    t.field("name", &Rifle::name);
    t.field("price", &Rifle::price);
    t.field("damage", &Rifle::damage);
    t.field("range", &Rifle::range);
    t.field("zoom", &Rifle::zoom);
    t.field("frate", &Rifle::frate);
    t.field("unlocked", &Rifle::unlocked);
}

HUNT_REGISTER_RECORD(Animal) {
    t.field("species", &Animal::species);
    // The registered name is "weight" while the member is weightKg, so whatever looks the field up
    // by name needs the shorter one.
    t.field("weight", &Animal::weightKg);
}

HUNT_REGISTER_RECORD(Trophy) {
    t.field("animal", &Trophy::animal);
    t.field("points", &Trophy::points);
    t.field("takenWith", &Trophy::takenWith);
    t.field("spot", &Trophy::spot);
}

Rifle makeRifle(int i) {
    // The name holds characters that XML must escape, and the numbers cover a negative price and
    // fractions with no exact binary form. For i = 0 the price is -50, the range 0.1 and frate
    // 0.3; the i + 1 keeps that first division away from zero.
    return {"Rifle <" + std::to_string(i) + "> & \"co\"",
            100 * i - 50,
            10.25f * float(i),
            0.1f + float(i),
            1.5f,
            0.3f / float(i + 1),
            i % 2 == 0};
}

SaveStoreOptions fastOptions() {
    SaveStoreOptions options;
    options.kdfLimits = KdfLimits::minimum();
    return options;
}

void configure(SaveStore& store, const std::string& password, bool encoding) {
    store.setSerializer(StoreSerializer::Xml);
    store.setEncoder(StoreEncoder::Password);
    store.setPassword(password);
    store.setEncoding(encoding);
}

std::string readBytes(const fs::path& path) {
    // A file that can't be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<fs::path> keptAside(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".unreadable-";
    std::error_code ec;
    // With the error code overload a missing folder gives an empty list instead of an exception.
    // Iteration order is unspecified, hence the sort below.
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> folderListing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<nlohmann::ordered_json> logLines(std::string_view tag) {
    std::vector<nlohmann::ordered_json> lines;
    for (const LogEvent& event : EventLog::instance().entries()) {
        // An event without a tag counts as having an empty one, so it doesn't throw.
        if (event.kind == "log" && event.data.value("tag", "") == tag) lines.push_back(event.data);
    }
    return lines;
}

void StoreTest::SetUp() {
    static std::atomic<int> counter{0};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise become nested
    // folders.
    std::replace(name.begin(), name.end(), '/', '-');
    m_dir = fs::temp_directory_path() /
            ("hunt-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    EventLog::instance().clear();
    EventLog::instance().setEcho(false);
}

void StoreTest::TearDown() {
    // Whatever a test did, no log line may give a password away.
    for (const LogEvent& event : EventLog::instance().entries()) {
        // Dumping the whole event searches every field, not just the text.
        const std::string text = event.data.dump();
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        EXPECT_EQ(text.find(kOtherPassword), std::string::npos) << text;
    }
    std::error_code ec;
    fs::remove_all(m_dir, ec);
    EventLog::instance().clear();
}

}  // namespace hunt::testing
