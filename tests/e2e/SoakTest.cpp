// A soak of the forest: every mission played headless under the sanitizers with its animals
// active, a rifle's body hit on a random animal every 12 s, and the hunt restarted each
// time it ends. Every few seconds of game time it checks what must always hold: every object's
// position and rotation are finite, the time scale is within [0, 1], the scene holds no more
// objects than it started with beyond a few short-lived effects, a restart starts with as many
// as the first start, and no error line reached the log.
//
// ./test plays each mission for 20 s. HUNT_SOAK_SECONDS sets another length, per mission:
//   HUNT_SOAK_SECONDS=900 ctest --preset dev -R Soak

#include "hunt/gameHandler.h"
#include "hunt/levelcontroller.h"
#include "state/StoreKeys.h"
#include "wildlife/animalHealth.h"

#include "platform/app/Bootstrap.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace hunt::testing {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
/// Game seconds between two checks, and between two hits.
constexpr double kCheckEvery = 2.0;
constexpr double kHitEvery = 12.0;
/// Short-lived effects (blood, dust) a scene may hold on top of what it started with.
constexpr int kEffectAllowance = 64;

double soakSeconds() {
    const char* text = std::getenv("HUNT_SOAK_SECONDS");
    return text ? std::atof(text) : 20.0;
}

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& child : o.children()) collect(*child, out);
}

std::vector<SceneObject*> everyObject(Scene& scene) {
    std::vector<SceneObject*> all;
    for (auto& root : scene.roots()) collect(*root, all);
    return all;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Soak : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hunt-soak-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::remove_all(dir);
        EventLog::instance().setEcho(false);
        EventLog::instance().clear();
    }
    void TearDown() override {
        engine.reset();
        EventLog::instance().setEcho(true);
        std::filesystem::remove_all(dir);
    }

    /// The program's own start, at the forest, with mission `number` saved as chosen.
    void startForest(int number) {
        app::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.scene = "hunt_forest";
        options.fps = 30;
        engine = app::createEngine(options);
        SaveStore& store = engine->service<SaveStore>();
        store.saveString(keys::language, "english");
        store.saveInt(keys::currentlevel, number);
        store.saveBool(keys::showad, false);
        ASSERT_TRUE(app::queueFirstScene(*engine, options));
        engine->runFrame(kFrame);
    }
    Scene& scene() { return *engine->activeScene(); }
    gameHandler& hunt() { return *scene().findWithTag("Player")->getComponent<gameHandler>(); }

    /// The hunt plays: the briefing that holds the start frozen is closed as a player closes it.
    /// The time scale is global, so a restart from a panel comes in frozen; without a briefing to
    /// close, the clock is set going as closing it would.
    void play() {
        bool briefing = false;
        for (SceneObject* o : everyObject(scene()))
            for (auto& c : o->components())
                if (c->type() && c->type()->method("infoclose")) {
                    callOnObject(*o, "infoclose", CallArg());
                    briefing = true;
                }
        if (!briefing) engine->time().setTimeScale(1.0f);
        for (int i = 0; i < 120 && engine->time().timeScale() == 0.0f; ++i) engine->runFrame(kFrame);
    }

    /// What must hold at every check; `when` says where in the run it failed.
    void checkInvariants(int baseline, const std::string& when) {
        const std::vector<SceneObject*> all = everyObject(scene());
        for (SceneObject* o : all) {
            ASSERT_TRUE(finite(o->transform().position())) << o->path() << " at " << when;
            ASSERT_TRUE(finite(o->transform().eulerAngles())) << o->path() << " at " << when;
        }
        const float scale = engine->time().timeScale();
        ASSERT_TRUE(scale >= 0.0f && scale <= 1.0f) << scale << " at " << when;
        ASSERT_LE(int(all.size()), baseline + kEffectAllowance) << "objects pile up, at " << when;
        for (const LogEvent& e : EventLog::instance().take()) {
            if (e.kind != "log") continue;
            ASSERT_NE(e.data.value("level", ""), "error") << e.data.dump() << " at " << when;
            if (e.data.value("level", "") == "warning") warnings.insert(e.data.value("text", ""));
        }
    }

    /// A body hit of the rifle's on one animal drawn from the scene's.
    void hitAnAnimal(Random& random) {
        std::vector<animalHealth*> animals = scene().findObjectsOfType<animalHealth>();
        if (animals.empty()) return;
        animalHealth& animal = *animals[size_t(random.range(0, int(animals.size()) - 1))];
        animal.health -= 35;
        animal.check();
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    /// Warnings seen, each once, for the long run's summary.
    std::set<std::string> warnings;
};

TEST_P(Soak, EveryMissionRunsWithItsAnimalsAndNothingBreaks) {
    const int number = GetParam();
    startForest(number);
    bool inTable = false;
    if (auto* table = scene().findObjectOfType<levelcontroller>())
        for (const levelbased& level : table->levels) inTable |= level.levelnumber == number;
    if (!inTable) GTEST_SKIP() << "the forest has no mission " << number;

    play();
    const int firstBaseline = int(everyObject(scene()).size());
    int baseline = firstBaseline, restarts = 0;
    Random random(uint64_t(number) * 7919u);
    double played = 0.0, nextCheck = kCheckEvery, nextHit = kHitEvery;
    const double length = soakSeconds();
    // A playing hunt's clock runs: frames that pass no game time mean the game froze for good.
    long frames = 0;
    const long frameLimit = long(length / kFrame) * 3 + 3000;
    while (played < length) {
        ASSERT_LT(++frames, frameLimit) << "the clock stopped at " << played << " s of mission " << number
                                        << ", time scale " << engine->time().timeScale();
        const double before = engine->time().gameTime();
        engine->runFrame(kFrame);
        played += engine->time().gameTime() - before;
        if (played >= nextHit) {
            nextHit += kHitEvery;
            hitAnAnimal(random);
        }
        if (played >= nextCheck) {
            nextCheck += kCheckEvery;
            checkInvariants(baseline,
                            "mission " + std::to_string(number) + ", " + std::to_string(played) + " s");
            if (HasFatalFailure()) return;
        }
        if (hunt().outcome() != gameHandler::Outcome::playing) {
            // The panel shows: the player presses Restart.
            checkInvariants(baseline, "the end of a hunt of mission " + std::to_string(number));
            if (HasFatalFailure()) return;
            ASSERT_TRUE(engine->scenes().reloadActive());
            engine->runFrame(kFrame);
            play();
            baseline = int(everyObject(scene()).size());
            ASSERT_EQ(baseline, firstBaseline) << "a restart should start as the first start did";
            ++restarts;
        }
    }
    checkInvariants(baseline, "the end of the soak of mission " + std::to_string(number));
    RecordProperty("restarts", restarts);
    if (std::getenv("HUNT_SOAK_SECONDS")) {
        std::cout << "mission " << number << ": " << played << " s played, " << restarts << " restarts, "
                  << warnings.size() << " distinct warnings\n";
        for (const std::string& w : warnings) std::cout << "  warning: " << w << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Forest, Soak, ::testing::Range(1, 13),
                         [](const auto& info) { return "mission" + std::to_string(info.param); });

}  // namespace
}  // namespace hunt::testing
