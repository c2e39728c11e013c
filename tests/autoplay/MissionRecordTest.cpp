// The ledger check: the reward of a completion by the rules, the missions each completion opens,
// and the faults it finds in a run of mission lines.

#include "autoplay/MissionRecord.h"

#include <gtest/gtest.h>

namespace hunt::autoplay {
namespace {

// The reward is worked out from the fields set here. Kills are not among them, so a caller that
// sets kills afterwards has to call ruleReward again if it needs the reward to match.
MissionRecord completed(int mission, int prize, int par, double seconds, int headshots, int oneshots) {
    MissionRecord r;
    r.mission = mission;
    r.ground = "hunt_forest";
    r.outcome = "complete";
    r.prize = prize;
    r.par = par;
    r.seconds = seconds;
    r.headshots = headshots;
    r.oneshotkills = oneshots;
    r.reward = ruleReward(r);
    return r;
}

TEST(RuleReward, IsParPlusTenPerOneShotMinusSecondsRoundedUpPlusTwentyPerHeadshotPlusThePrize) {
    struct Case {
        const char* name;
        int mission, prize, par;
        double seconds;
        int headshots, oneshots, kills;
        long long reward;
    };
    // The first row in full: 100 + 120 - 46 + 2 * 20 + 1 * 10 = 224, with 45.2 s counted as 46.
    // The slow hunt gives 100 + 60 - 201 = -41, so the reward is not held at zero. Mission 23
    // multiplies the prize by the kills; mission 22 pays it once, whatever the kills.
    const Case cases[] = {
        {"the worked example", 5, 100, 120, 45.2, 2, 1, 0, 224},
        {"whole seconds stay", 5, 100, 120, 45.0, 0, 0, 0, 175},
        {"a hundredth more counts a second", 5, 100, 120, 45.01, 0, 0, 0, 174},
        {"a slow hunt pays less than its prize", 1, 100, 60, 200.5, 0, 0, 0, -41},
        {"the herd pays its prize per kill", 23, 10, 90, 30.0, 7, 7, 7, 70 + 90 - 30 + 70 + 140},
        {"a herd without a kill pays no prize", 23, 10, 90, 30.0, 0, 0, 0, 60},
        {"kills count only on the herd mission", 22, 10, 90, 30.0, 0, 0, 7, 70},
    };
    for (const Case& c : cases) {
        MissionRecord r = completed(c.mission, c.prize, c.par, c.seconds, c.headshots, c.oneshots);
        r.kills = c.kills;
        EXPECT_EQ(ruleReward(r), c.reward) << c.name;
    }
}

TEST(Unlocks, TheLastOpenMissionOfASeasonOpensTheNext) {
    struct Case {
        int season1, season2, completed;
        int wantSeason1, wantSeason2;
    };
    // Missions 1 to 12 belong to season 1 and 13 to 24 to season 2, where they count from 1 again:
    // mission 24 is the twelfth of its season. Finishing the last open one raises that season's
    // count, up to 13 after its twelfth. Replaying an earlier one, such as 5 with 9 open, changes
    // nothing.
    const Case cases[] = {
        {12, 1, 12, 13, 1},   {9, 1, 5, 9, 1},    {1, 1, 13, 1, 2},
        {13, 12, 24, 13, 13}, {13, 5, 15, 13, 5}, {1, 1, 1, 2, 1},
    };
    for (const Case& c : cases) {
        Unlocks u{c.season1, c.season2};
        u.complete(c.completed);
        EXPECT_EQ(u.season1, c.wantSeason1) << "mission " << c.completed;
        EXPECT_EQ(u.season2, c.wantSeason2) << "mission " << c.completed;
    }
}

/// Three missions from a fresh game, a purchase between the first two, as a campaign prints them.
std::vector<MissionRecord> goodRun() {
    std::vector<MissionRecord> lines = {completed(1, 100, 180, 4.5, 1, 1), completed(2, 150, 150, 3.4, 1, 1),
                                        completed(3, 200, 180, 8.8, 2, 2)};
    // The balance carried from line to line. The rewards are 305, 326 and 431, so it goes 5500,
    // 5805, then 1805 after the purchase, 2131 and 2562.
    long long coins = 5500;
    lines[1].spent = 4000;
    lines[1].bought = {4};
    int open = 2;
    for (MissionRecord& r : lines) {
        // Shopping comes before the hunt, so coinsBefore is the balance with the purchase already
        // taken off.
        r.coinsBefore = coins - r.spent;
        r.coins = r.coinsBefore + r.reward;
        coins = r.coins;
        r.open1 = open++;
        r.open2 = 1;
    }
    return lines;
}

TEST(Ledger, AGoodRunHoldsAndEachFaultIsNamed) {
    EXPECT_TRUE(checkLedger(goodRun(), 5500).empty());
    struct Case {
        const char* name;
        std::function<void(std::vector<MissionRecord>&)> spoil;
        std::string says;
    };
    // Each change breaks one rule and leaves the checks before it intact. The first raises the
    // reward, the coins and the next line's start together, so that the wrong payment is the fault
    // reported first.
    const Case cases[] = {
        {"a panel that paid wrong", [](auto& l) { l[0].reward += 1, l[0].coins += 1, l[1].coinsBefore += 1; },
         "line 1 (mission 1): the panel paid 306, the rules 305"},
        {"coins that did not rise by the reward", [](auto& l) { l[2].coins -= 5; },
         "line 3 (mission 3): coins went from"},
        {"a purchase the line does not own to", [](auto& l) { l[1].spent = 0; },
         "line 2 (mission 2): the hunt began with 1805 coins, not 5805"},
        {"a first line that does not start from the first coins", [](auto& l) { l[0].coinsBefore = 5000; },
         "line 1 (mission 1): the hunt began with 5000 coins, not 5500"},
        {"a mission that opened too much", [](auto& l) { l[1].open1 = 4; },
         "line 2 (mission 2): the level selection opened 4 and 1 missions, the rules 3 and 1"},
        {"a failed hunt that paid", [](auto& l) { l[2].outcome = "failed"; },
         "line 3 (mission 3): a hunt that did not complete changed the coins"},
    };
    for (const Case& c : cases) {
        std::vector<MissionRecord> lines = goodRun();
        c.spoil(lines);
        const std::vector<std::string> faults = checkLedger(lines, 5500);
        ASSERT_FALSE(faults.empty()) << c.name;
        // A single change can also upset later lines, so just the first fault is compared.
        EXPECT_NE(faults.front().find(c.says), std::string::npos) << c.name << ": " << faults.front();
    }
}

TEST(Ledger, AFailedHuntOpensNothingAndKeepsTheCoins) {
    std::vector<MissionRecord> lines = goodRun();
    MissionRecord lost = lines[1];
    lost.outcome = "failed";
    lost.reason = "The wolf got away!";
    lost.reward = 0;
    lost.coins = lost.coinsBefore;
    lost.open1 = lost.open2 = -1;
    // The lost hunt was copied with the purchase of 4000 in it, so the retry must not spend it
    // again. Both then begin with 1805 coins, and the retry still opens mission 3.
    lines[1].spent = 0;
    lines.insert(lines.begin() + 1, lost);
    EXPECT_TRUE(checkLedger(lines, 5500).empty());
}

TEST(MissionRecord, ALineReadsBackAsItWasWritten) {
    MissionRecord r = goodRun()[1];
    r.reason = "";
    // Going through text covers the written form of the numbers as well as the field names.
    const MissionRecord back = MissionRecord::fromJson(nlohmann::json::parse(r.toJson().dump()));
    EXPECT_EQ(back.toJson(), r.toJson());
    MissionRecord herd = completed(23, 10, 90, 39.6, 8, 8);
    herd.kills = 8;
    EXPECT_EQ(herd.toJson()["kills"], 8);
    EXPECT_EQ(MissionRecord::fromJson(nlohmann::json::parse(herd.toJson().dump())).kills, 8);
    // The kills key is written for the herd mission and left out for mission 1.
    EXPECT_FALSE(goodRun()[0].toJson().contains("kills"));
}

}  // namespace
}  // namespace hunt::autoplay
