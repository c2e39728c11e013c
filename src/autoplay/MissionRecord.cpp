/*
 * Turns a mission record into JSON and back, and replays a list of records against the reward and
 * unlock rules. The reader mirrors the writer key by key, so a field added to one has to be added
 * to the other. The ledger check walks the lines in playing order and carries two things forward:
 * the coins the previous line ended with and the unlock counts, which a completed mission may
 * raise. It gathers its sentences instead of stopping at the first mismatch.
 */
#include "autoplay/MissionRecord.h"

#include <algorithm>
#include <cmath>

namespace hunt::autoplay {

using json = nlohmann::ordered_json;

json MissionRecord::toJson() const {
    json j{
        {"mission", mission}, {"ground", ground}, {"outcome", outcome},     {"seconds", seconds},
        {"shots", shots},     {"hits", hits},     {"headshots", headshots}, {"oneshotkills", oneshotkills}};
    // Optional keys are left out instead of written empty, and fromJson relies on the same
    // conditions to know when to expect them.
    if (mission == kHerdMission) j["kills"] = kills;
    j["prize"] = prize;
    j["par"] = par;
    j["reward"] = reward;
    j["rifle"] = rifle;
    if (!bought.empty()) j["bought"] = bought;
    j["spent"] = spent;
    j["coins_before"] = coinsBefore;
    j["coins"] = coins;
    if (open1 >= 0) j["open"] = {open1, open2};
    if (!reason.empty()) j["reason"] = reason;
    return j;
}

MissionRecord MissionRecord::fromJson(const nlohmann::json& j) {
    MissionRecord r;
    r.mission = j.at("mission").get<int>();
    r.ground = j.at("ground").get<std::string>();
    r.outcome = j.at("outcome").get<std::string>();
    r.seconds = j.at("seconds").get<double>();
    r.shots = j.at("shots").get<int>();
    r.hits = j.at("hits").get<int>();
    r.headshots = j.at("headshots").get<int>();
    r.oneshotkills = j.at("oneshotkills").get<int>();
    // The herd mission must carry its kills, so a line without them throws; elsewhere the key is
    // ignored and the count is 0.
    r.kills = r.mission == kHerdMission ? j.at("kills").get<int>() : 0;
    r.prize = j.at("prize").get<int>();
    r.par = j.at("par").get<int>();
    r.reward = j.at("reward").get<long long>();
    r.rifle = j.at("rifle").get<int>();
    if (j.contains("bought")) r.bought = j.at("bought").get<std::vector<int>>();
    r.spent = j.at("spent").get<long long>();
    r.coinsBefore = j.at("coins_before").get<long long>();
    r.coins = j.at("coins").get<long long>();
    if (j.contains("open")) {
        r.open1 = j.at("open").at(0).get<int>();
        r.open2 = j.at("open").at(1).get<int>();
    }
    if (j.contains("reason")) r.reason = j.at("reason").get<std::string>();
    return r;
}

long long ruleReward(const MissionRecord& r) {
    // The hunt counts its seconds in single precision and rounds them up.
    const long long seconds = (long long)std::ceil(float(r.seconds));
    const long long base = r.mission == kHerdMission ? (long long)r.prize * r.kills : r.prize;
    // With par 180, one one-shot kill, 21.3 seconds, one headshot and a prize of 200 this gives
    // 180 + 10 - 22 + 20 + 200 = 388.
    return r.par + 10LL * r.oneshotkills - seconds + 20LL * r.headshots + base;
}

// Levels 1 to 12 belong to the first season and 13 onwards to the second: level 15 is its third,
// so with season2 at 3 it becomes 4. Replaying an earlier level changes nothing.
void Unlocks::complete(int level) {
    if (level <= 12) {
        if (level >= season1) season1 = level + 1;
    } else if (level - 12 >= season2) {
        season2 = level - 11;
    }
}

std::vector<std::string> checkLedger(const std::vector<MissionRecord>& lines, long long firstCoins,
                                     Unlocks open) {
    std::vector<std::string> faults;
    auto fault = [&](const MissionRecord& r, size_t i, const std::string& what) {
        faults.push_back("line " + std::to_string(i + 1) + " (mission " + std::to_string(r.mission) +
                         "): " + what);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const MissionRecord& r = lines[i];
        // What the last line ended with (or the first coins), less what the shop took since.
        const long long before = i == 0 ? firstCoins : lines[i - 1].coins;
        // A previous line that ended on 900 coins with 300 spent since expects 600 here; -1 marks
        // an unknown start and skips the comparison.
        const long long start = before < 0 ? -1 : before - r.spent;
        if (start >= 0 && r.coinsBefore != start)
            fault(r, i,
                  "the hunt began with " + std::to_string(r.coinsBefore) + " coins, not " +
                      std::to_string(start));
        if (r.spent < 0) fault(r, i, "the shop took a negative sum");
        if (r.outcome == "complete") {
            const long long due = ruleReward(r);
            if (r.reward != due)
                fault(r, i,
                      "the panel paid " + std::to_string(r.reward) + ", the rules " + std::to_string(due));
            // Tested against the panel's reward, not the computed one, so a wrong payout that was
            // credited faithfully is reported once.
            if (r.coins != r.coinsBefore + r.reward)
                fault(r, i,
                      "coins went from " + std::to_string(r.coinsBefore) + " to " + std::to_string(r.coins) +
                          " for a reward of " + std::to_string(r.reward));
            // Has to come before the button comparison below, because the buttons were read after
            // this hunt had ended.
            open.complete(r.mission);
        } else if (r.coins != r.coinsBefore) {
            fault(r, i, "a hunt that did not complete changed the coins");
        }
        // Each page shows its first buttons open, as many as its season has opened.
        if (r.open1 >= 0 && (r.open1 != std::min(open.season1, 12) || r.open2 != std::min(open.season2, 12)))
            fault(r, i,
                  "the level selection opened " + std::to_string(r.open1) + " and " +
                      std::to_string(r.open2) + " missions, the rules " +
                      std::to_string(std::min(open.season1, 12)) + " and " +
                      std::to_string(std::min(open.season2, 12)));
    }
    return faults;
}

}  // namespace hunt::autoplay
