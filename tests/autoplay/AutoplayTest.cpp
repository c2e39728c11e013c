// The bot through the runner, as `--autoplay` and scripts use it: the program's own start, a fresh
// data folder, and the lines it prints read back and checked against the rules.

#include "autoplay/MissionRecord.h"
#include "state/StartupMaintenance.h"

#include "platform/app/Bootstrap.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <sstream>

namespace hunt::autoplay {
namespace {

using json = nlohmann::ordered_json;

// Each test gets its own data folder, while the engine can be replaced within a test: what one
// engine saved is there for the next one started on the same folder. start() must come before
// run() or save(), which dereference the engine.
class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the counter separates
        // the tests within one process.
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("hunt-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        EventLog::instance().setEcho(false);
    }
    void TearDown() override {
        // The engine goes first, so nothing is still using the folder when it is deleted.
        engine.reset();
        EventLog::instance().setEcho(true);
        std::filesystem::remove_all(dir);
    }
    /// Starts the program at `scene` (the start-up scene when empty), as `hunt --headless` does.
    void start(const std::string& scene = "") {
        // Destroys the previous engine before the next one is created on the same data folder, so
        // two never share it.
        engine.reset();
        app::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.fps = kFps;
        if (!scene.empty()) options.scene = scene;
        engine = app::createEngine(options);
        ASSERT_TRUE(app::queueFirstScene(*engine, options));
        engine->runFrame(1.0f / kFps);
    }
    /// Runs a script on the running program; returns its exit code, its lines in `out`.
    int run(const std::string& script) {
        std::ostringstream printed;
        // Messages are cleared before each script and kept after it, so a failed check prints
        // those of the latest run alone.
        err.str("");
        app::ScriptRunner runner(*engine, 1.0f / kFps, printed, err);
        std::istringstream in(script);
        const int code = runner.run(in, "test.script");
        out.clear();
        std::istringstream lines(printed.str());
        // Each printed line has to be JSON by itself; any other text makes parse throw and fails
        // the test.
        for (std::string line; std::getline(lines, line);) out.push_back(json::parse(line));
        return code;
    }
    /// A hunt scene on `mission`, as the level selection leaves the game.
    void hunt(const std::string& scene, int mission, const std::string& before = "") {
        // Two starts: the first engine exists just to write the saves, the second opens the hunt
        // scene and finds them in the folder. `before` adds further script lines to the first,
        // ahead of the restart.
        start("language");
        ASSERT_EQ(run("save language string english\nsave showad bool false\nsave currentlevel int " +
                      std::to_string(mission) + "\n" + before),
                  0)
            << err.str();
        start(scene);
    }
    // The lines are kept as ordered_json, a different type from the nlohmann::json that fromJson
    // is given here, so the value passes through text.
    static MissionRecord line(const json& j) {
        return MissionRecord::fromJson(nlohmann::json::parse(j.dump()));
    }
    SaveStore& save() { return engine->service<SaveStore>(); }

    static constexpr int kFps = 30;
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::vector<json> out;
    std::ostringstream err;
};

TEST_F(Autoplay, ACampaignFromAFreshGameWinsItsMissionsInOrderAndTheLinesFollowTheRules) {
    start();
    ASSERT_EQ(run("autoplay campaign 3"), 0) << err.str();
    // Three mission lines and the closing campaign summary.
    ASSERT_EQ(out.size(), 4u) << err.str();
    std::vector<MissionRecord> lines;
    for (size_t i = 0; i < 3; ++i) lines.push_back(line(out[i]));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].mission, int(i) + 1);
        EXPECT_EQ(lines[i].ground, "hunt_forest");
        EXPECT_EQ(lines[i].outcome, "complete") << out[i].dump();
        EXPECT_EQ(lines[i].open1, int(i) + 2) << "each win opens the next mission";
        EXPECT_EQ(lines[i].open2, 1);
        EXPECT_GE(lines[i].hits, 1);
    }
    // The first visit to the shop buys the best rifle the first coins pay for and carries it.
    EXPECT_FALSE(lines[0].bought.empty());
    EXPECT_GT(lines[0].spent, 0);
    // When several rifles are bought the last one is carried. The save is read after all three
    // missions, so the next check also shows that no later visit to the shop changed the rifle.
    EXPECT_EQ(lines[0].rifle, lines[0].bought.back());
    EXPECT_EQ(save().loadInt("curgun"), lines[0].rifle);
    // The balance before the first purchase. The ledger subtracts each line's spending itself, so
    // the first line's coinsBefore is lower than this by lines[0].spent.
    const long long firstCoins = kFirstRunGold + kCoinBonus;
    EXPECT_EQ(checkLedger(lines, firstCoins), std::vector<std::string>{});
    EXPECT_EQ(save().loadInt("gold"), lines.back().coins);
    // One mission is open at first and three wins open one each: 1 + 3 = 4.
    EXPECT_EQ(save().loadInt("levelunlocked"), 4);

    const json& summary = out.back()["campaign"];
    EXPECT_EQ(summary["missions"], 3);
    EXPECT_EQ(summary["won"], 3);
    EXPECT_TRUE(summary["ledger_faults"].empty()) << summary.dump();
}

TEST_F(Autoplay, TheHerdMissionPaysItsPrizePerKill) {
    hunt("hunt_valley", 23);
    ASSERT_EQ(run("autoplay mission"), 0) << err.str();
    ASSERT_EQ(out.size(), 1u);
    const MissionRecord r = line(out[0]);
    EXPECT_EQ(r.outcome, "complete");
    // Without a kill the prize part of the reward would be zero, and the reward check below would
    // not show that the prize is paid per kill.
    EXPECT_GT(r.kills, 0);
    EXPECT_EQ(r.reward, ruleReward(r)) << out[0].dump();
    EXPECT_EQ(r.coins, r.coinsBefore + r.reward);
}

TEST_F(Autoplay, ABonusHuntRunsToTheEndOfItsCountdown) {
    hunt("hunt_valley", 17);
    ASSERT_EQ(run("autoplay mission"), 0) << err.str();
    ASSERT_EQ(out.size(), 1u);
    const MissionRecord r = line(out[0]);
    // One frame of slack, 1/30 s, allows for the countdown ending on a frame boundary.
    EXPECT_EQ(r.outcome, "complete");
    // The countdown of 90 s, not the last kill, ended it.
    EXPECT_GE(r.seconds, 90.0 - 1.0 / kFps);
    EXPECT_GT(r.hits, 0);
    EXPECT_EQ(r.reward, ruleReward(r)) << out[0].dump();
}

TEST_F(Autoplay, AWoundedAnimalRunningForItsEscapeIsBroughtDownBeforeItGetsThere) {
    hunt("hunt_forest", 2);
    // The wolf is wounded and has a head start before the bot takes over.
    ASSERT_EQ(run("tap Player/HUD/Briefing/Window/Close\nseconds 1.2\n"
                  "set Animals/Wolf1:animalHealth health 50\ncall Animals/Wolf1:animalHealth check\n"
                  "seconds 8\nautoplay mission"),
              0)
        << err.str();
    ASSERT_EQ(out.size(), 1u);
    const MissionRecord r = line(out[0]);
    EXPECT_EQ(r.outcome, "complete") << out[0].dump();
    // The script took health from the wolf before the bot fired, so even a single finishing shot
    // must not earn the one-shot bonus.
    EXPECT_EQ(r.oneshotkills, 0) << "it was shot before";
}

TEST_F(Autoplay, AnAnimalOutOfRangeIsWalkedToOverTheNavigationMesh) {
    // The position is set by hand to fix the distance, and the two frames let it take effect
    // before the first dump. The output is then dump, mission line, dump.
    hunt("hunt_forest", 10);
    // The stag grazes some 190 m off, past the farthest shot the bot takes.
    ASSERT_EQ(run("set Player position [96, 30, 323]\nframes 2\ndump Player\nautoplay mission\ndump Player"),
              0)
        << err.str();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1]["outcome"], "complete") << out[1].dump();
    // Height is dropped, so that settling or climbing on the terrain does not count as walking.
    const auto at = [](const json& dump) {
        return Vec3(dump["position"][0].get<float>(), 0.0f, dump["position"][2].get<float>());
    };
    EXPECT_GT(glm::length(at(out[2]) - at(out[0])), 10.0f) << "the bot walked into range";
}

TEST_F(Autoplay, AHuntGivenUpIsUnfinishedPaysNothingAndLeavesNoControlHeld) {
    hunt("hunt_forest", 8);
    // The limit of 1.5 s ends the bot's hunt long before it could be completed; the two extra
    // frames give released controls time to reach the input state.
    ASSERT_EQ(run("autoplay mission 1.5\nframes 2"), 0) << err.str();
    ASSERT_EQ(out.size(), 1u);
    const MissionRecord r = line(out[0]);
    EXPECT_EQ(r.outcome, "unfinished");
    EXPECT_EQ(r.reward, 0);
    EXPECT_EQ(r.coins, r.coinsBefore);
    const Input& input = engine->service<Input>();
    EXPECT_FALSE(input.anyKey());
    // A touch that was just let go may still be listed, so the phase is checked and not that the
    // list is empty.
    for (const Touch& t : input.touches())
        EXPECT_TRUE(t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            << "touch " << t.fingerId;
}

TEST_F(Autoplay, BadLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"autoplay bogus", "usage: autoplay [mission [SECONDS] | campaign [COUNT]]"},
        {"autoplay mission soon", "expected seconds, a number above 0, got 'soon'"},
        {"autoplay campaign 0", "expected a number of missions from 1 to 24, got '0'"},
        {"autoplay mission", "no hunt started within 30 s"},
    };
    // This scene holds no hunt, which the last case needs: its line is well formed and fails when
    // the wait for a hunt runs out. The other three fail on their arguments.
    start("language");
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), 1) << c.line;
        // run() empties err first, so the text found here belongs to this case and not to an
        // earlier one.
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.line << ": " << err.str();
    }
}

}  // namespace
}  // namespace hunt::autoplay
