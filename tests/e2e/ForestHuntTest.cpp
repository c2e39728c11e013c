// The forest hunt as a player's session through the headless runner: the program's own start
// (settings, stores, content), one script per run, and the outcome read back from its dumps.

#include "platform/app/Bootstrap.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace hunt::app {
namespace {

using json = nlohmann::ordered_json;

class ForestHunt : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("hunt-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        EventLog::instance().setEcho(false);
    }
    void TearDown() override {
        EventLog::instance().setEcho(true);
        std::filesystem::remove_all(dir);
    }
    /// One run of the program at `scene`; returns its dumps, one JSON object a line.
    std::vector<json> run(const std::string& scene, const std::string& script) {
        LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.scene = scene;
        options.fps = 30;
        auto engine = createEngine(options);
        EXPECT_TRUE(queueFirstScene(*engine, options));
        const float frameTime = 1.0f / float(options.fps);
        engine->runFrame(frameTime);
        std::ostringstream out, err;
        ScriptRunner runner(*engine, frameTime, out, err);
        std::istringstream in(script);
        EXPECT_EQ(runner.run(in, "test.script"), 0) << err.str();
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    /// Saves what a played game holds, as the level selection would before loading the hunt.
    void saved(int currentlevel, const std::string& extra = "") {
        run("language", "save language string english\nsave currentlevel int " +
                            std::to_string(currentlevel) + "\nsave showad bool false\n" + extra);
    }
    /// What a player does first: close the briefing, over which the hunt waits frozen, and wait the
    /// 1.1 s of its closing.
    static constexpr const char* kCloseBriefing = "tap Player/HUD/Briefing/Window/Close\nseconds 1.2\n";
    static std::string text(const json& dump) { return dump["fields"]["text"].get<std::string>(); }
    static bool shown(const json& dump) { return dump["activeSelf"].get<bool>(); }
    std::filesystem::path dir;
};

TEST_F(ForestHunt, ATimedMissionEndsInGameOverThreeSecondsAfterTheCountdownShowsZero) {
    saved(2);  // Wolf1 within 150 s
    auto d = run("hunt_forest", std::string(kCloseBriefing) + R"(
        dump Player/HUD/Timer
        set Player:gameHandler remainingtime 1
        seconds 1.1
        dump Player/HUD/Timer:Text
        dump Player/HUD/GameOverPanel
        seconds 2.8
        dump Player/HUD/GameOverPanel
        seconds 0.3
        dump Player/HUD/GameOverPanel
        dump Player/HUD/GameOverPanel/Window/Reason:Text
        dump time
    )");
    ASSERT_EQ(d.size(), 7u);
    EXPECT_TRUE(shown(d[0])) << "a timed mission shows its countdown";
    EXPECT_EQ(text(d[1]), "0:0");
    EXPECT_FALSE(shown(d[2]));
    EXPECT_FALSE(shown(d[3])) << "the panel waits three seconds";
    EXPECT_TRUE(shown(d[4]));
    EXPECT_EQ(text(d[5]), "Time is up! The hunt is over.");
    EXPECT_EQ(d[6]["timeScale"], 0.0);
}

TEST_F(ForestHunt, KillingTheTargetCompletesTheHuntPaysAndOpensTheNextMission) {
    saved(2, "save levelunlocked int 2\nsave gold int 1000\n");
    auto d = run("hunt_forest", std::string(kCloseBriefing) + R"(
        set Animals/Wolf1:animalHealth health 0
        call Animals/Wolf1:animalHealth check
        seconds 2.9
        dump Player/HUD/CompletePanel
        seconds 0.2
        dump Player/HUD/CompletePanel
        dump Player/HUD/CompletePanel/Window/Reward/Value:Text
        dump Player/HUD/CompletePanel/Window/Total/Amount:Text
        dump save
    )");
    ASSERT_EQ(d.size(), 5u);
    EXPECT_FALSE(shown(d[0]));
    EXPECT_TRUE(shown(d[1])) << "three seconds after the death the hunt is complete";
    EXPECT_EQ(text(d[2]), "150 x 1 = 150");
    int total = std::stoi(text(d[3]));
    EXPECT_EQ(d[4]["save"]["gold"]["value"], 1000 + total);
    EXPECT_EQ(d[4]["save"]["levelunlocked"]["value"], 3);
}

TEST_F(ForestHunt, APredatorThatKillsItsPreyFailsTheHuntWithItsKillSentence) {
    saved(3);  // Fox1 and Rabbit1, side by side
    auto d = run("hunt_forest", std::string(kCloseBriefing) + R"(
        set Animals/Rabbit1:animalHealth health 5
        seconds 30
        dump Player/HUD/GameOverPanel/Window/Reason:Text
        dump Player:gameHandler
    )");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(text(d[0]), "The fox killed the rabbit");
    EXPECT_EQ(d[1]["state"]["gameover"], true);
}

TEST_F(ForestHunt, AWoundedAnimalThatEscapesFailsTheHuntWithItsEscapeSentence) {
    saved(1);  // Boar1
    auto d = run("hunt_forest", std::string(kCloseBriefing) + R"(
        set Animals/Boar1:animalHealth health 50
        call Animals/Boar1:animalHealth check
        seconds 60
        dump Player/HUD/GameOverPanel/Window/Reason:Text
        dump Player/HUD/GameOverPanel
    )");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(text(d[0]), "The boar got away!");
    EXPECT_TRUE(shown(d[1]));
}

}  // namespace
}  // namespace hunt::app
