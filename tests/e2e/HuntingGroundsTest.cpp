// The second season's grounds as the game loads them: the mountain, the marsh and the valley come
// with their baked navigation mesh and everything their missions name, their animals stand on
// the ground and walk the mesh, every escape is within reach, and no mission can fail in its first
// 20 seconds with nobody shooting. The valley's bonus hunt ends with its countdown and its herd pays
// per kill; the weather shows on its missions.

#include "StoreServices.h"
#include "TestEngine.h"
#include "hunt/bonushame.h"
#include "hunt/controlsconfig.h"
#include "hunt/gameHandler.h"
#include "hunt/levelcontroller.h"
#include "hunt/masc.h"
#include "hunt/masscareCont.h"
#include "wildlife/animalHealth.h"
#include "wildlife/eagleController.h"
#include "wildlife/groundAnimal.h"
#include "wildlife/rabbitController.h"

#include "platform/content/Heightmap.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/procgen/GroundPlan.h"
#include "platform/procgen/ScatterPlacement.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Water.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace hunt::testing {
namespace {

// A scene and the missions played in it, which drive the parameterised tests below. The order of
// the missions matters: it must equal the order of the scene's own level table, the first is the
// one loaded for the checks of the scene itself, and the last must have ground animals that
// wander.
struct Ground {
    const char* scene;
    std::vector<int> missions;
};

// Missions 13 to 24, each on exactly one ground.
const Ground kGrounds[] = {
    {"hunt_mountain", {13, 16, 20, 22}},
    {"hunt_marsh", {14, 15, 18, 19}},
    {"hunt_valley", {17, 21, 23, 24}},
};

// Lets the test framework name the scene in a failure instead of printing the struct's bytes. It
// is found through the type's namespace, so it must stay beside the struct.
void PrintTo(const Ground& g, std::ostream* os) { *os << g.scene; }

/// A hunting ground loaded on `mission` with `seed`, as the level selection leaves the game.
class GroundFixture {
public:
    // The save is written before the scene is loaded, so that loading finds the mission number.
    // The stores come from installStores, which is why the engine is built with it before
    // SaveStore is asked for. A step is 1/60 s, which the step limits in the tests count on.
    GroundFixture(const std::string& scene, int mission, uint64_t seed = 12345)
        : t(TestEngineOptions{seed, 1.0f / 60.0f, installStores}) {
        SaveStore& s = t.engine().service<SaveStore>();
        s.saveInt("currentlevel", mission);
        s.saveString("language", "english");
        s.saveInt("graphics", 3);
        t.loadScene(scene);
    }
    Scene& scene() { return t.scene(); }
    gameHandler& hunt() { return t.get<gameHandler>("Player"); }
    levelcontroller& missions() { return t.get<levelcontroller>("Missions"); }
    // Dereferences the collider without a check, so it suits only scenes that have a terrain.
    const Heightmap& ground() { return *scene().findObjectOfType<TerrainCollider>()->heightmap(); }
    // Worked out from the terrain's own ground plan and not from the Water component, so the two
    // can be compared.
    float water() { return gen::groundPlan(ground().spec())->waterHeight(); }
    bool complete() { return t.find("Player/HUD/CompletePanel").activeSelf(); }
    /// Closes the briefing as the player does ("Start the hunt") and waits until the hunt runs.
    void startHunt() {
        EXPECT_EQ(t.time().timeScale(), 0.0f) << "the hunt waits behind the briefing";
        t.get<controlsconfig>("Player/HUD").infoclose();
        // 200 steps are about 3.3 s at 1/60 s a step. A failed ASSERT leaves only this method; the
        // calling test carries on with the hunt still frozen.
        ASSERT_TRUE(t.stepUntil([&] { return t.time().timeScale() == 1.0f; }, 200))
            << "the briefing would not close";
    }

    TestEngine t;
};

/// The escape points (or, for a herd member, the exits) of an animal's behaviour; empty for an eagle.
std::vector<Ref<SceneObject>> escapesOf(SceneObject& animal) {
    // The first behaviour found decides. An empty result for an animal that is not an eagle means
    // it has no way out, which the reach test treats as a failure.
    if (auto* c = animal.getComponent<groundAnimal>()) return c->runawaypos;
    if (auto* c = animal.getComponent<rabbitController>()) return c->runawaypos;
    if (auto* c = animal.getComponent<masc>()) return c->points;
    return {};
}

class GroundScene : public ::testing::TestWithParam<Ground> {};

TEST_P(GroundScene, LoadsItsBakedMeshAndEverythingItsMissionsName) {
    const Ground& g = GetParam();
    GroundFixture f(g.scene, g.missions.front());
    EXPECT_TRUE(f.scene().system<NavMeshWorld>().loadedFromFile()) << "baked at build time, not at load";
    ASSERT_TRUE(f.scene().system<NavMeshWorld>().mesh());
    EXPECT_TRUE(f.scene().findObjectOfType<RenderSettings>()->fog);
    // Asserted because the next line dereferences it.
    ASSERT_TRUE(f.scene().findObjectOfType<Water>());
    EXPECT_NEAR(f.scene().findObjectOfType<Water>()->height(), f.water(), 1e-3f);
    EXPECT_GE(f.scene().findAllWithTag("escape").size(), 4u);

    // Collected in table order and compared as a whole, so a missing, extra, repeated or reordered
    // mission fails.
    std::vector<int> numbers;
    for (const levelbased& m : f.missions().levels) {
        numbers.push_back(m.levelnumber);
        EXPECT_TRUE(m.playerpos) << m.levelnumber;
        for (const Ref<animalHealth>& a : m.tokil) EXPECT_TRUE(a) << m.levelnumber;
        // Pointers avoid copying the seven translations. A failure names the mission but not the
        // language.
        for (const std::string* sentence :
             {&m.infocontains.english, &m.infocontains.japanese, &m.infocontains.german,
              &m.infocontains.french, &m.infocontains.russian, &m.infocontains.portuguese,
              &m.infocontains.spanish})
            EXPECT_FALSE(sentence->empty()) << m.levelnumber;
    }
    EXPECT_EQ(numbers, g.missions);
}

TEST_P(GroundScene, AnimalsStandOnTheGroundWithEveryEscapeWithinReach) {
    const Ground& g = GetParam();
    GroundFixture f(g.scene, g.missions.front());
    const Heightmap& ground = f.ground();
    int walkers = 0;
    // The argument true also takes in animals that are switched off, so those of the ground's
    // other missions are checked although only the first mission is loaded.
    for (animalHealth* a : f.scene().findObjectsOfType<animalHealth>(true)) {
        SceneObject& o = a->object();
        const Vec3 at = o.transform().position();
        const float h = gen::groundHeight(ground, at.x, at.z);
        // Eagles start in the air, so they need at least 15 units of clearance and skip the checks
        // for ground, mesh and escapes.
        if (o.getComponent<eagleController>()) {
            EXPECT_GT(at.y, h + 15.0f) << o.path();
            continue;
        }
        ++walkers;
        EXPECT_NEAR(at.y, h, 0.05f) << o.path();
        EXPECT_GT(h, f.water() + 0.5f) << o.path() << " stands on dry land";
        NavMeshHit hit;
        // The search radius of 1 allows for a small gap between the animal and the mesh. A miss
        // ends the test, since a path from a point off the mesh would say nothing.
        ASSERT_TRUE(nav::samplePosition(f.scene(), at, 1.0f, hit)) << o.path() << " is off the mesh";
        const std::vector<Ref<SceneObject>> escapes = escapesOf(o);
        EXPECT_FALSE(escapes.empty()) << o.path();
        for (const Ref<SceneObject>& e : escapes) {
            ASSERT_TRUE(e) << o.path();
            NavMeshPath path;
            nav::calculatePath(f.scene(), at, e->transform().position(), path);
            // The path must be complete: a partial one would stop short of the escape.
            EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << o.path() << " cannot reach " << e->path();
        }
    }
    // Keeps the loop from passing because it found few animals or only eagles.
    EXPECT_GE(walkers, 6);
}

TEST_P(GroundScene, ItsAnimalsWalkTheBakedMesh) {
    const Ground& g = GetParam();
    // The last mission of each ground has ground animals that wander.
    GroundFixture f(g.scene, g.missions.back());
    // `farthest` keeps the greatest distance from the start, so an animal that wanders off and
    // comes back still counts as having moved.
    struct Walker {
        SceneObject* object;
        Vec3 from;
        float farthest = 0.0f;
    };
    // Start positions are taken while the briefing holds the hunt frozen, before anything can
    // walk.
    std::vector<Walker> walkers;
    for (animalHealth* a : f.scene().findObjectsOfType<animalHealth>())
        if (!a->object().getComponent<eagleController>())
            walkers.push_back({&a->object(), a->object().transform().position()});
    ASSERT_FALSE(walkers.empty());
    f.startHunt();
    // Two or three wanders each (the first after 5 s); followed every half second.
    for (int k = 0; k < 32; ++k) {
        f.t.stepSeconds(0.5);
        for (Walker& w : walkers) {
            const Vec3 at = w.object->transform().position();
            // Measured on the ground plane only, so a change of height is not taken for walking.
            w.farthest = std::max(w.farthest, glm::length(Vec2(at.x - w.from.x, at.z - w.from.z)));
            NavMeshHit hit;
            ASSERT_TRUE(nav::samplePosition(f.scene(), at, 0.5f, hit)) << w.object->path();
            // Looser than the 0.05 allowed to a standing animal, because a navigation mesh only
            // approximates the terrain between its vertices.
            ASSERT_NEAR(at.y, gen::groundHeight(f.ground(), at.x, at.z), 0.15f)
                << w.object->path() << " walks on the ground";
        }
    }
    for (const Walker& w : walkers) EXPECT_GT(w.farthest, 0.5f) << w.object->path() << " has not moved";
}

INSTANTIATE_TEST_SUITE_P(Grounds, GroundScene, ::testing::ValuesIn(kGrounds),
                         [](const auto& info) { return std::string(info.param.scene); });

struct MissionStart {
    const char* scene;
    int mission;
    uint64_t seed;
};

void PrintTo(const MissionStart& m, std::ostream* os) {
    *os << m.scene << " " << m.mission << " seed " << m.seed;
}

// Twelve missions with three seeds each give 36 cases.
std::vector<MissionStart> missionStarts() {
    std::vector<MissionStart> out;
    for (const Ground& g : kGrounds)
        for (int mission : g.missions)
            for (uint64_t seed : {1u, 42u, 9001u}) out.push_back({g.scene, mission, seed});
    return out;
}

class FirstTwentySeconds : public ::testing::TestWithParam<MissionStart> {};

TEST_P(FirstTwentySeconds, NothingEndsTheHuntWhileNobodyShoots) {
    const MissionStart& m = GetParam();
    GroundFixture f(m.scene, m.mission, m.seed);
    // `lvl` is an index into this scene's table and not a mission number: mission 20 is entry 2 on
    // the mountain. The assertion below confirms that the save picked the right entry.
    const levelbased& entry = f.missions().levels[size_t(f.missions().lvl)];
    ASSERT_EQ(entry.levelnumber, m.mission);
    // Only the mission's own animals are out (a herd waits for its release).
    std::set<const SceneObject*> targets;
    for (const Ref<animalHealth>& a : entry.tokil) targets.insert(&a->object());
    // Checked in one direction only: an active animal must be a target, but a target may still be
    // inactive, as with a herd not yet released.
    for (animalHealth* a : f.scene().findObjectsOfType<animalHealth>())
        EXPECT_TRUE(targets.count(&a->object())) << a->object().path() << " is out on mission " << m.mission;

    f.startHunt();
    f.t.stepSeconds(20.0);
    // Time still running at full speed shows that no end panel has frozen the hunt.
    EXPECT_EQ(f.t.time().timeScale(), 1.0f);
    EXPECT_FALSE(f.hunt().gameover) << f.t.get<Text>("Player/HUD/GameOverPanel/Window/Reason").text;
    EXPECT_FALSE(f.complete());
    for (const Ref<animalHealth>& a : entry.tokil) EXPECT_GT(a->health, 0) << a->object().path();
}

INSTANTIATE_TEST_SUITE_P(Missions, FirstTwentySeconds, ::testing::ValuesIn(missionStarts()),
                         [](const auto& info) {
                             // Drops the five characters of "hunt_", giving names such as
                             // marsh_14_seed42. Test names may hold only letters, digits and
                             // underscores.
                             return std::string(info.param.scene).substr(5) + "_" +
                                    std::to_string(info.param.mission) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

TEST(Valley, TheBonusHuntEndsWithItsCountdown) {
    GroundFixture f("hunt_valley", 17);
    auto& bonus = f.t.get<bonushame>("Bonus17");
    EXPECT_FALSE(f.t.find("Bonus21").activeSelf());
    EXPECT_TRUE(f.t.find("Player/HUD/Timer").activeSelf());
    f.startHunt();
    // 6000 steps are 100 s, ten more than the 90 s countdown needs.
    ASSERT_TRUE(f.t.stepUntil([&] { return f.complete(); }, 60 * 100));
    EXPECT_LE(bonus.timee, 0.0f);
    EXPECT_NEAR(f.hunt().timetaken, 90.0f, 0.1f);
    EXPECT_FALSE(f.hunt().gameover);
}

// Three members are killed through the same health and check steps as a script would use, and the
// other five are left to run. Their leaving must neither fail the hunt nor count as kills, so the
// reward is 100 x 3.
TEST(Valley, TheHerdPaysTheBaseRewardPerKill) {
    GroundFixture f("hunt_valley", 23);
    auto& herd = f.t.get<masscareCont>("HerdMission/Herd");
    EXPECT_EQ(herd.count, 8);
    f.startHunt();
    f.t.stepSeconds(1.5);
    // Three of the eight are brought down as they set off; the rest run for the valley's ends.
    for (const char* member : {"Stag1", "Stag4", "Stag7"}) {
        auto& health = f.t.get<animalHealth>(std::string("HerdMission/Herd/") + member);
        health.health = 0;
        health.check();
    }
    // The hunt completes only once the remaining members are gone, so up to 150 s are allowed. If
    // it does not, the message tells how many are left.
    ASSERT_TRUE(f.t.stepUntil([&] { return f.complete(); }, 60 * 150)) << herd.count << " members still out";
    EXPECT_FALSE(f.hunt().gameover);
    EXPECT_EQ(f.hunt().kills, 3);
    EXPECT_EQ(f.t.get<Text>("Player/HUD/CompletePanel/Window/Reward/Value").text, "100 x 3 = 300");
}

// The blocks and the loop body end each fixture's life before the next engine is built.
TEST(Weather, ShowsOnItsMissionsOfTheRealGrounds) {
    {
        GroundFixture f("hunt_marsh", 19);
        EXPECT_TRUE(f.t.find("Rain").activeSelf());
        EXPECT_TRUE(f.t.find("Mist").activeSelf());
        EXPECT_TRUE(f.t.find("Rain/LensDrops").activeSelf());
        EXPECT_LT(f.scene().findObjectOfType<RenderSettings>()->fogEndDistance, 200.0f)
            << "the mist closes in";
    }
    {
        GroundFixture f("hunt_marsh", 14);
        EXPECT_FALSE(f.t.find("Rain").activeSelf());
        EXPECT_FALSE(f.t.find("Mist").activeSelf());
    }
    for (int mission : {13, 22, 16}) {
        GroundFixture f("hunt_mountain", mission);
        f.t.step();
        const auto& snow = f.t.get<ParticleSystem>("Player/Snow");
        // 150 for mission 13, 1500 for mission 22, and 80 for the one left, mission 16.
        const int expected = mission == 13 ? 150 : mission == 22 ? 1500 : 80;
        EXPECT_EQ(snow.maxParticles, expected) << mission;
        // Of the three, only mission 22 has the ground fog, so the comparison expects it off on
        // the other two.
        EXPECT_EQ(f.t.find("GroundFog").activeSelf(), mission == 22) << mission;
    }
}

}  // namespace
}  // namespace hunt::testing
