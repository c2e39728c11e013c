// The main menu against a real configuration service: what each answer changes (the hunts' ad
// switch, the update popup, the recommendation label and popups, the test unlock), what a failure
// leaves, and an answer that comes after the menu was left.

#include "ConfigServer.h"
#include "MenuFixture.h"

#include "platform/services/RemoteConfig.h"
#include "platform/store/Settings.h"
#include "platform/ui/Text.h"

#include <chrono>
#include <thread>

namespace hunt::testing {
namespace {

using namespace std::chrono_literals;

// Runs the menu against a local HTTP server. The constructor has already made the first visit, so
// each visit() in a test is a later one and finds the first run's values saved.
class RemoteMenuTest : public MenuTest {
protected:
    // The event log is shared by the whole test program, so the echo turned off here has to be
    // turned on again in the destructor or later tests would run without it.
    RemoteMenuTest() {
        EventLog::instance().setEcho(false);
        save().saveString(keys::language, "english");
        openMainMenu();  // the first run's values
    }
    ~RemoteMenuTest() override { EventLog::instance().setEcho(true); }

    /// Opens the main menu with the service answering `body`, waits for the answer and, unless
    /// asked to keep it, puts the recommendation popup away.
    mainmenuController& visit(const std::string& body, int status = 200, bool keepRecommendation = false) {
        // The route and the address must be in place before the scene loads, because settle() only
        // waits for a fetch that the load has started.
        server.route("/config", body, status);
        t.engine().service<Settings>().set("remoteConfig.url", server.url("/config"));
        t.loadScene("main_menu");
        settle();
        auto& menu = t.get<mainmenuController>("Canvas");
        if (!keepRecommendation) menu.moreLater();
        return menu;
    }
    // Steps frames until no fetch is in flight. The short sleep gives the server real time to
    // answer, and the ten seconds keep a lost answer from hanging the run. The last step gives the
    // menu a frame after the count has reached zero. The assertion leaves only this helper, not
    // the calling test.
    void settle() {
        RemoteConfig& remote = t.engine().service<RemoteConfig>();
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (remote.fetchesInFlight() > 0 && std::chrono::steady_clock::now() < end) {
            t.step();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(remote.fetchesInFlight(), 0u);
        t.step();
    }
    std::string details() { return t.get<Text>("Canvas/Update/Window/Details").text; }

    ConfigServer server;
};

// The saved switch is inverted: 0 when the service says ads are on, 1 otherwise. Only a real
// boolean true in a successful answer gives 0; a string, a missing key, broken JSON or a status of
// 500 all end at 1, even when the body of the failed answer says true.
TEST_F(RemoteMenuTest, TheAdsKeySetsTheHuntsAdSwitch) {
    struct Case {
        const char* body;
        int status;
        int ads;
    };
    const Case cases[] = {
        {R"({"ads": true})", 200, 0},  {R"({"ads": false})", 200, 1}, {R"({"test": true})", 200, 1},
        {R"({"ads": "yes"})", 200, 1}, {"not json at all", 200, 1},   {R"({"ads": true})", 500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        visit(c.body, c.status);
        EXPECT_EQ(prefs().getInt(keys::ads), c.ads);
    }
}

TEST_F(RemoteMenuTest, AnUpdatePopupNamesBothVersions) {
    visit(R"({"isUpdate": true, "updateVersion": "1.3.0"})");
    ASSERT_TRUE(shown("Canvas/Update"));
    EXPECT_EQ(details(), "Installed version: 1.0.0\nNew version: 1.3.0");
    tapOn("Canvas/Update/Window/Buttons/Update");
    EXPECT_TRUE(shown("Canvas/Update")) << "the popup stays open after the store page opened";
    tapOn("Canvas/Update/Window/Buttons/Later");
    EXPECT_FALSE(shown("Canvas/Update"));

    // Versions are compared for being different, not for being newer: 0.9.0 against the installed
    // 1.0.0 still opens the popup, and only an equal version or isUpdate false keeps it shut.
    visit(R"({"isUpdate": true, "updateVersion": "0.9.0"})");
    EXPECT_TRUE(shown("Canvas/Update")) << "any other version, older ones too";
    visit(R"({"isUpdate": true, "updateVersion": "1.0.0"})");
    EXPECT_FALSE(shown("Canvas/Update"));
    visit(R"({"isUpdate": false, "updateVersion": "2.0.0"})");
    EXPECT_FALSE(shown("Canvas/Update"));
    // A missing version counts as an empty one, which differs from 1.0.0, so the popup opens with
    // nothing after its last label.
    visit(R"({"isUpdate": true})");
    EXPECT_TRUE(shown("Canvas/Update"));
    EXPECT_EQ(details(), "Installed version: 1.0.0\nNew version: ");
}

TEST_F(RemoteMenuTest, TheTestUnlockNeedsElevenTapsAndTheFlag) {
    visit(R"({"test": true})");
    for (int i = 0; i < 10; ++i) tapOn("Canvas/Title");
    EXPECT_EQ(save().loadInt(keys::levelunlocked), 1) << "ten taps do nothing";
    tapOn("Canvas/Title");
    EXPECT_EQ(save().loadInt(keys::levelunlocked), 24);
    EXPECT_EQ(save().loadInt(keys::lunlocked), 1);

    // Put back to 1, because the first half left 24 and the check below could not tell a refused
    // unlock from an old one.
    save().saveInt(keys::levelunlocked, 1);
    visit(R"({"test": false})");
    // One tap more than the eleven needed, so only the flag can be what stops the unlock.
    for (int i = 0; i < 12; ++i) tapOn("Canvas/Title");
    EXPECT_EQ(save().loadInt(keys::levelunlocked), 1);
}

TEST_F(RemoteMenuTest, TheRecommendationFollowsIsPreAndStopsOnceDeclined) {
    // Keeps the recommendation open, since the check below needs to see it; either of the two
    // popups may be the one that shows.
    mainmenuController& menu =
        visit(R"({"isPre": true, "moreUrl": "https://games.example.org/pre"})", 200, true);
    EXPECT_EQ(menu.now->text, "Pre-register");
    EXPECT_EQ(menu.url, "https://games.example.org/pre");
    EXPECT_TRUE(shown("Canvas/MoreGame") || shown("Canvas/MoreGame2"));

    visit(R"({"isPre": false})");
    // The menu is looked up again because visit() loaded the scene anew; the reference above
    // belongs to the earlier load.
    EXPECT_EQ(t.get<mainmenuController>("Canvas").now->text, "Install");

    // Confirm on the first popup opens moreUrl and hides only that popup.
    mainmenuController* m = &visit(R"({"isPre": true, "moreUrl": "https://games.example.org/pre"})");
    // Both popups are opened by hand so the test can tell hiding the first from hiding both,
    // whichever one the visit would have shown.
    m->moreGame->setActive(true);
    m->moreGame2->setActive(true);
    EventLog::instance().clear();
    m->moreNow(0);
    EXPECT_FALSE(shown("Canvas/MoreGame"));
    EXPECT_TRUE(shown("Canvas/MoreGame2"));
    ASSERT_EQ(countEvents("link"), 1);
    // Confirming saves shoRec as false, and that saved value keeps both popups away on the five
    // visits below although the service still sends isPre true.
    EXPECT_FALSE(save().loadBool(keys::shoRec));
    for (int i = 0; i < 5; ++i) {
        visit(R"({"isPre": true})", 200, true);
        EXPECT_FALSE(shown("Canvas/MoreGame") || shown("Canvas/MoreGame2"));
    }
    EXPECT_EQ(save().loadInt(keys::gold), 5500) << "a saved shoRec false grants no second bonus";
}

TEST_F(RemoteMenuTest, ALinkFromTheServiceThatIsNoWebAddressIsNotOpened) {
    // The raw string needs the delimiter x: the body itself holds a closing bracket followed by a
    // quote, which would end a plain raw string early.
    mainmenuController& menu = visit(R"x({"moreUrl": "javascript:alert(1)"})x");
    EventLog::instance().clear();
    menu.moreNow(0);
    EXPECT_EQ(countEvents("link"), 0);
    mainmenuController& again = visit(R"({})");
    again.moreNow(0);  // the empty address is handed on and refused
    EXPECT_EQ(countEvents("link"), 0);
}

TEST_F(RemoteMenuTest, AnAnswerAfterTheMenuWasLeftChangesNothing) {
    // The answer is held back for 300 ms, long enough to leave the menu first. visit() can't be
    // used here because it waits for the answer before it returns.
    server.route("/config", R"({"ads": false, "isUpdate": true, "updateVersion": "9"})", 200, 300ms);
    t.engine().service<Settings>().set("remoteConfig.url", server.url("/config"));
    t.loadScene("main_menu");
    // The switch reads 0 while the answer is still out. The body says ads false, which would turn
    // it to 1, so the 0 at the end shows that the late answer was dropped.
    EXPECT_EQ(prefs().getInt(keys::ads), 0);
    tapOn("Canvas/Menu/Start");
    ASSERT_TRUE(reaches("LevelSelection"));
    // Still needed after leaving: it lets the answer arrive, without which the check below would
    // pass before anything had come.
    settle();
    EXPECT_EQ(prefs().getInt(keys::ads), 0) << "nobody was there to hear it";
}

}  // namespace
}  // namespace hunt::testing
