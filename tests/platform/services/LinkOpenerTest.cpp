// The link opener opens web addresses only, and every opened link is in the event log.

#include "platform/core/Log.h"
#include "platform/services/LinkOpener.h"

#include <gtest/gtest.h>

namespace hunt {
namespace {

struct Address {
    std::string url;
    bool opened;
};

const Address kAddresses[] = {
    {"https://store.example.com/apps/deer-hunt-wild", true},
    {"http://studio.example.net/", true},
    {"HTTPS://Store.Example.com/", true},
    {"https://127.0.0.1:8080/path?q=1#top", true},
    {"", false},
    {"https://", false},
    {"http:///etc/passwd", false},
    {"ftp://files.example.com/game.apk", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"market://details?id=hunt", false},
    {"store.example.com", false},
    {" https://store.example.com", false},
    {"https://store.example.com/a b", false},
    {"https://store.example.com/\nrm -rf", false},
};

TEST(LinkOpener, OpensHttpAndHttpsAddressesOnlyAndLogsEachOpenedOne) {
    // The log is shared by the process and this test counts its entries, so it has to start empty.
    EventLog::instance().clear();
    EventLog::instance().setEcho(false);
    // Declared before the opener, whose handler writes to it by reference.
    std::vector<std::string> handed;
    LinkOpener opener;
    opener.setHandler([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    std::vector<std::string> expected;
    for (const Address& a : kAddresses) {
        SCOPED_TRACE(a.url);
        EXPECT_EQ(opener.openURL(a.url), a.opened);
        if (a.opened) expected.push_back(a.url);
    }
    // The addresses must arrive in order and exactly as written, with the capitals of the third
    // one kept.
    EXPECT_EQ(handed, expected) << "nothing else reaches the system";
    std::vector<std::string> logged;
    int refusals = 0;
    for (const LogEvent& e : EventLog::instance().entries()) {
        if (e.kind == "link") logged.push_back(e.data["url"].get<std::string>());
        if (e.kind == "log" && e.data["tag"] == "LINK") ++refusals;
    }
    EXPECT_EQ(logged, expected);
    // Four of the fifteen addresses open, which leaves eleven refusals.
    EXPECT_EQ(refusals, int(std::size(kAddresses) - expected.size())) << "one log line for each refused link";
    EventLog::instance().setEcho(true);
}

TEST(LinkOpener, WithoutAHandlerALinkIsOnlyLogged) {
    EventLog::instance().clear();
    LinkOpener opener;
    // With nobody to hand the link to, logging it counts as opening it, so the answer is true.
    EXPECT_TRUE(opener.openURL("https://games.example.org/fishing-lake-pro"));
    ASSERT_EQ(EventLog::instance().entries().size(), 1u);
    EXPECT_EQ(EventLog::instance().entries()[0].kind, "link");
}

TEST(LinkOpener, ARefusalByTheSystemIsReportedAsNotOpened) {
    EventLog::instance().setEcho(false);
    LinkOpener opener;
    // The handler's answer becomes the result of openURL, even for an address that passes the
    // checks.
    opener.setHandler([](const std::string&) { return false; });
    EXPECT_FALSE(opener.openURL("https://store.example.com/"));
    EventLog::instance().setEcho(true);
}

}  // namespace
}  // namespace hunt
