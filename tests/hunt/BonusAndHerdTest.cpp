// The timed bonus mode and the herd of mission 23: the bonus completes the frame after its
// countdown reaches zero and on no other mission; the herd is released after a second, every
// member dies or escapes, and the mission pays its base reward once per kill. A mission named twice
// for the bonus and a herd whose count differs from its members are reported and play safely.

#include "HuntFixture.h"
#include "hunt/bonushame.h"
#include "hunt/masc.h"
#include "hunt/masscareCont.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hunt::testing {
namespace {

// Builds a scene as JSON text, loads it into a test engine and steps time to check when the bonus
// countdown and the herd end a mission and what that pays. bonusHerdScene turns HerdMember records
// into animals, exits and paths, and BonusAndHerd::start writes the saved values before loading
// the result. The tests then read labels, components and the saved gold. Timing is checked from
// both sides, with one step that stops just short of a limit and another that passes it.
struct HerdMember {
    float x, z;
    /// The exit point it runs for.
    float exitX, exitZ;
};

/// A flat ground 120 m across with its navigation mesh, the panels' labels, a mission table
/// (mission 5 plain, 17 bonus, 23 the herd), the hunter, the bonus countdown with `bonus`'s
/// fields, and the herd behind its gate with `count` and `members`.
std::string bonusHerdScene(const std::string& bonus, int count, const std::vector<HerdMember>& members,
                           const std::string& extraBonus = "") {
    // Every label ends up under the Labels object, so the components below reach it as "Labels/"
    // plus its name. BonusTimer is the only one the gameHandler does not use.
    std::string labels;
    for (const char* n : {"Info", "Timer", "Def", "DefCoins", "Head", "HeadCoin", "ExTime", "ExTimeCoin",
                          "OnKill", "OnKillCoin", "Total", "Reason", "BonusTimer"})
        labels += (labels.empty() ? "" : ",") + label(n);
    std::string herd, names, exits;
    // One pass builds three lists that must agree on the index: member 0 is the object Member0,
    // its only point is "Exits/Exit0", and the herd lists it as "Gate/Herd/Member0". With no
    // members all three stay empty and the JSON arrays are still valid.
    for (size_t i = 0; i < members.size(); ++i) {
        const HerdMember& m = members[i];
        const std::string n = "Member" + std::to_string(i);
        exits += std::string(exits.empty() ? "" : ",") + R"({"name": "Exit)" + std::to_string(i) +
                 R"(", "position": [)" + std::to_string(m.exitX) + ", 0.5, " + std::to_string(m.exitZ) + "]}";
        // Members start inactive, so a member that is active later was released by the herd's
        // component.
        herd += std::string(herd.empty() ? "" : ",") + R"({"name": ")" + n +
                R"(", "active": false, "position": [)" + std::to_string(m.x) + ", 0.5, " +
                std::to_string(m.z) +
                R"(], "components": [{"type": "NavMeshAgent", "speed": 4}, {"type": "animalHealth"},
                {"type": "masc", "points": ["Exits/Exit)" +
                std::to_string(i) + R"("]}]})";
        names += (names.empty() ? "" : ",") + std::string("\"Gate/Herd/") + n + "\"";
    }
    // The text is spliced by hand, so the commas matter: `bonus` gets one in front only when it
    // has fields, while `extraBonus` must bring its own because it follows the finished Bonus
    // object. Mission 23 has an empty "tokil", so no listed target can complete it and its end
    // must come from the herd.
    return R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [120, 1, 120]}, {"type": "NavMeshSurface"}]},
      {"name": "Labels", "children": [)" +
           labels + R"(]},
      {"name": "Start", "position": [0, 0.5, -50]},
      {"name": "Target", "components": [{"type": "animalHealth"}]},
      {"name": "Hare", "components": [{"type": "animalHealth", "bonusgame": true}]},
      {"name": "Complete", "active": false},
      {"name": "GameOverPanel", "active": false},
      {"name": "Exits", "children": [)" +
           exits + R"(]},
      {"name": "Missions", "components": [{"type": "levelcontroller", "info": "Labels/Info", "timedisplay": "Labels/Timer",
        "levels": [
          {"levelnumber": 5, "time": 120, "levelpoints": 100, "playerpos": "Start", "infocontains": )" +
           sentence("Plain") + R"(, "tokil": ["Target"]},
          {"levelnumber": 17, "time": 30, "levelpoints": 40, "playerpos": "Start", "infocontains": )" +
           sentence("Bonus") + R"(, "tokil": ["Hare"]},
          {"levelnumber": 23, "time": 60, "levelpoints": 10, "playerpos": "Start", "infocontains": )" +
           sentence("Herd") + R"(, "tokil": []}
        ]}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "gameHandler", "levelcont": "Missions",
        "deff": )" +
           sentence("Reward: ") + R"(, "onekill": )" + sentence("One shot: ") + R"(, "hdshot": )" +
           sentence("Head: ") + R"(, "extim": )" + sentence("Time: ") + R"(, "timeover": )" +
           sentence("Time is over") + R"(,
        "completemenu": "Complete", "gameovermenu": "GameOverPanel",
        "def": "Labels/Def", "defcoins": "Labels/DefCoins", "headshot": "Labels/Head", "headshotcoin": "Labels/HeadCoin",
        "extime": "Labels/ExTime", "extimecoin": "Labels/ExTimeCoin", "onkill": "Labels/OnKill",
        "onkillcoin": "Labels/OnKillCoin", "totalcoin": "Labels/Total", "gameoverreason": "Labels/Reason",
        "timecounter": "Labels/Timer"}]},
      {"name": "Bonus", "components": [{"type": "bonushame", "timetext": "Labels/BonusTimer", "handler": "Player")" +
           (bonus.empty() ? "" : ", " + bonus) + R"(}]})" + extraBonus + R"(,
      {"name": "Gate", "components": [{"type": "levelgate", "levels": [23]}], "children": [
        {"name": "Herd", "components": [{"type": "masscareCont", "handle": "Player", "count": )" +
           std::to_string(count) + R"(, "animals": [)" + names + R"(]}],
         "children": [)" +
           herd +
           R"(]}]}
    ]})";
}

// Bare fields without braces, since they are pasted inside the bonushame component. Mission 21 is
// listed although the table has no such entry; no test starts it.
const std::string kBonus = R"("timee": 30, "levelstoactivate": [17, 21])";

class BonusAndHerd : public ::testing::Test {
protected:
    // A frame lasts 1/60 s, so limits written as 60 * n in the tests stand for n seconds.
    BonusAndHerd() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {}
    void start(int mission, const std::string& scene) {
        // The values are saved before the scene loads, so its components find them when they
        // start. Resetting gold to 1000 here also lets a test that calls start twice use the same
        // payment sum both times.
        store().saveInt("currentlevel", mission);
        store().saveString("language", "english");
        store().saveInt("gold", 1000);
        store().saveInt("lunlocked", 1);
        // The log is one shared instance; clearing it leaves huntLog only the lines of the coming
        // load and play.
        EventLog::instance().clear();
        // As the level selection leaves it: a hunt before may have frozen the game.
        t.time().setTimeScale(1.0f);
        t.loadSceneJson(scene, "valley_test.json");
    }
    SaveStore& store() { return t.engine().service<SaveStore>(); }
    // Looked up on each call, because a second start replaces the scene and a kept reference would
    // belong to the old one.
    gameHandler& handler() { return t.get<gameHandler>("Player"); }
    std::string text(const std::string& name) { return t.get<Text>("Labels/" + name).text; }
    bool complete() { return t.find("Complete").activeSelf(); }
    std::vector<std::string> huntLog() {
        std::vector<std::string> out;
        // The kind is tested first, so the tag is read from log events only.
        for (const LogEvent& e : EventLog::instance().entries())
            if (e.kind == "log" && e.data["tag"] == "HUNT") out.push_back(e.data["text"]);
        return out;
    }
    /// The member's health takes a lethal shot.
    void kill(const std::string& member) {
        // Goes straight to the health component, so it also works on a member that is still
        // hidden. Setting the field alone is not enough: check() is what acts on the zero health
        // and lets the herd count the kill.
        auto& health = t.get<animalHealth>("Gate/Herd/" + member);
        health.health = 0;
        health.check();
    }
    TestEngine t;
};

TEST_F(BonusAndHerd, ABonusMissionCompletesTheFrameAfterItsCountdownReachesZero) {
    start(17, bonusHerdScene(kBonus, 0, {}));
    auto& bonus = t.get<bonushame>("Bonus");
    // One frame takes 30 s down to about 29.98 s, shown as whole seconds. Seconds are not padded,
    // hence "0:0" at the end.
    EXPECT_EQ(text("BonusTimer"), "0:29") << "the first frame has already counted";
    EXPECT_TRUE(t.find("Labels/BonusTimer").activeSelf());
    EXPECT_TRUE(t.find("Bonus").activeSelf());
    // The limit of 40 s only stops a countdown that never ends; 30 s should be enough.
    ASSERT_TRUE(t.stepUntil([&] { return bonus.timee <= 0.0f; }, 60 * 40));
    EXPECT_EQ(text("BonusTimer"), "0:0");
    EXPECT_FALSE(complete()) << "the step that reaches zero only shows it";
    EXPECT_EQ(t.time().timeScale(), 1.0f);
    t.step();
    EXPECT_TRUE(complete());
    EXPECT_EQ(t.time().timeScale(), 0.0f);
    EXPECT_FALSE(t.find("Bonus").activeSelf()) << "the countdown stops for good";
    // The usual reward: base 40 and the par time of 30 s against the time played.
    EXPECT_EQ(text("DefCoins"), "40 x 1 = 40");
    // Time is charged in whole seconds, rounded up. With 30 taken the player gets 1000 + 40 + 30 -
    // 30 = 1040, and the tolerance of one second allows 1039 to 1041.
    const int taken = int(std::ceil(handler().timetaken));
    EXPECT_NEAR(taken, 30, 1);
    const int paid = 1000 + 40 + 30 - taken;
    EXPECT_EQ(store().loadInt("gold"), paid);
    EXPECT_EQ(store().loadInt("lunlocked"), 6);
    t.stepSeconds(5);
    EXPECT_EQ(store().loadInt("gold"), paid) << "paid once";
}

TEST_F(BonusAndHerd, OnAnotherMissionTheBonusHidesAndNeverCompletes) {
    start(5, bonusHerdScene(kBonus, 0, {}));
    EXPECT_FALSE(t.find("Bonus").activeSelf());
    // 40 s outlasts the bonus's 30 s but not the 120 s of mission 5, so a completion here could
    // only come from the countdown.
    t.stepSeconds(40);
    EXPECT_FALSE(complete());
    EXPECT_EQ(store().loadInt("gold"), 1000);
    EXPECT_FALSE(t.find("Gate").activeSelf()) << "the herd belongs to mission 23 alone";
}

TEST_F(BonusAndHerd, AMissionNamedTwiceForTheBonusIsReportedAndCompletesOnce) {
    // `bonus` holds the fields of the first component, `second` an optional further object for the
    // scene, and `logged` the text the single report must contain.
    struct Case {
        const char* what;
        std::string bonus, second, logged;
    };
    // Starts with a comma because it is placed right after the Bonus object. It shares only
    // mission 17 with kBonus, so exactly one clash is expected.
    const std::string second =
        R"(, {"name": "Bonus2", "components": [{"type": "bonushame", "timee": 30, "levelstoactivate": [17],
        "timetext": "Labels/BonusTimer", "handler": "Player"}]})";
    for (const Case& c : {Case{"in one list", R"("timee": 30, "levelstoactivate": [17, 21, 17])", "",
                               "Bonus/bonushame: 'levelstoactivate' names mission 17 twice"},
                          Case{"by two components", kBonus, second,
                               "Bonus2/bonushame: 'levelstoactivate' names mission 17 also"}}) {
        SCOPED_TRACE(c.what);
        start(17, bonusHerdScene(c.bonus, 0, {}, c.second));
        std::vector<std::string> lines = huntLog();
        // Asserted rather than expected, because the next lines read lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("valley_test.json: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        t.stepSeconds(33);
        EXPECT_TRUE(complete());
        const int taken = int(std::ceil(handler().timetaken));
        EXPECT_EQ(store().loadInt("gold"), 1000 + 40 + 30 - taken) << "paid once";
    }
}

TEST_F(BonusAndHerd, TheHerdPaysItsBaseRewardOncePerKill) {
    // Five members 40 m from their exits: three are shot on the way, two get out.
    std::vector<HerdMember> herd;
    // The members stand at x = -20, -10, 0, 10 and 20 and each runs straight ahead from z = -20 to
    // z = 20. At speed 4 that takes about 10 s, which leaves time to shoot three of them.
    for (int i = 0; i < 5; ++i)
        herd.push_back({-20.0f + 10.0f * float(i), -20.0f, -20.0f + 10.0f * float(i), 20.0f});
    start(23, bonusHerdScene(kBonus, 5, herd));
    EXPECT_FALSE(t.find("Bonus").activeSelf());
    auto& cont = t.get<masscareCont>("Gate/Herd");
    EXPECT_FALSE(t.find("Gate/Herd/Member0").activeSelf()) << "hidden until released";
    // 0.9 s and then 1.1 s in total bracket the release at one second.
    t.stepSeconds(0.9);
    EXPECT_FALSE(t.find("Gate/Herd/Member0").activeSelf());
    t.stepSeconds(0.2);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(t.find("Gate/Herd/Member" + std::to_string(i)).activeSelf());
    t.stepSeconds(1.0);
    for (const char* m : {"Member0", "Member2", "Member4"}) kill(m);
    // `killcount` goes up with each kill while `count` holds the members still out, so 5 becomes
    // 2.
    EXPECT_EQ(cont.killcount, 3);
    EXPECT_EQ(cont.count, 2);
    // -10 is the value `count` takes once nobody is left, so it marks the start of the closing
    // delay and not a number of animals.
    ASSERT_TRUE(t.stepUntil([&] { return cont.count == -10; }, 60 * 30)) << "the two others escape";
    EXPECT_FALSE(complete());
    t.stepSeconds(1.9);
    EXPECT_FALSE(complete()) << "2 seconds after the last one is gone";
    t.stepSeconds(0.2);
    ASSERT_TRUE(complete());
    EXPECT_EQ(handler().kills, 3);
    EXPECT_EQ(text("DefCoins"), "10 x 3 = 30");
    EXPECT_EQ(text("Def"), "Reward: 30 =");
    // Only the three kills pay, 10 each, and the two that escaped add nothing. If 15 s were taken,
    // the gold would be 1000 + 30 + 60 - 15 = 1075.
    const int taken = int(std::ceil(handler().timetaken));
    EXPECT_EQ(store().loadInt("gold"), 1000 + 30 + 60 - taken);
}

TEST_F(BonusAndHerd, AMemberNeverEscapesInItsFirstThreeSeconds) {
    // The exit is 1 m away, so the distance cannot be what delays the escape. Release comes at
    // about 1 s; 3.95 s into the scene the member has been out for less than 3 s, and at 4.15 s
    // for more.
    start(23, bonusHerdScene(kBonus, 1, {{0, 0, 1, 0}}));
    auto& cont = t.get<masscareCont>("Gate/Herd");
    t.stepSeconds(1.05);  // released, standing at its exit
    ASSERT_TRUE(t.find("Gate/Herd/Member0").activeSelf());
    t.stepSeconds(2.9);
    EXPECT_EQ(cont.count, 1);
    t.stepSeconds(0.2);
    EXPECT_EQ(cont.count, -10) << "out, and the end has begun";
}

TEST_F(BonusAndHerd, AHerdWhoseCountDiffersFromItsMembersIsReportedAndEndsWithThem) {
    struct Case {
        int count;
        const char* logged;
    };
    // Each run is 10 m, about 2.5 s at speed 4, so the three seconds before an escape is allowed
    // decide when the members leave.
    std::vector<HerdMember> herd = {{-10, -5, -10, 5}, {0, -5, 0, 5}, {10, -5, 10, 5}};
    // The two cases fail in opposite ways if the number were trusted: with 1 the first kill would
    // end the mission while two members remain, and with 6 the count would never run out.
    for (const Case& c : {Case{1, "'count' is 1 but 'animals' lists 3 members; using 3"},
                          Case{6, "'count' is 6 but 'animals' lists 3 members; using 3"}}) {
        SCOPED_TRACE(c.count);
        start(23, bonusHerdScene(kBonus, c.count, herd));
        std::vector<std::string> lines = huntLog();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("valley_test.json: Gate/Herd/masscareCont: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        // Killed while still hidden, before the release. The other two can leave from about 4 s,
        // so 3.5 s is still too early, yet late enough to show an end wrongly begun by this kill.
        // By 9.5 s both the escapes and the 2 s delay are over.
        kill("Member1");
        t.stepSeconds(3.5);
        EXPECT_FALSE(complete()) << "two members are still out there";
        t.stepSeconds(6);
        EXPECT_TRUE(complete());
        EXPECT_EQ(handler().kills, 1);
    }
}

TEST_F(BonusAndHerd, AnEmptyHerdEndsAtOnceWithNoKills) {
    start(23, bonusHerdScene(kBonus, 0, {}));
    // With nobody to wait for, the two-second delay runs from the load, without the second before
    // a release. A count of 0 agrees with the empty list, so nothing is reported.
    t.stepSeconds(1.9);
    EXPECT_FALSE(complete());
    t.stepSeconds(0.2);
    EXPECT_TRUE(complete());
    EXPECT_EQ(text("DefCoins"), "10 x 0 = 0");
    EXPECT_TRUE(huntLog().empty());
}

}  // namespace
}  // namespace hunt::testing
