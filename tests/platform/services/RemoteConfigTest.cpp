// The remote configuration over real HTTP: a local server on a free port answers as the service
// would (or fails to), and the game's listeners hear the end of each fetch on the main thread, in a
// later frame, once, and only while their owner is there.

#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace hunt::testing {
namespace {

using Status = RemoteConfigResponse::Status;

/// A configuration service on 127.0.0.1 and a free port, with one route per way of answering.
class LocalServer {
public:
    LocalServer() {
        m_server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"isUpdate": true, "isPre": false, "moreUrl": "https://games.example.org/x",
                                "test": true, "ads": false, "updateVersion": "1.2.0"})",
                            "application/json");
        });
        m_server.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"test": true})", "application/json");
        });
        m_server.Get("/wrongtypes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ads": "false", "test": 1, "moreUrl": 7, "isUpdate": true})",
                            "application/json");
        });
        m_server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not today</html>", "text/html");
        });
        m_server.Get("/array", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[true, false]", "application/json");
        });
        m_server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"ads": true})", "application/json");
        });
        m_server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"a\": \"" + std::string(200 * 1024, 'x') + "\"}", "application/json");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(m_delay);
            res.set_content(R"({"ads": true, "test": true})", "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait in the backlog until the loop takes them.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LocalServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::chrono::milliseconds m_delay{0};
};

class Owner : public Component {
public:
    std::vector<RemoteConfigResponse> heard;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest()
        : t(TestEngineOptions{12345, 1.0f / 60.0f, [](Engine& e, const std::filesystem::path&) {
                                  e.emplaceService<Settings>(nlohmann::ordered_json{
                                      {"remoteConfig.url", ""}, {"remoteConfig.timeoutSeconds", 2.0}});
                              }}) {
        t.emptyScene();
        EventLog::instance().setEcho(false);
        owner = &t.scene().createObject("Menu").addComponent<Owner>();
        remote().addFetchCompletedListener(
            *owner, [this](const RemoteConfigResponse& r) { owner->heard.push_back(r); });
    }
    ~RemoteConfigTest() override { EventLog::instance().setEcho(true); }

    RemoteConfig& remote() { return t.engine().service<RemoteConfig>(); }
    void setUrl(const std::string& url) { t.engine().service<Settings>().set("remoteConfig.url", url); }
    void setTimeout(double seconds) {
        t.engine().service<Settings>().set("remoteConfig.timeoutSeconds", seconds);
    }
    /// Steps frames, with a short real pause each, until no fetch is in flight (at most 10 s).
    void settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (remote().fetchesInFlight() > 0 && std::chrono::steady_clock::now() < end) {
            t.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(remote().fetchesInFlight(), 0u) << "a fetch never ended";
    }
    Status fetch(const std::string& url) {
        setUrl(url);
        owner->heard.clear();
        remote().fetchConfigs({}, {});
        settle();
        EXPECT_EQ(owner->heard.size(), 1u) << "the listener hears each fetch once";
        return owner->heard.empty() ? Status::NotConfigured : owner->heard.back().status;
    }

    LocalServer server;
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
    EXPECT_TRUE(remote().getBool("ads", true));
    EXPECT_FALSE(remote().getBool("test", false));
    EXPECT_EQ(remote().getString("moreUrl", "d"), "d");
    EXPECT_TRUE(remote().getBool("isUpdate", false));
}

TEST_F(RemoteConfigTest, EveryFailureEndsTheFetchWithNoValues) {
    setTimeout(0.3);
    server.setDelay(std::chrono::milliseconds(1500));
    struct Case {
        std::string path;
        const char* what;
    };
    const Case cases[] = {
        {"/broken", "an HTTP error"},
        {"/garbage", "an answer that is no JSON"},
        {"/array", "JSON that is no object"},
        {"/huge", "an answer past 64 KiB"},
        {"/slow", "no answer within the timeout"},
        {"/nowhere", "an HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good answer first, so that a failure visibly takes its values away.
        server.setDelay(std::chrono::milliseconds(0));
        ASSERT_EQ(fetch(server.url("/config")), Status::Fetched);
        server.setDelay(std::chrono::milliseconds(1500));
        EXPECT_EQ(fetch(server.url(c.path)), Status::Failed);
        EXPECT_FALSE(owner->heard.back().error.empty());
        EXPECT_TRUE(remote().getBool("ads", true)) << "every key reads its default";
        EXPECT_EQ(remote().getString("moreUrl", ""), "");
    }
}

TEST_F(RemoteConfigTest, NoAddressOrAnotherSchemeFetchesNothingAndStillCallsTheListener) {
    EXPECT_EQ(fetch(""), Status::NotConfigured);
    EXPECT_EQ(fetch("ftp://127.0.0.1/config"), Status::Failed);
    EXPECT_EQ(fetch("file:///etc/passwd"), Status::Failed);
    EXPECT_FALSE(remote().getBool("ads", false));
}

TEST_F(RemoteConfigTest, TheAnswerComesInALaterFrameThanTheFetch) {
    setUrl("");
    remote().fetchConfigs({}, {});
    EXPECT_TRUE(owner->heard.empty()) << "never inside the call that asked";
    t.step();
    EXPECT_EQ(owner->heard.size(), 1u);
}

TEST_F(RemoteConfigTest, AnAnswerAfterItsOwnerWasRemovedReachesNobody) {
    server.setDelay(std::chrono::milliseconds(300));
    setUrl(server.url("/slow"));
    std::vector<RemoteConfigResponse> heardByGone;
    Owner& gone = t.scene().createObject("OldMenu").addComponent<Owner>();
    remote().addFetchCompletedListener(gone,
                                       [&](const RemoteConfigResponse& r) { heardByGone.push_back(r); });
    remote().fetchConfigs({}, {});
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
    remote().addFetchCompletedListener(late, [&](const RemoteConfigResponse&) { ++heardByLate; });
    t.step(2);
    EXPECT_EQ(heardByLate, 0);
    remote().fetchConfigs({}, {});
    t.step(2);
    EXPECT_EQ(heardByLate, 1);
}

TEST_F(RemoteConfigTest, QuittingDuringASlowFetchDoesNotWaitForTheAnswer) {
    server.setDelay(std::chrono::milliseconds(3000));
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
