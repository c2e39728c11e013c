#pragma once
// MissionRecord: one mission as the bot played it, printed as one JSON line, and the ledger check
// that reads a run of such lines back and tests them against the game's rules: each completion's
// reward line by line, the coins carried from one mission to the next through what the gun shop
// took, and the missions the level selection opened.
//
//   {"mission": 3, "ground": "hunt_forest", "outcome": "complete", "seconds": 21.3, "shots": 2,
//    "hits": 2, "headshots": 2, "oneshotkills": 2, "kills": 0, "prize": 200, "par": 180,
//    "reward": 396, "rifle": 0, "spent": 0, "coins_before": 500, "coins": 896, "open": [4, 1]}
//
// "reward" is what the completion panel showed; "coins_before" and "coins" the saved coins when
// the hunt began and once it ended; "spent" what the gun shop took since the mission before;
// "open" the open mission buttons of each season's page when the level selection came back (only
// in a campaign). A failed hunt has "reason", the sentence of its game-over panel.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hunt::autoplay {

/// The mission whose completion pays its prize once per herd member killed.
inline constexpr int kHerdMission = 23;

struct MissionRecord {
    int mission = 0;
    std::string ground;
    /// "complete", "failed" (the game-over panel showed) or "unfinished" (the bot gave up).
    std::string outcome;
    std::string reason;
    /// Seconds played, as the hunt counted them (scaled time).
    double seconds = 0.0;
    int shots = 0;
    int hits = 0;
    int headshots = 0;
    int oneshotkills = 0;
    /// Kills of the herd (the herd mission only; 0 elsewhere).
    int kills = 0;
    /// The mission's base reward and par time, as its table gives them.
    int prize = 0;
    int par = 0;
    /// The completion panel's total; 0 for a hunt that did not complete.
    long long reward = 0;
    /// Catalogue index of the rifle carried.
    int rifle = 0;
    long long spent = 0;
    long long coinsBefore = 0;
    long long coins = 0;
    /// Open buttons of season pages 1 and 2 afterwards; -1 when not read.
    int open1 = -1;
    int open2 = -1;
    /// Rifles bought since the mission before (catalogue indices).
    std::vector<int> bought;

    nlohmann::ordered_json toJson() const;
    /// Reads a line written by toJson; throws nlohmann::json::exception on a field that is missing
    /// or of the wrong kind.
    static MissionRecord fromJson(const nlohmann::json& line);
};

/// What a completion of `r` pays by the rules: par + 10 per one-shot kill - the seconds rounded up
/// + 20 per headshot + the prize (times the kills on the herd mission).
long long ruleReward(const MissionRecord& r);

/// Missions opened on each season's page, from a fresh game (1 and 1) on.
struct Unlocks {
    int season1 = 1;
    int season2 = 1;
    /// The rule for completing mission `level`: the last open one of its season opens the next.
    void complete(int level);
};

/// Checks lines in the order they were played, from the progress `open` (a fresh game's by
/// default). `firstCoins` is what the coins were before the first line's shopping (negative: not
/// checked). Returns
/// one sentence per fault; none when the lines hold.
std::vector<std::string> checkLedger(const std::vector<MissionRecord>& lines, long long firstCoins = -1,
                                     Unlocks open = {});

}  // namespace hunt::autoplay
