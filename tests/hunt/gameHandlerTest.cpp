// The hunt from set-up to its end: mission choice, countdown, rewards, unlocking, game over, ads.

#include "FileWrites.h"
#include "HuntFixture.h"

#include "platform/core/Log.h"
#include "platform/render/ImageEffects.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Follows a hunt through its handler and mission table in a small scene with a wolf, a boar and a
// fox. After start, a test sets counters, par time or an animal's health by hand and then ends the
// hunt through checkcomp, complete, GameOver or killedbyanimal. Completion fills the reward lines,
// pays gold, opens a mission and stops the clock; a failure writes its reason and shows its panel
// three seconds later. A hunt ends once, so loops that end one in each round start a new one every
// time.
TEST_F(HuntTest, TheLastMatchingEntryIsPlayedByBothComponents) {
    start(5);
    // An index into the mission table, not a mission number: mission 5 is played from the third
    // entry.
    EXPECT_EQ(t.get<levelcontroller>("Missions").lvl, 2);
    // The handler must have settled on the same entry as the mission table, so its targets and par
    // time are checked beside the table's index.
    EXPECT_EQ(handler().tokill.size(), 1u);
    EXPECT_EQ(handler().tokill[0].get(), &t.get<animalHealth>("Fox"));
    EXPECT_EQ(handler().tim, 60);
    EXPECT_FALSE(t.find("Wolf").activeSelf());
    EXPECT_FALSE(t.find("Boar").activeSelf());
    EXPECT_TRUE(t.find("Fox").activeSelf());
    EXPECT_EQ(text("Info"), "The fox");
    EXPECT_FLOAT_EQ(handler().timebased, 60.0f) << "the table hands its limit over";
    EXPECT_FLOAT_EQ(t.find("Player").transform().position().x, 10.0f);
    EXPECT_NEAR(t.find("Player").transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(HuntTest, WithNoMatchEntryZeroIsPlayedAndItsTargetsAloneAreShown) {
    // No entry carries the number 9, so the choice falls back to the first one.
    start(9);
    EXPECT_EQ(t.get<levelcontroller>("Missions").lvl, 0);
    EXPECT_TRUE(t.find("Wolf").activeSelf()) << "listed in two entries, hidden then shown again";
    EXPECT_FALSE(t.find("Boar").activeSelf());
    EXPECT_FALSE(t.find("Fox").activeSelf());
    EXPECT_FLOAT_EQ(handler().timebased, -1.0f) << "an untimed entry leaves the limit alone";
    EXPECT_EQ(t.get<levelcontroller>("Missions").curlevelpoint, 100);
}

// Both cameras: tone mapping from graphics level 1, bloom only at level 3. Each effect starts the
// other way round, so that the controller is seen to switch it.
TEST_F(HuntTest, CameraEffectsFollowTheGraphicsLevel) {
    struct Case {
        int graphics;
        bool toneMapping, bloom;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        store().saveInt("graphics", c.graphics);
        // Each camera's text begins with a comma because it is appended to a list of objects that
        // already has entries; the handler's extra fields below do the same.
        std::string cameras;
        for (const char* name : {"Cam1", "Cam2"})
            cameras += std::string(R"(, {"name": ")") + name +
                       R"(", "components": [{"type": "Camera"}, {"type": "ToneMapping", "enabled": )" +
                       (c.toneMapping ? "false" : "true") + R"(}, {"type": "Bloom", "enabled": )" +
                       (c.bloom ? "false" : "true") + "}]}";
        // The handler is given just the ToneMapping of each camera, yet it must also switch the
        // Bloom that sits beside it on the same object.
        start(2, 60, R"(, "cam1": "Cam1:ToneMapping", "cam2": "Cam2:ToneMapping")", cameras);
        for (const char* name : {"Cam1", "Cam2"}) {
            EXPECT_EQ(t.get<ToneMapping>(name).enabled(), c.toneMapping) << name << " at " << c.graphics;
            EXPECT_EQ(t.get<Bloom>(name).enabled(), c.bloom) << name << " at " << c.graphics;
        }
    }
}

// Seconds are cut and not rounded: 65.4 becomes 65, which is one minute and 5, shown as 1:5, and
// 59.9 stays at 0:59. Anything below one second, negative values included, shows 0:0.
TEST(Countdown, ShowsWholeMinutesAndSecondsWithoutLeadingZeros) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{65.4f, "1:5"}, {59.9f, "0:59"}, {600.0f, "10:0"}, {0.2f, "0:0"}, {-0.5f, "0:0"}};
    for (auto& c : cases) EXPECT_EQ(countdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(HuntTest, ATimedMissionRunsOutAndEndsThreeSecondsLater) {
    start(5, 1);
    // Less than the one-second limit is left after the start, and the cut to whole seconds already
    // shows it as zero, so the text alone does not mean that time is up.
    EXPECT_EQ(text("Timer"), "0:0");
    t.stepUntil([&] { return handler().remainingtime <= 0.0f; });
    EXPECT_EQ(text("Timer"), "0:0") << "the step that crosses zero shows 0:0";
    // Crossing zero and failing are two separate steps: the step that uses up the time updates the
    // label, and the next one ends the hunt.
    EXPECT_FALSE(handler().gameover);
    t.step();
    EXPECT_TRUE(handler().gameover);
    EXPECT_EQ(text("Reason"), "Time is over");
    // The panel must still be hidden 2.9 seconds after the failure and be there by 3.1, which
    // brackets the three-second wait.
    t.stepSeconds(2.9);
    EXPECT_FALSE(t.find("GameOverPanel").activeSelf());
    t.stepSeconds(0.2);
    EXPECT_TRUE(t.find("GameOverPanel").activeSelf());
    EXPECT_FLOAT_EQ(t.time().timeScale(), 0.0f);
}

TEST_F(HuntTest, ASecondGameOverKeepsTheFirstReason) {
    start(2);
    handler().GameOver("escaped");
    handler().GameOver("eaten");
    EXPECT_EQ(text("Reason"), "escaped");
    // The second call must not start another wait, or the end of the hunt would run twice.
    EXPECT_EQ(t.scene().routines().count(handler()), 1u);
}

TEST_F(HuntTest, CompletionPaysEveryLineOfTheReward) {
    start(2);
    // Saved after the start, so completion has to read the balance and the open mission at the
    // moment it pays.
    store().saveInt("gold", 1000);
    store().saveInt("levelunlocked", 2);
    gameHandler& h = handler();
    h.headshotcount = 2;
    h.oneshotkill = 1;
    h.tim = 120;
    h.timetaken = 45.2f;
    t.get<levelcontroller>("Missions").curlevelpoint = 100;
    // The wolf is the target of mission 2, and with its health at zero checkcomp goes on to
    // complete the hunt.
    t.get<animalHealth>("Wolf").health = 0;
    h.checkcomp();
    EXPECT_EQ(text("DefCoins"), "100 x 1 = 100");
    EXPECT_EQ(text("Def"), "Mission reward: 100 =");
    EXPECT_EQ(text("Head"), "Headshots: 2 =");
    EXPECT_EQ(text("HeadCoin"), "2 x 20 = 40");
    EXPECT_EQ(text("ExTime"), "Time: 46 =");
    EXPECT_EQ(text("ExTimeCoin"), "120 - 46 = 74");
    EXPECT_EQ(text("OnKill"), "One-shot kills: 1 =");
    EXPECT_EQ(text("OnKillCoin"), "1 x 10 = 10");
    // The four lines add up to 100 + 40 + 10 + 74 = 224. The time line is 45.2 seconds rounded up
    // to 46 and taken from 120, and the 1000 gold already saved makes 1224.
    EXPECT_EQ(text("Total"), "224");
    EXPECT_EQ(store().loadInt("gold"), 1224);
    EXPECT_EQ(store().loadInt("levelunlocked"), 3);
    EXPECT_TRUE(t.find("Complete").activeSelf());
    EXPECT_FLOAT_EQ(t.time().timeScale(), 0.0f);
}

TEST_F(HuntTest, WinningOpensTheNextMissionAndPaysInOneWrite) {
    start(2);
    store().saveInt("gold", 1000);
    store().saveInt("levelunlocked", 2);
    // Made after the two saves above, so that the writes of the reward alone are counted.
    FileWrites writes(store().filePath());
    t.get<animalHealth>("Wolf").health = 0;
    handler().checkcomp();
    EXPECT_EQ(writes.count(), 1) << "a stop between two writes would open the mission unpaid";
    // Opens the save again from its directory, so the values come from what reached the file and
    // not from the memory of the running store.
    auto next = reopenSaveStore(t.dataDir());
    EXPECT_EQ(next->loadInt("levelunlocked"), 3);
    EXPECT_EQ(next->loadInt("gold"), 1000 + std::stoi(text("Total")));
}

TEST_F(HuntTest, ALivingTargetBlocksCompletion) {
    start(5, 60);
    // One point of health still counts as alive.
    t.get<animalHealth>("Fox").health = 1;
    handler().checkcomp();
    EXPECT_FALSE(t.find("Complete").activeSelf());
    t.get<animalHealth>("Fox").health = 0;
    // The refused check has left the hunt open, so the same hunt can be completed once the fox is
    // dead.
    handler().checkcomp();
    EXPECT_TRUE(t.find("Complete").activeSelf());
}

TEST_F(HuntTest, TheTimeLineRoundsUpToAWholeSecond) {
    // An exact 45 stays 45, while 45.01 already counts as 46, so a started second is charged in
    // full.
    for (auto [taken, shown] : {std::pair{45.0f, "Time: 45 ="}, std::pair{45.01f, "Time: 46 ="}}) {
        start(2);
        handler().timetaken = taken;
        handler().complete();
        EXPECT_EQ(text("ExTime"), shown);
    }
}

TEST_F(HuntTest, TheHerdMissionPaysTheBaseOncePerKill) {
    // In mission 23 the base is multiplied by the kills, where other missions show a factor of 1:
    // here 10 x 7 = 70.
    start(23);
    t.get<levelcontroller>("Missions").curlevelpoint = 10;
    handler().kills = 7;
    // With par time and time taken both zero the time line adds nothing, so the gold equals the
    // base pay alone.
    handler().tim = 0;
    handler().timetaken = 0.0f;
    store().saveInt("gold", 0);
    handler().complete();
    EXPECT_EQ(text("DefCoins"), "10 x 7 = 70");
    EXPECT_EQ(text("Def"), "Mission reward: 70 =");
    EXPECT_EQ(store().loadInt("gold"), 70);
}

// Gold near the limits of its 32 bits stays at the limit instead of wrapping round.
TEST_F(HuntTest, TheRewardHoldsGoldAtItsLimits) {
    // The second row would reach 2147483879, which is 232 above the limit, and has to stop at
    // 2147483647. The third starts at the lowest value and loses 500 more. The last row shows an
    // ordinary sum untouched. The lowest value is written as a subtraction because 2147483648 does
    // not fit an int.
    struct Case {
        int gold, points;
        int expected;
    } cases[] = {{2147483647, 279, 2147483647},
                 {2147483600, 279, 2147483647},
                 {-2147483647 - 1, -500, -2147483647 - 1},
                 {1000, 279, 1279}};
    for (const Case& c : cases) {
        start(2);
        store().saveInt("gold", c.gold);
        t.get<levelcontroller>("Missions").curlevelpoint = c.points;
        handler().tim = 0;
        handler().timetaken = 0.0f;
        handler().complete();
        EXPECT_EQ(store().loadInt("gold"), c.expected) << c.gold << " + " << c.points;
    }
}

// A hunt ends once: whichever panel shows first, the other outcome then does nothing, even if
// something sets the clock going again.
TEST_F(HuntTest, AfterTheRewardAFailureDoesNothing) {
    start(2);
    store().saveInt("gold", 0);
    handler().complete();
    const int paid = store().loadInt("gold");
    handler().GameOver("too late");
    // Completion has stopped the clock, which could hold back a failure that was merely waiting.
    // Running it for longer than three seconds shows that none was begun.
    t.time().setTimeScale(1.0f);
    t.stepSeconds(3.5);
    EXPECT_FALSE(t.find("GameOverPanel").activeSelf());
    EXPECT_EQ(text("Reason"), "");
    handler().complete();
    EXPECT_EQ(store().loadInt("gold"), paid) << "a second completion pays nothing";
}

TEST_F(HuntTest, AfterTheGameOverPanelACompletionDoesNothing) {
    start(2);
    store().saveInt("gold", 0);
    handler().GameOver("escaped");
    t.stepSeconds(3.1);
    ASSERT_TRUE(t.find("GameOverPanel").activeSelf());
    // With the target dead, the earlier failure is the one thing left to hold the completion back.
    t.get<animalHealth>("Wolf").health = 0;
    handler().checkcomp();
    EXPECT_FALSE(t.find("Complete").activeSelf());
    EXPECT_EQ(store().loadInt("gold"), 0);
    EXPECT_EQ(store().loadInt("levelunlocked"), 0);
}

// A target killed by the player shortly before an escape still completes the hunt during the
// game-over wait; the wait then ends without a panel.
TEST_F(HuntTest, ACompletionDuringTheGameOverWaitWins) {
    start(2);
    store().saveInt("gold", 0);
    t.get<animalHealth>("Wolf").health = 0;
    // The animal's own check completes the hunt after a delay, unlike the handler's, which acts at
    // once. The failure comes after 1 second and would show its panel after 4, but by 3.1 seconds
    // the hunt is already completed.
    t.get<animalHealth>("Wolf").checkcomp();
    t.stepSeconds(1);
    handler().GameOver("the boar got away");
    t.stepSeconds(2.1);
    EXPECT_TRUE(t.find("Complete").activeSelf());
    EXPECT_GT(store().loadInt("gold"), 0);
    // The clock is set going again so that the rest of the failure's wait, about 0.9 seconds, can
    // run out.
    t.time().setTimeScale(1.0f);
    t.stepSeconds(3);
    EXPECT_FALSE(t.find("GameOverPanel").activeSelf());
}

// Failed through an animal's kill, the hunt can no longer be completed, panel or not.
TEST_F(HuntTest, AHuntFailedByAKillIsNeverCompleted) {
    start(2);
    store().saveInt("gold", 0);
    handler().killedbyanimal("The wolf killed the rabbit");
    t.get<animalHealth>("Wolf").health = 0;
    // Called during the three-second wait, before any panel is up. A plain GameOver would still
    // let the completion win here, but a failure by an animal's kill does not.
    handler().checkcomp();
    EXPECT_FALSE(t.find("Complete").activeSelf());
    t.stepSeconds(3.1);
    EXPECT_TRUE(t.find("GameOverPanel").activeSelf());
    EXPECT_EQ(text("Reason"), "The wolf killed the rabbit");
    EXPECT_EQ(store().loadInt("gold"), 0);
}

// One hunt's effect on the two saved counters: missions up to 12 move levelunlocked, and later
// ones move lunlocked, which counts from 1 again at mission 13.
struct Unlock {
    int mission, levelunlocked, lunlocked;
    int expectLevelunlocked, expectLunlocked;
};

class Unlocking : public HuntTest, public ::testing::WithParamInterface<Unlock> {};

TEST_P(Unlocking, OpensTheMissionAfterTheLastOpenOne) {
    const Unlock& u = GetParam();
    start(u.mission);
    store().saveInt("levelunlocked", u.levelunlocked);
    store().saveInt("lunlocked", u.lunlocked);
    // Completes directly, without regard to targets, since just the counters matter here.
    handler().complete();
    EXPECT_EQ(store().loadInt("levelunlocked"), u.expectLevelunlocked);
    EXPECT_EQ(store().loadInt("lunlocked"), u.expectLunlocked);
}

// Mission 12 with 12 open gives 13, while mission 5 with 9 open changes nothing. Mission 13 counts
// as 1 in the second counter and raises it from 1 to 2, and mission 24 counts as 12 and raises it
// to 13. Mission 14 counts as 2, and with 5 open it leaves the counter alone.
INSTANTIATE_TEST_SUITE_P(BothSeasons, Unlocking,
                         ::testing::Values(Unlock{12, 12, 1, 13, 1}, Unlock{5, 9, 1, 9, 1},
                                           Unlock{13, 1, 1, 1, 2}, Unlock{24, 12, 12, 12, 13},
                                           Unlock{14, 12, 5, 12, 5}));

// ---- The ad at the end of a failed hunt -------------------------------------------------------

struct AdCase {
    // Also becomes the test's name, so it must be unique and hold nothing but letters, digits and
    // underscores.
    const char* name;
    bool google;
    bool interstitialLoads, videoLoads;
    // The stored switch works in reverse: 1 turns ads off, 0 leaves them on.
    int adsFlag;
    bool showad;
    std::vector<std::string> shown;
    // The saved flag after the hunt, which decides the network that the next hunt prepares.
    bool googleAfter;
    // Says whether the handler holds an ad object right after the start, which is so even when
    // that ad later fails to load.
    bool adPrepared;
};
// GoogleTest finds this function by the type of its argument and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }

class EndOfHuntAd : public HuntTest, public ::testing::WithParamInterface<AdCase> {};

// The two ad networks take turns from one failed hunt to the next: the one prepared shows and
// the next hunt prepares the other; ads switched off request and show nothing.
TEST_P(EndOfHuntAd, ShowsThePreparedAdAndSwitchesNetworks) {
    const AdCase& c = GetParam();
    // Flags and load results must be in place before the start, because the handler prepares its
    // ad while the hunt is set up.
    store().saveBool("showad", c.showad);
    store().saveBool("google", c.google);
    prefs().setInt("ads", c.adsFlag);
    Settings& settings = t.engine().service<Settings>();
    settings.set("ads.interstitial.loadSucceeds", c.interstitialLoads);
    settings.set("ads.video.loadSucceeds", c.videoLoads);
    start(2);
    EXPECT_EQ(bool(handler().ad), c.adPrepared);
    EventLog::instance().clear();
    // The ad needs this time before the failure, or there would be nothing loaded to show when the
    // wait ends.
    t.stepSeconds(2.0);  // the ads load, or fail and fall back
    handler().GameOver("escaped");
    t.stepSeconds(3.1);
    std::vector<std::string> shown;
    for (auto& e : EventLog::instance().entries())
        if (e.kind == "ad" && e.data["action"] == "show") shown.push_back(e.data["network"]);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(store().loadBool("google"), c.googleAfter);
}

// A shown interstitial leaves the flag false and a shown video leaves it true, even when the video
// stood in for a failed interstitial. If neither loads, the flag still changes from true to false.
// With ads off by either switch nothing is shown and it stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Networks, EndOfHuntAd,
    ::testing::Values(
        AdCase{"InterstitialThenVideo", true, true, true, 0, true, {"interstitial"}, false, true},
        AdCase{"VideoThenInterstitial", false, true, true, 0, true, {"video"}, true, false},
        AdCase{"NoAdLoaded", true, false, false, 0, true, {}, false, true},
        AdCase{"FailedInterstitialFallsBackToVideo", true, false, true, 0, true, {"video"}, true, true},
        AdCase{"SwitchedOffRemotely", true, true, true, 1, true, {}, true, false},
        AdCase{"SwitchedOffInTheSave", true, true, true, 0, false, {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hunt::testing
