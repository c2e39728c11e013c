// The runner's `autoplay` command: the bot plays, through the player's own inputs only, and
// prints one JSON line per mission (MissionRecord.h).
//
//   autoplay mission [SECONDS]   the hunt that is running (or starts within 30 s), to its end
//                                or until SECONDS of its time (default 900) have gone by
//   autoplay                     the same in a hunt

#include "autoplay/BotHands.h"
#include "autoplay/HuntBot.h"

#include "platform/app/ScriptRunner.h"
#include "platform/app/ScriptTarget.h"
#include "platform/core/Engine.h"

#include <charconv>

namespace hunt::autoplay {

namespace {

using app::ScriptError;
using app::ScriptRunner;

/// Seconds of a hunt after which the bot gives it up.
constexpr double kDefaultHuntLimit = 900.0;
/// Real seconds the bot waits for a hunt to start.
constexpr double kHuntStartWait = 30.0;

double seconds(const std::string& word) {
    double v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !(v > 0) || v > 1e6)
        throw ScriptError("expected seconds, a number above 0, got '" + word + "'");
    return v;
}

/// Plays the running hunt to its end; false when the game quit first.
bool playHunt(ScriptRunner& r, HuntBot& bot, double limit) {
    Engine& engine = r.engine();
    const double waitUntil = engine.time().realTime() + kHuntStartWait;
    for (;;) {
        bot.step();
        if (bot.over()) return true;
        if (!bot.inHunt() && engine.time().realTime() > waitUntil)
            throw ScriptError("no hunt started within " + std::to_string(int(kHuntStartWait)) + " s");
        if (bot.secondsPlayed() > limit) {
            bot.giveUp();
            return true;
        }
        r.frame();
        if (engine.quitRequested()) return false;
    }
}

void playMission(ScriptRunner& r, double limit) {
    BotHands hands(r.engine());
    HuntBot bot(r.engine(), hands);
    if (playHunt(r, bot, limit)) r.print(bot.result()->toJson());
}

const bool registered = [] {
    ScriptRunner::addCommand("autoplay", [](ScriptRunner& r, const ScriptRunner::Line& l) {
        const std::string mode = l.words.size() > 1 ? l.words[1] : "mission";
        if (mode == "mission")
            return playMission(r, l.words.size() > 2 ? seconds(l.words[2]) : kDefaultHuntLimit);
        throw ScriptError("usage: autoplay [mission [SECONDS]]");
    });
    return true;
}();

}  // namespace
}  // namespace hunt::autoplay
