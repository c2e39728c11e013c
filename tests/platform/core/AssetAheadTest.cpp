// Assets made ahead of time on worker threads: the library then serves what `get` would have made,
// and leaves to `get` whatever failed or had something to log, so that it is reported where asked.

#include "platform/core/Asset.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace hunt::testing {
namespace {

// Generators registered before any test runs count their own calls, so a test can tell a freshly
// made asset from one served out of the cache. A test gathers specs in a Wanted, has the library
// make them ahead, then asks get for the same specs and compares the counters and the log. The
// cache, the event log and both counters are shared by the whole program, so the fixture resets
// them before each test.
struct Counted : Asset {
    int value = 0;
};

// Atomic because generators of the "ahead" kind may run on several worker threads at once.
std::atomic<int> g_made{0};
std::atomic<int> g_partsMade{0};

// Initialising this constant does the registering, once per program. The tests rely on clearCache
// dropping made assets but not these generators.
const bool kRegistered = [] {
    AssetLibrary::allowWorkers("ahead");
    AssetLibrary::registerGenerator("ahead", "plain", [](const nlohmann::ordered_json& spec) {
        ++g_made;
        auto a = std::make_shared<Counted>();
        a->value = spec.value("n", 0);
        return a;
    });
    AssetLibrary::registerGenerator("ahead", "chatty", [](const nlohmann::ordered_json&) {
        ++g_made;
        log::warn("ASSETS", "chatty says so");
        return std::make_shared<Counted>();
    });
    AssetLibrary::registerGenerator("ahead", "broken",
                                    [](const nlohmann::ordered_json&) -> std::shared_ptr<Asset> {
                                        ++g_made;
                                        throw std::runtime_error("broken cannot be made");
                                    });
    // Every "whole" asks for the same part, from whichever thread makes it.
    AssetLibrary::registerGenerator("ahead", "whole", [](const nlohmann::ordered_json& spec) {
        ++g_made;
        // A generator calling get itself, possibly on a worker, so the library must cope with
        // nested requests and with several threads wanting one unfinished asset.
        auto part = std::dynamic_pointer_cast<Counted>(AssetLibrary::get("ahead", "part"));
        auto a = std::make_shared<Counted>();
        a->value = part->value + spec.value("n", 0);
        return a;
    });
    AssetLibrary::registerGenerator("ahead", "part", [](const nlohmann::ordered_json&) {
        ++g_partsMade;
        // Keeps the part unfinished for a while, so that other threads are likely to ask for it
        // meanwhile. Made instantly, it could be cached before any requests overlapped.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto a = std::make_shared<Counted>();
        a->value = 100;
        return a;
    });
    AssetLibrary::registerGenerator("serial", "plain", [](const nlohmann::ordered_json&) {
        ++g_made;
        return std::make_shared<Counted>();
    });
    return true;
}();

/// Specs, and the library's request for them.
struct Wanted {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> specs;
    void add(const std::string& kind, nlohmann::ordered_json spec) {
        specs.emplace_back(kind, std::move(spec));
    }
    void makeAhead() const {
        std::vector<std::pair<std::string, const nlohmann::ordered_json*>> wanted;
        // The library gets pointers into specs, so specs must stay unchanged during the call.
        for (const auto& [kind, spec] : specs) wanted.emplace_back(kind, &spec);
        AssetLibrary::makeAhead(wanted);
    }
};

nlohmann::ordered_json spec(const std::string& kind, const std::string& name, int n) {
    return {{kind, name}, {"n", n}};
}

int logLines(const std::string& text) {
    int n = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data["text"] == text) ++n;
    return n;
}

struct AssetAhead : ::testing::Test {
    // Without an empty cache, a repeated run would be served earlier assets and the counters would
    // stay at zero.
    void SetUp() override {
        AssetLibrary::clearCache();
        EventLog::instance().clear();
        g_made = 0;
        g_partsMade = 0;
    }
};

TEST_F(AssetAhead, MadeAheadIsWhatGetServesAndEachSpecIsMadeOnce) {
    Wanted wanted;
    // Forty requests for twenty specs: n = 3 and n = 23 both ask for value 3.
    for (int n = 0; n < 40; ++n) wanted.add("ahead", spec("ahead", "plain", n % 20));
    wanted.makeAhead();
    EXPECT_EQ(g_made, 20) << "a spec asked for twice is made once";
    for (int n = 0; n < 20; ++n) {
        auto a = std::dynamic_pointer_cast<Counted>(AssetLibrary::get("ahead", spec("ahead", "plain", n)));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->value, n);
    }
    EXPECT_EQ(g_made, 20) << "get finds them made";
}

TEST_F(AssetAhead, APartAskedForOnManyThreadsIsMadeOnceAndShared) {
    Wanted wanted;
    for (int n = 0; n < 16; ++n) wanted.add("ahead", spec("ahead", "whole", n));
    wanted.makeAhead();
    EXPECT_EQ(g_partsMade, 1);
    auto whole = std::dynamic_pointer_cast<Counted>(AssetLibrary::get("ahead", spec("ahead", "whole", 7)));
    // The shared part's 100 plus this spec's own 7.
    EXPECT_EQ(whole->value, 107);
}

TEST_F(AssetAhead, WhatFailsOrLogsIsLeftForGetToMakeAndReport) {
    EventLog::instance().setEcho(false);
    Wanted wanted;
    wanted.add("ahead", spec("ahead", "chatty", 1));
    wanted.add("ahead", spec("ahead", "broken", 1));
    wanted.makeAhead();
    EXPECT_EQ(logLines("chatty says so"), 0) << "nothing is said ahead of time";
    // How many tries the workers made is left open; only the two further calls by get are checked
    // below.
    const int madeAhead = g_made;
    AssetLibrary::get("ahead", spec("ahead", "chatty", 1));
    EXPECT_EQ(logLines("chatty says so"), 1) << "said once, where it is asked for";
    EXPECT_THROW(AssetLibrary::get("ahead", spec("ahead", "broken", 1)), std::runtime_error);
    // The broken generator counts itself before it throws, so its failed call is included.
    EXPECT_EQ(g_made, madeAhead + 2) << "both are made again by get";
    EventLog::instance().setEcho(true);
}

TEST_F(AssetAhead, OnlyKindsThatAllowWorkersAreMadeAhead) {
    Wanted wanted;
    wanted.add("serial", spec("serial", "plain", 1));
    wanted.add("serial", spec("serial", "plain", 2));
    wanted.makeAhead();
    // Two distinct specs were asked for, so any making ahead would show here as 1 or 2.
    EXPECT_EQ(g_made, 0);
}

}  // namespace
}  // namespace hunt::testing
