// The forest hunt as a player's session through the headless runner: the program's own start
// (settings, stores, content), one script per run, and the outcome read back from its dumps.

#include "platform/app/Bootstrap.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace hunt::app {
namespace {

using json = nlohmann::ordered_json;

// Each run builds a fresh engine over the same temporary data directory, so only what the stores
// wrote there passes from one run to the next. A test therefore calls saved() first, which is
// itself a short run in another scene, and then runs the hunt, which starts from those saved
// values. The script's dumps come back in the order they were asked for, so d[n] in a test is the
// n-th dump line of its script, counted from zero. Adding or removing a dump shifts the indices
// after it.
class ForestHunt : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's saves.
        // Clearing the directory first covers leftovers of an earlier process that had the same id
        // and never reached TearDown.
        dir = std::filesystem::temp_directory_path() / ("hunt-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // The log is one instance for the whole process, so the echo switched off here has to be
        // switched on again in TearDown or it would stay off for later tests.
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
        // EXPECT is used because the ASSERT macros need a function returning void. A failure here
        // is recorded, but the run goes on.
        EXPECT_TRUE(queueFirstScene(*engine, options));
        const float frameTime = 1.0f / float(options.fps);
        // The first scene has only been queued so far. One frame runs before the runner reads its
        // first line, so a script begins one frame into the program.
        engine->runFrame(frameTime);
        std::ostringstream out, err;
        ScriptRunner runner(*engine, frameTime, out, err);
        std::istringstream in(script);
        // A script that fails gives a non-zero result, and the error stream is then shown with the
        // failure.
        EXPECT_EQ(runner.run(in, "test.script"), 0) << err.str();
        // Overwritten by each run, including the one inside saved(), so it has to be read before
        // the next run.
        output = out.str();
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        // Standard output must hold nothing but whole JSON values, one a line: parse throws on
        // other text and on an empty line, which fails the test.
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    /// Saves what a played game holds, as the level selection would before loading the hunt.
    void saved(int currentlevel, const std::string& extra = "") {
        // `extra` is pasted in as script lines, so each must be a full save command ending in a
        // newline. The data directory is not cleared here: keys saved earlier in the same test
        // stay unless they are written again.
        run("language", "save language string english\nsave currentlevel int " +
                            std::to_string(currentlevel) + "\nsave showad bool false\n" + extra);
    }
    /// What a player does first: close the briefing, over which the hunt waits frozen, and wait the
    /// 1.1 s of its closing.
    static constexpr const char* kCloseBriefing = "tap Player/HUD/Briefing/Window/Close\nseconds 1.2\n";
    /// Mission 1 opens with the tutorial over the briefing.
    static constexpr const char* kCloseTutorialAndBriefing =
        "tap Tutorial/Window/Go\ntap Player/HUD/Briefing/Window/Close\nseconds 1.2\n";
    // Needs the dump of a component that has a text field, as `path:Text` gives. Reading a missing
    // key of a const json object is undefined, so a dump of the object itself must not be passed.
    static std::string text(const json& dump) { return dump["fields"]["text"].get<std::string>(); }
    // Needs the dump of an object, asked for without a `:Component` suffix.
    static bool shown(const json& dump) { return dump["activeSelf"].get<bool>(); }
    std::filesystem::path dir;
    /// The last run's standard output, as printed.
    std::string output;
};

// The steps bracket the wait. With 1 s left, 1.1 s brings the countdown to zero about 0.1 s before
// the first look. Another 2.8 s makes roughly 2.9 s since zero, so the panel is still hidden, and
// 0.3 s more makes about 3.2 s, so it is shown.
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
    // The count is asserted before indexing, since reading past the end of the vector would be
    // undefined. It also catches a script whose dumps no longer match the indices below.
    ASSERT_EQ(d.size(), 7u);
    EXPECT_TRUE(shown(d[0])) << "a timed mission shows its countdown";
    // Minutes and seconds are printed without padding, so zero reads 0:0 and not 0:00.
    EXPECT_EQ(text(d[1]), "0:0");
    EXPECT_FALSE(shown(d[2]));
    EXPECT_FALSE(shown(d[3])) << "the panel waits three seconds";
    EXPECT_TRUE(shown(d[4]));
    EXPECT_EQ(text(d[5]), "Time is up! The hunt is over.");
    // The ended hunt leaves game time stopped.
    EXPECT_EQ(d[6]["timeScale"], 0.0);
}

// Setting health to 0 only changes the number; the call to check is what makes the animal act on
// it. The two looks at the panel fall 2.9 s and 3.1 s after that call, on either side of the
// three-second wait.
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
    // The total is read from the panel instead of being fixed here, so the test ties the saved
    // gold to the amount the player was shown, whatever makes it up beyond the 150 reward.
    int total = std::stoi(text(d[3]));
    EXPECT_EQ(d[4]["save"]["gold"]["value"], 1000 + total);
    // The save began with level 2 unlocked, so finishing mission 2 moves it on by one.
    EXPECT_EQ(d[4]["save"]["levelunlocked"]["value"], 3);
}

// The rabbit's health is cut to 5 so that little biting is needed, and 30 s leaves the fox time to
// do it. No shot is fired, so the failure comes from the animals alone.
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

// Half of the boar's 100 health is taken and check is called, which wounds it without killing it.
// The 60 s that follow give it time to reach an escape with nobody stopping it.
TEST_F(ForestHunt, AWoundedAnimalThatEscapesFailsTheHuntWithItsEscapeSentence) {
    saved(1);  // Boar1
    auto d = run("hunt_forest", std::string(kCloseTutorialAndBriefing) + R"(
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

// ---- Playing as a person: the look, the feet, two fingers, pause and restart -----------------------

Vec3 vec(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// Dumps 0 to 2 are the camera, the player and the head after the first aim; 3 and 4 are the camera
// and the boar after the second; 5 is the camera five frames later.
TEST_F(ForestHunt, AimTurnsThePlayersOwnLookOntoTheTargetsHeadOrBody) {
    saved(1);  // Boar1 ahead of the start
    auto d = run("hunt_forest", std::string(kCloseTutorialAndBriefing) + R"(
        aim Animals/Boar1 head
        dump "Player/Main Camera"
        dump Player
        dump Animals/Boar1/Body/Neck/Head
        aim Animals/Boar1
        dump "Player/Main Camera"
        dump Animals/Boar1
        frames 5
        dump "Player/Main Camera"
    )");
    ASSERT_EQ(d.size(), 6u);
    // Rebuilds the view ray from the dump alone: the camera's Euler rotation turns the +Z axis
    // into its forward direction, and the result is the angle between that and the line from the
    // eye to the target.
    auto offBy = [](const json& camera, const json& target) {
        const Vec3 eye = vec(camera["position"]);
        const Vec3 forward = quatFromEuler(vec(camera["rotation"])) * Vec3(0, 0, 1);
        return angleBetween(forward, vec(target["position"]) - eye);
    };
    EXPECT_LT(offBy(d[0], d[2]), 1.0f) << "looking at the head";
    EXPECT_NEAR(vec(d[1]["rotation"]).x, 0.0f, 1e-3f) << "the pitch is the camera's, the player only turns";
    // Player and camera share the same yaw, which together with the zero pitch above shows the
    // turn is split: yaw on the body, pitch on the camera.
    EXPECT_NEAR(vec(d[0]["rotation"]).y, vec(d[1]["rotation"]).y, 1e-3f);
    // The target here is the boar's own position and not a body part, so the tolerance is wider
    // than for the head.
    EXPECT_LT(offBy(d[3], d[4]), 3.0f) << "then at the body";
    EXPECT_LT(glm::length(vec(d[5]["rotation"]) - vec(d[3]["rotation"])), 1e-3f)
        << "the look stays where it was turned";
}

// The first placement, at height 0, is about 16 m under the ground and must be corrected within 10
// frames. The second, at 40, leaves a fall of about 24 m, which takes some 2.2 s under earth
// gravity, so 4 s is enough to land and settle.
TEST_F(ForestHunt, APlayerPutSomewhereStandsOnTheGroundThere) {
    saved(1);
    // PlayerStart3 lies on the ground at (293.2, 16.184, 80.2).
    auto d = run("hunt_forest", std::string(kCloseTutorialAndBriefing) + R"(
        set Player position [293.2, 0, 80.2]
        frames 10
        dump Player
        set Player position [293.2, 40, 80.2]
        seconds 4
        dump Player
        dump Player:CharacterController
    )");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NEAR(vec(d[0]["position"]).y, 16.184f, 0.05f) << "put under the ground, it stands on it";
    EXPECT_NEAR(vec(d[1]["position"]).y, 16.184f, 0.05f) << "dropped from above, it lands";
    EXPECT_EQ(d[2]["state"]["isGrounded"], true);
}

// Finger 1 goes down in the look area before the fire button is pressed by another pointer, so
// both are held while finger 1 drags. The last move comes after the fire button is let go, which
// shows that releasing one pointer does not end the other's drag.
TEST_F(ForestHunt, OneFingerLooksWhileAnotherHoldsTheFireButton) {
    saved(1);
    // The shot's kick turns the view and holds the look for four frames: the drag comes after it.
    auto d = run("hunt_forest", std::string(kCloseTutorialAndBriefing) + R"(
        touch down 1 300 360
        frames 1
        press Player/HUD/Controls/Fire
        frames 6
        dump Player
        dump "Player/Main Camera/GunCamera/Rifle0:Gun"
        touch move 1 320 360
        frames 1
        touch move 1 340 360
        frames 2
        dump Player
        dump Player/HUD/Controls/LookArea:FixedTouchField
        release Player/HUD/Controls/Fire
        touch move 1 350 360
        frames 2
        dump Player
        dump Player:FPSInputController
    )");
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[1]["fields"]["bullets"].get<int>(), d[1]["state"]["bulletsmax"].get<int>() - 1)
        << "the fire finger shot";
    // After the kick: 40 px x XSensitivity 2 x the default sensitivity 0.1, then 10 px more.
    const float yaw0 = vec(d[0]["rotation"]).y;
    // wrapAngle keeps the difference small when the turn crosses from 360 to 0. The drag from x
    // 300 to 340 is 40 px, and 40 x 2 x 0.1 = 8.
    EXPECT_NEAR(wrapAngle(vec(d[2]["rotation"]).y - yaw0), 8.0f, 0.05f);
    EXPECT_EQ(d[3]["state"]["Pressed"], true);
    // The look area is still held by the script's touch number 1 and has not been taken over by
    // the fire pointer.
    EXPECT_EQ(d[3]["state"]["PointerId"], 1);
    // Measured from the same starting yaw, so the further 10 px add 10 x 0.2 = 2 to the earlier 8.
    EXPECT_NEAR(wrapAngle(vec(d[4]["rotation"]).y - yaw0), 10.0f, 0.05f);
    EXPECT_EQ(d[5]["fields"]["mobilecontrols"], true);
}

// A frame runs between key down and key up so that the game sees the key held. The handler is
// dumped on both sides of 3 s of pause, then again after the restart.
TEST_F(ForestHunt, EscapePausesAndRestartPlaysTheMissionAgain) {
    saved(2);  // timed: the countdown shows what runs
    auto d = run("hunt_forest", std::string(kCloseBriefing) + R"(
        seconds 2
        key down escape
        frames 1
        key up escape
        dump Player/HUD/PausePanel
        dump Player:gameHandler
        seconds 3
        dump Player:gameHandler
        tap Player/HUD/PausePanel/Window/Buttons/Restart
        frames 2
        dump Player/HUD/Briefing
        dump Player:gameHandler
        dump time
        dump save
    )");
    ASSERT_EQ(d.size(), 7u);
    EXPECT_TRUE(shown(d[0]));
    EXPECT_EQ(d[1]["fields"]["remainingtime"], d[2]["fields"]["remainingtime"])
        << "nothing runs while paused";
    // The hunt had over 2 s to run before Escape, so the countdown must be below 149. This keeps
    // the equality above from passing on a timer that never started.
    EXPECT_LT(d[1]["fields"]["remainingtime"].get<float>(), 149.0f);
    EXPECT_TRUE(shown(d[3])) << "the mission starts again at its briefing";
    // Two frames follow the restart, but only one of them has come off the countdown: 150 - 1/30
    // is about 149.967.
    EXPECT_FLOAT_EQ(d[4]["fields"]["remainingtime"].get<float>(), 150.0f - 1.0f / 30.0f);
    EXPECT_EQ(d[5]["timeScale"], 0.0);
    EXPECT_EQ(d[6]["save"]["currentlevel"]["value"], 2) << "the same mission";
}

// The same seed and the same script give the same hunt, byte for byte: every draw of the animals
// (wander, bites, blood, flights) comes from the scene's Random. Two fresh runs of a mission where
// a wolf meets a stag, and of one with a boar, a stag and an eagle, are dumped and compared.
TEST_F(ForestHunt, TheSameSeedAndScriptGiveTheSameDumps) {
    const std::string script = std::string(kCloseBriefing) + R"(
        seconds 9
        set Animals/Stag2:animalHealth health 50
        call Animals/Stag2:animalHealth check
        seconds 6
        dump Player:gameHandler
        dump Animals/Wolf2
        dump Animals/Stag2
        dump Animals/Boar1
        dump Animals/Eagle2
        dump Animals/Eagle2:eagleController
        dump Animals/Wolf2:NavMeshAgent
        dump Animals/Stag2:Animator
        dump scene
    )";
    for (int mission : {6, 12}) {
        std::string first;
        for (int round = 0; round < 2; ++round) {
            // The hunt can write to the stores itself, so the second round must start from an
            // empty directory as the first did, or it might begin from different saves.
            std::filesystem::remove_all(dir);
            saved(mission);
            run("hunt_forest", script);
            // The raw text is compared and not the parsed dumps, so number formatting and key
            // order have to match as well.
            if (round == 0) first = output;
        }
        // Two empty outputs would be equal, so the first is checked for content.
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(output == first) << "mission " << mission << " differs between two runs";
    }
}

// Keys and buttons are held over at least one frame before their release, so that a frame sees
// them down. Dumps 0 and 1 are the gun after firing and after zooming, 2 and 3 the controller with
// Ctrl held and released, and 4 the rifle choice.
TEST_F(ForestHunt, TheDesktopKeysDriveTheRifleAndTheBreath) {
    saved(1);
    auto d = run("hunt_forest", std::string(kCloseTutorialAndBriefing) + R"(
        mouse 2 0
        frames 2
        button down Fire1
        frames 3
        button up Fire1
        frames 1
        dump "Player/Main Camera/GunCamera/Rifle0:Gun"
        button down Fire2
        frames 1
        button up Fire2
        seconds 1
        dump "Player/Main Camera/GunCamera/Rifle0:Gun"
        key down "left ctrl"
        frames 2
        dump Player:FirstPersonController
        key up "left ctrl"
        frames 2
        dump Player:FirstPersonController
        key down q
        frames 1
        key up q
        frames 1
        dump Player:GunHanddle
    )");
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0]["fields"]["bullets"].get<int>(), d[0]["state"]["bulletsmax"].get<int>() - 1)
        << "Fire1 held for three frames: one shot, the cooldown spaces the rest";
    EXPECT_EQ(d[1]["state"]["Zooming"], true) << "Fire2 zooms";
    EXPECT_EQ(d[2]["state"]["m_MouseLook"]["aiming"], true) << "the zoom reached the scope";
    EXPECT_EQ(d[2]["state"]["m_MouseLook"]["holdingbreath"], true) << "left Ctrl holds the breath";
    EXPECT_EQ(d[3]["state"]["m_MouseLook"]["holdingbreath"], false);
    // Two frames, about 0.07 s, have passed since the release, so nearly the whole rest is still
    // to come.
    EXPECT_GT(d[3]["state"]["breathholdwait"].get<float>(), 1.9f) << "and rests after the release";
    EXPECT_EQ(d[4]["state"]["GunIndex"], 1) << "Q takes the next rifle";
}

// ---- The rifle: aiming and firing as a player does -------------------------------------------------

/// Mission 1 as a player starts it: the tutorial, then the briefing.
const std::string kStartMissionOne =
    "tap Tutorial/Window/Go\ntap Player/HUD/Briefing/Window/Close\nseconds 1.2\n";
/// One press of the on-screen fire button.
const char* const kFire = "press Player/HUD/Controls/Fire\nrelease Player/HUD/Controls/Fire\n";

TEST_F(ForestHunt, MissionOnePlaysToCompletionByAimingAndFiringAlone) {
    // Two body hits are needed: 100 - 60 = 40, then 40 - 60 = -20.
    saved(1, "save gold int 1000\n");  // Boar1, health 100, against the first rifle's 60
    // Where the pieces join, the script has blank and indented lines, so the runner has to accept
    // both. The pause of 1.2 s separates the shots, and the second aim is needed because the
    // wounded boar has moved.
    auto d = run("hunt_forest", kStartMissionOne + "aim Animals/Boar1\ndump @Gun\n" + kFire + R"(
        dump Animals/Boar1:animalHealth
        seconds 1.2
        aim Animals/Boar1
        dump @Gun
    )" + kFire + R"(
        dump Animals/Boar1:animalHealth
        seconds 3.5
        dump Player/HUD/CompletePanel
        dump Player:gameHandler
        dump Player/HUD/CompletePanel/Window/Total/Amount:Text
        dump save
    )");
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d[0]["state"]["sight"]["tag"], "animal") << "the aim lies on the boar's body";
    EXPECT_EQ(d[1]["fields"]["health"], 40) << "a body hit: the rifle's damage";
    EXPECT_EQ(d[2]["state"]["sight"]["object"], "Animals/Boar1") << "aimed again at the fleeing boar";
    // The second hit takes more than is left, so the check allows a value below zero.
    EXPECT_LE(d[3]["fields"]["health"].get<int>(), 0);
    EXPECT_TRUE(shown(d[4])) << "three seconds after the kill the hunt is complete";
    EXPECT_EQ(d[5]["state"]["headshotcount"], 0);
    EXPECT_EQ(d[5]["state"]["oneshotkill"], 0) << "the boar survived the first shot";
    EXPECT_EQ(d[7]["save"]["gold"]["value"], 1000 + std::stoi(text(d[6])));
}

// The first dumps follow the shot at once, while the bullet is still in flight; the later ones
// come after 9 s, which covers the flight and the wait for the complete panel. A body hit would
// leave this boar 40 health, so a hunt completed by one shot also shows that the head hit costs
// more.
TEST_F(ForestHunt, ALethalHeadShotFliesTheBulletCameraPaysTheHeadshotAndGivesTheViewBack) {
    saved(1);
    auto d = run("hunt_forest", kStartMissionOne + "aim Animals/Boar1 head\ndump @Gun\n" + kFire + R"(
        dump @BulletHit
        dump time
        dump Animals/Boar1:animalHealth
        seconds 9
        dump @BulletHit
        dump "Player/Main Camera:Camera"
        dump Player/HUD
        dump Player/HUD/CompletePanel
        dump Player:gameHandler
        dump Player/HUD/CompletePanel/Window/Headshots/Caption:Text
        dump Player/HUD/CompletePanel/Window/Headshots/Value:Text
        dump time
    )");
    ASSERT_EQ(d.size(), 12u);
    EXPECT_EQ(d[0]["state"]["sight"]["tag"], "animalhead");
    EXPECT_EQ(d[1]["state"]["running"], true) << "the bullet camera flies";
    EXPECT_FLOAT_EQ(d[2]["timeScale"].get<float>(), 0.05f) << "in slow motion";
    EXPECT_EQ(d[3]["fields"]["health"], 100) << "the damage waits for the bullet";
    EXPECT_EQ(d[4]["state"]["running"], false);
    EXPECT_EQ(d[5]["fields"]["enabled"], true) << "the player's view is back";
    EXPECT_TRUE(shown(d[6]));
    EXPECT_TRUE(shown(d[7])) << "the kill completed the hunt";
    EXPECT_EQ(d[8]["state"]["headshotcount"], 1);
    // The same single shot counts both as a head shot and as a one-shot kill.
    EXPECT_EQ(d[8]["state"]["oneshotkill"], 1);
    EXPECT_EQ(text(d[9]), "Headshots: 1 =");
    EXPECT_EQ(text(d[10]), "1 x 20 = 20");
    EXPECT_EQ(d[11]["timeScale"], 0.0) << "the completed hunt stays frozen behind its panel";
}

TEST_F(ForestHunt, TheSameSeedAndShotsGiveTheSameDumps) {
    // A body hit, then a head shot on the wounded boar: recoil, effects and the bullet camera's
    // pose all draw from the scene's seeded random source.
    const std::string script = kStartMissionOne + "aim Animals/Boar1\n" + kFire + R"(
        seconds 1.2
        aim Animals/Boar1 head
    )" + kFire + R"(
        seconds 2
        dump Player
        dump "Player/Main Camera"
        dump @Gun
        dump @BulletHit
        dump Player:gameHandler
        dump Animals/Boar1
        dump scene
        seconds 6
        dump Player:gameHandler
        dump Animals/Wolf1
    )";
    std::string first;
    for (int round = 0; round < 2; ++round) {
        // Both rounds begin from an empty directory and the same save, so nothing the first hunt
        // stored reaches the second.
        std::filesystem::remove_all(dir);
        saved(1);
        run("hunt_forest", script);
        if (round == 0) first = output;
    }
    EXPECT_FALSE(first.empty());
    // Comparing inside EXPECT_TRUE keeps a failure to this one message; EXPECT_EQ would print both
    // outputs.
    EXPECT_TRUE(output == first) << "two runs of the same shots differ";
}

}  // namespace
}  // namespace hunt::app
