// The runner's `autoplay` command: the bot plays, through the player's own inputs only, and
// prints one JSON line per mission (MissionRecord.h).
//
//   autoplay mission [SECONDS]    the hunt that is running (or starts within 30 s), to its end or
//                                 until SECONDS of its time (default 900) have gone by
//   autoplay campaign [COUNT]     COUNT missions (default: to the last) in order through the
//                                 game's screens, from where the saved progress stands; then one
//                                 more line, {"campaign": {...}}: missions won, the wall time, the
//                                 game time, and the faults the ledger check found in the lines
//   autoplay                      "mission" in a hunt, "campaign" anywhere else
//
// A campaign that cannot go on (a mission lost three times, a screen that keeps the bot waiting)
// fails the line with the reason, after its summary; so does a hunt that stays frozen for 60 s
// with nothing the bot could tap.

#include "autoplay/BotHands.h"
#include "autoplay/CampaignBot.h"
#include "autoplay/HuntBot.h"
#include "autoplay/MissionRecord.h"
#include "hunt/gameHandler.h"

#include "platform/app/ScriptRunner.h"
#include "platform/app/ScriptTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <charconv>
#include <chrono>

namespace hunt::autoplay {

namespace {

using app::ScriptError;
using app::ScriptRunner;

/// Seconds of a hunt after which the bot gives it up.
constexpr double kDefaultHuntLimit = 900.0;
/// Real seconds the bot waits for a hunt to start, and for a frozen hunt's clock to move again.
constexpr double kHuntStartWait = 30.0;
constexpr double kFrozenWait = 60.0;

double seconds(const std::string& word) {
    double v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !(v > 0) || v > 1e6)
        throw ScriptError("expected seconds, a number above 0, got '" + word + "'");
    return v;
}

int count(const std::string& word) {
    int v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || v < 1 ||
        v > CampaignBot::kLastMission)
        throw ScriptError("expected a number of missions from 1 to 24, got '" + word + "'");
    return v;
}

/// Runs one frame after the bot's decision; false when the game quit.
bool frame(ScriptRunner& r, BotHands& hands) {
    r.frame();
    hands.frameRan();
    return !r.engine().quitRequested();
}

void playMission(ScriptRunner& r, double limit) {
    Engine& engine = r.engine();
    BotHands hands(engine);
    HuntBot bot(engine, hands);
    const double waitUntil = engine.time().realTime() + kHuntStartWait;
    for (;;) {
        bot.step();
        if (!bot.over() && bot.secondsPlayed() > limit) bot.giveUp();
        if (bot.over()) return r.print(bot.result()->toJson());
        if (!bot.inHunt() && engine.time().realTime() > waitUntil)
            throw ScriptError("no hunt started within " + std::to_string(int(kHuntStartWait)) + " s");
        if (bot.frozenSeconds() > kFrozenWait)
            throw ScriptError("the hunt stayed frozen for " + std::to_string(int(kFrozenWait)) +
                              " s with nothing the bot could tap");
        if (!frame(r, hands)) return;
    }
}

void playCampaign(ScriptRunner& r, int missions, double limit) {
    Engine& engine = r.engine();
    BotHands hands(engine);
    std::vector<MissionRecord> lines;
    CampaignBot bot(engine, hands, missions, limit, [&](const MissionRecord& line) {
        lines.push_back(line);
        r.print(line.toJson());
    });
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = engine.time().gameTime();
    const double realStart = engine.time().realTime();
    while (!bot.done())
        if (bot.step(); !bot.done() && !frame(r, hands)) return;
    hands.letGo();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = engine.time().gameTime() - gameStart;
    int won = 0;
    for (const MissionRecord& line : lines) won += line.outcome == "complete";
    nlohmann::ordered_json faults = checkLedger(lines, -1, bot.startedFrom());
    r.print(nlohmann::ordered_json{{"campaign",
                                    {{"missions", lines.size()},
                                     {"won", won},
                                     {"wall_seconds", wall},
                                     {"game_seconds", game},
                                     {"frame_seconds", engine.time().realTime() - realStart},
                                     {"game_per_wall_second", wall > 0 ? game / wall : 0.0},
                                     {"ledger_faults", faults}}}});
    if (!bot.failure().empty()) throw ScriptError("the campaign stopped: " + bot.failure());
}

bool huntRunning(Engine& engine) {
    Scene* scene = engine.activeScene();
    SceneObject* player = scene ? scene->findWithTag("Player") : nullptr;
    return player && player->getComponent<gameHandler>();
}

const bool registered = [] {
    ScriptRunner::addCommand("autoplay", [](ScriptRunner& r, const ScriptRunner::Line& l) {
        const std::string mode =
            l.words.size() > 1 ? l.words[1] : (huntRunning(r.engine()) ? "mission" : "campaign");
        if (mode == "mission")
            return playMission(r, l.words.size() > 2 ? seconds(l.words[2]) : kDefaultHuntLimit);
        if (mode == "campaign")
            return playCampaign(r, l.words.size() > 2 ? count(l.words[2]) : CampaignBot::kLastMission,
                                kDefaultHuntLimit);
        throw ScriptError("usage: autoplay [mission [SECONDS] | campaign [COUNT]]");
    });
    return true;
}();

}  // namespace
}  // namespace hunt::autoplay
