// The remote configuration over real HTTP: a local server on a free port answers as the service
// would (or fails to), and the game's listeners hear the end of each fetch on the main thread, in a
// later frame, once, and only while their owner is there.

#include "ConfigServer.h"
#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace hunt::testing {
namespace {

using Status = RemoteConfigResponse::Status;

/// The routes of a configuration service, one per way of answering.
void addRoutes(ConfigServer& server, std::chrono::milliseconds slow) {
    // The tests ask for these values with the opposite or another default, so a default cannot be
    // mistaken for a fetched value.
    server.route("/config", R"({"isUpdate": true, "isPre": false, "moreUrl": "https://games.example.org/x",
                               "test": true, "ads": false, "updateVersion": "1.2.0"})");
    server.route("/partial", R"({"test": true})");
    // Three values have a type other than the one the tests ask for: text and a number for
    // booleans, and a number for a string. The last is right, to show that one bad value does not
    // spoil its neighbours.
    server.route("/wrongtypes", R"({"ads": "false", "test": 1, "moreUrl": 7, "isUpdate": true})");
    server.route("/garbage", "<html>not today</html>");
    server.route("/array", "[true, false]");
    // The body is good JSON, so only the status code can make this fetch fail.
    server.route("/broken", R"({"ads": true})", 500);
    // 200 * 1024 letters are well past the limit of 65536 bytes. The JSON itself is valid, so size
    // alone decides.
    server.route("/huge", "{\"a\": \"" + std::string(200 * 1024, 'x') + "\"}");
    // Well-formed and only some 600 bytes long, so the 300 nested arrays are the one thing to
    // refuse.
    server.route("/deep", R"({"ads": true, "x": )" + std::string(300, '[') + std::string(300, ']') + "}");
    server.route("/slow", R"({"ads": true, "test": true})", 200, slow);
}

// Stands for a menu that listens. The listener is registered with this component as its owner and
// is not called once the owner is removed.
class Owner : public Component {
public:
    std::vector<RemoteConfigResponse> heard;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    // Settings is installed while the engine is being set up, with no address and a timeout of 2
    // seconds. Since /slow answers after 1.5 seconds, it succeeds under these settings and fails
    // only where a test shortens the timeout.
    RemoteConfigTest()
        : t(TestEngineOptions{12345, 1.0f / 60.0f, [](Engine& e, const std::filesystem::path&) {
                                  e.emplaceService<Settings>(nlohmann::ordered_json{
                                      {"remoteConfig.url", ""}, {"remoteConfig.timeoutSeconds", 2.0}});
                              }}) {
        addRoutes(server, std::chrono::milliseconds(1500));
        t.emptyScene();
        EventLog::instance().setEcho(false);
        owner = &t.scene().createObject("Menu").addComponent<Owner>();
        remote().addFetchCompletedListener(
            *owner, [this](const RemoteConfigResponse& r) { owner->heard.push_back(r); });
    }
    // Done in the destructor so that the echo returns even when an assertion ends a test early.
    ~RemoteConfigTest() override { EventLog::instance().setEcho(true); }

    RemoteConfig& remote() { return t.engine().service<RemoteConfig>(); }
    void setUrl(const std::string& url) { t.engine().service<Settings>().set("remoteConfig.url", url); }
    void setTimeout(double seconds) {
        t.engine().service<Settings>().set("remoteConfig.timeoutSeconds", seconds);
    }
    /// Steps frames, with a short real pause each, until no fetch is in flight (at most 10 s).
    void settle() {
        // The limit is in real time because the server answers outside the engine's frame clock;
        // stepping frames alone would not make the answer come sooner.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (remote().fetchesInFlight() > 0 && std::chrono::steady_clock::now() < end) {
            t.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // ASSERT needs a function returning void, which is why the waiting is apart from fetch().
        // A failure here leaves only this function, not the test.
        ASSERT_EQ(remote().fetchesInFlight(), 0u) << "a fetch never ended";
    }
    Status fetch(const std::string& url) {
        setUrl(url);
        // Forgets earlier answers, so that the count below is for this fetch alone.
        owner->heard.clear();
        remote().fetchConfigs({}, {});
        settle();
        EXPECT_EQ(owner->heard.size(), 1u) << "the listener hears each fetch once";
        // With nothing heard, the check above has already failed the test; the value returned then
        // only avoids reading from an empty vector.
        return owner->heard.empty() ? Status::NotConfigured : owner->heard.back().status;
    }

    // Declared before the engine and so destroyed after it: the server is still there while the
    // engine shuts its fetches down.
    ConfigServer server;
    TestEngine t;
    Owner* owner = nullptr;
};

TEST_F(RemoteConfigTest, ANormalAnswerGivesItsValuesAndTheDefaultsStandForTheRest) {
    EXPECT_EQ(fetch(server.url("/config")), Status::Fetched);
    EXPECT_TRUE(remote().getBool("isUpdate", false));
    EXPECT_FALSE(remote().getBool("ads", true));
    EXPECT_EQ(remote().getString("moreUrl", ""), "https://games.example.org/x");
    EXPECT_EQ(remote().getString("updateVersion", ""), "1.2.0");
    EXPECT_EQ(remote().getString("nothing", "fallback"), "fallback");

    EXPECT_EQ(fetch(server.url("/partial")), Status::Fetched);
    EXPECT_TRUE(remote().getBool("test", false));
    EXPECT_FALSE(remote().getBool("ads", false)) << "a key the answer lacks reads its default";
    EXPECT_TRUE(remote().getBool("isUpdate", true));
}

TEST_F(RemoteConfigTest, AValueOfTheWrongTypeReadsTheDefault) {
    EXPECT_EQ(fetch(server.url("/wrongtypes")), Status::Fetched);
    // The answer holds the text "false", which is not converted, so the default of true comes
    // back.
    EXPECT_TRUE(remote().getBool("ads", true));
    EXPECT_FALSE(remote().getBool("test", false));
    EXPECT_EQ(remote().getString("moreUrl", "d"), "d");
    EXPECT_TRUE(remote().getBool("isUpdate", false));
}

TEST_F(RemoteConfigTest, EveryFailureEndsTheFetchWithNoValues) {
    // Shorter than the 1.5 seconds of /slow, yet long enough for the local server's other answers.
    setTimeout(0.3);
    struct Case {
        std::string path;
        const char* what;
    };
    const Case cases[] = {
        {"/broken", "an HTTP error"},
        {"/garbage", "an answer that is no JSON"},
        {"/array", "JSON that is no object"},
        {"/huge", "an answer past 64 KiB"},
        {"/deep", "an answer nesting past the limit of text from outside"},
        {"/slow", "no answer within the timeout"},
        {"/nowhere", "an HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good answer first, so that a failure visibly takes its values away.
        ASSERT_EQ(fetch(server.url("/config")), Status::Fetched);
        EXPECT_EQ(fetch(server.url(c.path)), Status::Failed);
        EXPECT_FALSE(owner->heard.back().error.empty());
        // The good answer had set this to false, so true can only be the default.
        EXPECT_TRUE(remote().getBool("ads", true)) << "every key reads its default";
        EXPECT_EQ(remote().getString("moreUrl", ""), "");
    }
}

TEST_F(RemoteConfigTest, NoAddressOrAnotherSchemeFetchesNothingAndStillCallsTheListener) {
    // An empty address is a state of its own, apart from failure. An address with another scheme
    // counts as a failed fetch.
    EXPECT_EQ(fetch(""), Status::NotConfigured);
    EXPECT_EQ(fetch("ftp://127.0.0.1/config"), Status::Failed);
    EXPECT_EQ(fetch("file:///etc/passwd"), Status::Failed);
    EXPECT_FALSE(remote().getBool("ads", false));
}

TEST_F(RemoteConfigTest, TheAnswerComesInALaterFrameThanTheFetch) {
    // Without an address no network is involved, so a single step brings the answer and the test
    // does not depend on timing.
    setUrl("");
    remote().fetchConfigs({}, {});
    EXPECT_TRUE(owner->heard.empty()) << "never inside the call that asked";
    t.step();
    EXPECT_EQ(owner->heard.size(), 1u);
}

TEST_F(RemoteConfigTest, AnAnswerAfterItsOwnerWasRemovedReachesNobody) {
    // A delay of 300 ms leaves time to remove the owner while the fetch is under way, and stays
    // well within the 2 second timeout.
    addRoutes(server, std::chrono::milliseconds(300));
    setUrl(server.url("/slow"));
    // Kept outside the component, which no longer exists when the result is checked.
    std::vector<RemoteConfigResponse> heardByGone;
    Owner& gone = t.scene().createObject("OldMenu").addComponent<Owner>();
    remote().addFetchCompletedListener(gone,
                                       [&](const RemoteConfigResponse& r) { heardByGone.push_back(r); });
    remote().fetchConfigs({}, {});
    // The removal comes after the fetch has started, so this listener was among those due to hear
    // the answer.
    t.scene().remove(gone.object());
    t.step();
    settle();
    EXPECT_TRUE(heardByGone.empty());
    EXPECT_EQ(owner->heard.size(), 1u) << "a listener still there hears it";
    EXPECT_TRUE(remote().getBool("ads", false)) << "the values are kept all the same";
}

TEST_F(RemoteConfigTest, AListenerAddedAfterAFetchStartedHearsOnlyLaterFetches) {
    setUrl("");
    remote().fetchConfigs({}, {});
    int heardByLate = 0;
    Owner& late = t.scene().createObject("NextMenu").addComponent<Owner>();
    // Added before the answer is delivered, but after the fetch began. Who hears a fetch is
    // settled when it starts, so the first one passes this listener by and the second reaches it.
    remote().addFetchCompletedListener(late, [&](const RemoteConfigResponse&) { ++heardByLate; });
    t.step(2);
    EXPECT_EQ(heardByLate, 0);
    remote().fetchConfigs({}, {});
    t.step(2);
    EXPECT_EQ(heardByLate, 1);
}

TEST_F(RemoteConfigTest, QuittingDuringASlowFetchDoesNotWaitForTheAnswer) {
    addRoutes(server, std::chrono::milliseconds(3000));
    // Far longer than the server's 3 seconds, so the timeout cannot be what ends the fetch while
    // the service is being removed.
    setTimeout(30.0);
    setUrl(server.url("/slow"));
    remote().fetchConfigs({}, {});
    t.step();
    // The service goes with the engine; its worker is stopped rather than waited for.
    t.engine().removeService<RemoteConfig>();
    SUCCEED();
}

}  // namespace
}  // namespace hunt::testing
