// The ground animals' shared behaviour: prey search and fighting back, the bite and its kill
// test, the flight and the escape, the wander and its bounded redraws.

#include "WildlifeTestSupport.h"
#include "hunt/gameHandler.h"
#include "state/StoreKeys.h"
#include "wildlife/animalHealth.h"
#include "wildlife/groundAnimal.h"
#include "wildlife/rabbitController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hunt::testing {
namespace {

float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

struct HuntCase {
    std::string predator;
    std::string prey;
    std::string language;
    std::string reason;
};
void PrintTo(const HuntCase& c, std::ostream* os) {
    *os << c.predator << " hunts " << c.prey << " (" << c.language << ")";
}

class PredatorTest : public ::testing::TestWithParam<HuntCase> {};

// The predator finds its prey ahead, chases it and bites; the prey (15 health) is left with less
// than the bite took, so the bite kills it and the hunt fails with the killer's sentence, a space
// and the victim's name.
TEST_P(PredatorTest, AKillByABiteFailsTheHuntNamingKillerAndVictim) {
    const HuntCase c = GetParam();
    WildlifeTest t;
    t.setLanguage(c.language);
    HuntScene scene;
    scene.marker("Escape", {0, 0, 50})
        .animal(c.predator, "Predator", {0, 0, 0}, R"("runawaypos": ["Escape"])")
        .animal(c.prey, "Prey", {0, 0, 9}, R"("runawaypos": ["Escape"])");
    scene.objects.back()["components"].push_back({{"type", "animalHealth"}, {"health", 15}});
    t.load(scene);

    ASSERT_TRUE(t.stepUntil([&] { return t.hunt().gameover; }, 20)) << "the predator never killed its prey";
    EXPECT_EQ(t.reason(), c.reason);
    EXPECT_EQ(t.get<groundAnimal>("Predator").chasinghealth.get(), &t.health("Prey"));
    EXPECT_FALSE(controllerState(t.find("Prey")).enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Hunts, PredatorTest,
    ::testing::Values(HuntCase{"wolf", "rabbit", "english", "The wolf killed the rabbit"},
                      HuntCase{"wolf", "fox", "german", "Der Wolf riss den Fuchs"},
                      HuntCase{"fox", "rabbit", "spanish", "El zorro mató al conejo"},
                      HuntCase{"fox", "rabbit", "russian", "Лиса загрызла зайца"}),
    [](const auto& info) { return info.param.predator + "_" + info.param.prey + "_" + info.param.language; });

struct MeetingCase {
    std::string finder;
    std::string found;
    bool finderChases;
    bool foundFightsBack;
};
void PrintTo(const MeetingCase& c, std::ostream* os) { *os << c.finder << " finds " << c.found; }

class MeetingTest : public ::testing::TestWithParam<MeetingCase> {};

// The found animal stands 9 m ahead of the finder, facing away so that it does not see it.
TEST_P(MeetingTest, WhoChasesWhom) {
    const MeetingCase c = GetParam();
    WildlifeTest t;
    HuntScene scene;
    scene.animal(c.finder, "Finder", {0, 0, 0}).animal(c.found, "Found", {0, 0, 9});
    t.load(scene);
    t.step(3);

    SceneObject& finder = t.find("Finder");
    SceneObject& found = t.find("Found");
    auto* hunter = finder.getComponent<groundAnimal>();
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->chasing, c.finderChases);
    if (c.finderChases) {
        EXPECT_EQ(hunter->chasinganima.get(), &found);
    }
    if (c.finderChases) {
        // The chase speeds the finder up by 5 m/s every second, up to twice its walk.
        auto& agent = t.get<NavMeshAgent>("Finder");
        const float before = agent.speed;
        t.step(6);
        ASSERT_TRUE(hunter->chasing);
        EXPECT_NEAR(agent.speed - before, 5.0f * 6 * t.engine().frameTime(), 1e-3f);
    }
    if (auto* other = found.getComponent<groundAnimal>()) {
        EXPECT_EQ(other->chasing, c.foundFightsBack);
        if (c.foundFightsBack) {
            EXPECT_EQ(other->chasinganima.get(), &finder);
        }
    } else {
        EXPECT_FALSE(c.foundFightsBack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Family, MeetingTest,
    ::testing::Values(MeetingCase{"wolf", "stag", true, true}, MeetingCase{"wolf", "boar", true, true},
                      MeetingCase{"wolf", "fox", true, false}, MeetingCase{"wolf", "rabbit", true, false},
                      MeetingCase{"wolf", "wolf", false, false}, MeetingCase{"boar", "fox", true, true},
                      MeetingCase{"boar", "wolf", true, true}, MeetingCase{"boar", "rabbit", false, false},
                      MeetingCase{"fox", "rabbit", true, false}, MeetingCase{"fox", "wolf", false, false},
                      MeetingCase{"stag", "wolf", false, false}),
    [](const auto& info) { return info.param.finder + "_finds_" + info.param.found; });

/// A wolf with a rabbit right at its mouth, chasing it, for bites called by hand.
struct BiteFixture {
    WildlifeTest t;
    groundAnimal* wolf = nullptr;
    animalHealth* rabbit = nullptr;

    explicit BiteFixture(int rabbitHealth, float rabbitDistance = 1.0f) {
        HuntScene scene;
        scene.marker("Escape", {0, 0, 50})
            .animal("wolf", "Wolf", {0, 0, 0}, R"("runawaypos": ["Escape"])")
            .animal("rabbit", "Rabbit", {0, 0, rabbitDistance}, R"("runawaypos": ["Escape"])");
        scene.objects.back()["components"].push_back({{"type", "animalHealth"}, {"health", rabbitHealth}});
        t.load(scene);
        wolf = &t.get<groundAnimal>("Wolf");
        rabbit = &t.health("Rabbit");
        wolf->fightanimal(&t.find("Rabbit"));
    }
};

// 29 health: any first bite (10 to 14) leaves more than it took, so the rabbit flees; any second
// one leaves less than it took, which kills it with health still above 0.
TEST(GroundAnimalBite, KillsWhenLessIsLeftThanTheBiteTook) {
    BiteFixture f(29);
    f.wolf->bite();
    const int afterFirst = f.rabbit->health;
    EXPECT_GE(afterFirst, 15);
    EXPECT_LE(afterFirst, 19);
    EXPECT_TRUE(f.t.get<rabbitController>("Rabbit").runningaway);
    EXPECT_FALSE(f.t.hunt().gameover);

    f.wolf->bite();
    EXPECT_GT(f.rabbit->health, 0);
    EXPECT_TRUE(f.t.hunt().gameover);
    EXPECT_EQ(f.t.reason(), "The wolf killed the rabbit");
    EXPECT_FALSE(f.t.get<rabbitController>("Rabbit").dead) << "a death by a bite sets no dead flag";
    EXPECT_FALSE(f.t.get<rabbitController>("Rabbit").enabled());
}

TEST(GroundAnimalBite, ABiteThatBringsHealthToZeroRunsBothDeaths) {
    BiteFixture f(10);
    f.wolf->bite();
    EXPECT_LE(f.rabbit->health, 0);
    EXPECT_TRUE(f.t.get<rabbitController>("Rabbit").dead);
    EXPECT_EQ(f.t.reason(), "The wolf killed the rabbit");
    f.t.step();
    EXPECT_EQ(f.t.soundsPlayed("rabbit_squeak", "Rabbit"), 2);
}

TEST(GroundAnimalBite, NothingWithinReachIsNotBitten) {
    BiteFixture f(29, 6.0f);
    f.wolf->bite();
    EXPECT_EQ(f.rabbit->health, 29);
    EXPECT_FALSE(f.t.hunt().gameover);
}

// The rabbit is the mission's only target and a fox kills it: the rabbit's completion check comes
// in the same frame as the game-over panel, and a hunt failed by an animal's kill pays nothing.
TEST(GroundAnimalBite, AKillOfTheLastTargetFailsTheHuntAndPaysNothing) {
    WildlifeTest t;
    HuntScene scene;
    scene.marker("Escape", {0, 0, 50})
        .animal("fox", "Fox", {0, 0, 0}, R"("runawaypos": ["Escape"])")
        .animal("rabbit", "Rabbit", {0, 0, 1.0}, R"("runawaypos": ["Escape"])");
    scene.objects.back()["components"].push_back({{"type", "animalHealth"}, {"health", 10}});
    scene.targets = {"Rabbit"};
    t.load(scene);
    SaveStore& store = t.engine().engine().service<SaveStore>();
    store.saveInt(keys::gold, 700);
    store.saveInt(keys::levelunlocked, 1);
    auto& fox = t.get<groundAnimal>("Fox");
    fox.fightanimal(&t.find("Rabbit"));
    fox.bite();
    ASSERT_LE(t.health("Rabbit").health, 0) << "the bite should kill the rabbit outright";

    t.stepSeconds(3.1);
    EXPECT_TRUE(t.find("GameOverPanel").activeSelf());
    EXPECT_FALSE(t.find("CompletePanel").activeSelf());
    EXPECT_EQ(t.reason(), "The fox killed the rabbit");
    // Nor does anything that sets the clock going again turn it into a win.
    t.engine().time().setTimeScale(1.0f);
    t.stepSeconds(4);
    EXPECT_FALSE(t.find("CompletePanel").activeSelf());
    EXPECT_EQ(store.loadInt(keys::gold), 700);
    EXPECT_EQ(store.loadInt(keys::levelunlocked), 1);
}

// A species with no name for its victim fails the hunt with an empty cause: a fox that fights
// back against a boar has no name for the boar.
TEST(GroundAnimalBite, AVictimWithoutANameGivesAnEmptyCause) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("fox", "Fox", {0, 0, 0}).animal("boar", "Boar", {0, 0, 1.0});
    scene.objects.back()["components"].push_back({{"type", "animalHealth"}, {"health", 12}});
    t.load(scene);
    // Something else is shown first, so that the empty cause is seen to replace it.
    t.hunt().gameoverreason->text = "unchanged";
    auto& fox = t.get<groundAnimal>("Fox");
    fox.fightanimal(&t.find("Boar"));
    t.health("Boar").health = 13;
    fox.bite();
    ASSERT_TRUE(t.hunt().gameover);
    EXPECT_EQ(t.reason(), "");
}

TEST(GroundAnimalChase, SpeedsUpToTwiceItsWalkAndSlowsWhenThePreyDies) {
    WildlifeTest t;
    HuntScene scene;
    scene.marker("Escape", {0, 0, 50})
        .animal("wolf", "Wolf", {0, 0, 0})
        .animal("fox", "Fox", {0, 0, 9}, R"("runawaypos": ["Escape"])");
    scene.objects.back()["components"].push_back({{"type", "animalHealth"}, {"health", 100000}});
    t.load(scene);
    auto& wolf = t.get<groundAnimal>("Wolf");
    auto& agent = t.get<NavMeshAgent>("Wolf");
    const float walk = wolf.defspeed;

    t.stepSeconds(3);
    ASSERT_TRUE(wolf.chasing);
    EXPECT_GE(agent.speed, 2.0f * walk);
    EXPECT_LE(agent.speed, 2.0f * walk + 5.0f * t.engine().frameTime() + 1e-4f);

    shoot(t.health("Fox"), 1000000, t.hunt());
    t.step();
    EXPECT_FALSE(wolf.chasing);
    EXPECT_FLOAT_EQ(agent.speed, walk);
}

struct EscapeCase {
    std::string species;
    bool bonus;
    std::string reason;
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.species << (c.bonus ? " (bonus)" : ""); }

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// The escape timer set to 0 sends the animal off in its first frame (the boar, which has none,
// is shot instead); at its escape point it fails the hunt with its escape sentence, or, as a bonus
// animal, simply stops there.
TEST_P(EscapeTest, AnAnimalThatReachesItsEscapePoint) {
    const EscapeCase c = GetParam();
    WildlifeTest t;
    HuntScene scene;
    const std::string timer = c.species == "boar" ? "" : R"(, "autorunawaytime": 0)";
    scene.marker("Escape", {10, 0, 12})
        .animal(c.species, "Animal", {0, 0, 0}, R"("runawaypos": ["Escape"])" + timer);
    if (c.bonus)
        scene.objects.back()["components"].push_back({{"type", "animalHealth"}, {"bonusgame", true}});
    t.load(scene);
    SceneObject& animal = t.find("Animal");
    if (c.species == "boar") shoot(t.health("Animal"), 10, t.hunt());
    auto& ground = t.get<groundAnimal>("Animal");
    EXPECT_TRUE(ground.runningaway);
    EXPECT_FLOAT_EQ(t.get<NavMeshAgent>("Animal").speed, 2.0f * ground.defspeed);

    const Vec3 escape = t.find("Escape").transform().position();
    const float stop = t.get<NavMeshAgent>("Animal").stoppingDistance;
    ASSERT_TRUE(t.stepUntil([&] { return !ground.enabled(); }, 30)) << "never arrived";
    EXPECT_LT(horizontalDistance(animal.transform().position(), escape), stop + 2.0f + 0.5f);
    EXPECT_EQ(t.hunt().gameover, !c.bonus);
    EXPECT_EQ(t.reason(), c.reason);

    // It walks the rest of its way and stays there.
    t.stepSeconds(2);
    const Vec3 there = animal.transform().position();
    EXPECT_LT(horizontalDistance(there, escape), stop + 0.5f);
    t.stepSeconds(2);
    EXPECT_LT(horizontalDistance(animal.transform().position(), there), 0.01f) << "an escaped animal stays";
}

INSTANTIATE_TEST_SUITE_P(Family, EscapeTest,
                         ::testing::Values(EscapeCase{"wolf", false, "The wolf got away!"},
                                           EscapeCase{"boar", false, "The boar got away!"},
                                           EscapeCase{"fox", false, "The fox got away!"},
                                           EscapeCase{"stag", false, "The stag got away!"},
                                           EscapeCase{"wolf", true, ""}),
                         [](const auto& info) {
                             return info.param.species + (info.param.bonus ? "_bonus" : "");
                         });

TEST(GroundAnimalWander, StandsFiveSecondsThenMovesAtMostEightMetresEachWay) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("fox", "Fox", {3, 0, 4});
    t.load(scene);
    SceneObject& fox = t.find("Fox");
    const Vec3 start = fox.transform().position();

    t.stepSeconds(4.9);
    EXPECT_LT(horizontalDistance(fox.transform().position(), start), 0.01f);
    // The next destination comes 5 to 14 s after the first.
    t.stepSeconds(5.0);
    const Vec3 now = fox.transform().position();
    EXPECT_GT(horizontalDistance(now, start), 0.01f);
    EXPECT_LE(std::fabs(now.x - start.x), 8.0f + 0.01f);
    EXPECT_LE(std::fabs(now.z - start.z), 8.0f + 0.01f);
}

// Between two wander destinations every species waits a whole number of seconds from 5 to 14.
class WanderWaitTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WanderWaitTest, WaitsAWholeFiveToFourteenSecondsBetweenMoves) {
    const std::string& species = GetParam();
    WildlifeTest t;
    HuntScene scene;
    scene.animal(species, "Animal", {0, 0, 0});
    t.load(scene);
    SceneObject& animal = t.find("Animal");
    auto timer = [&] {
        if (auto* g = animal.getComponent<groundAnimal>()) return g->autoposchangetime;
        return animal.getComponent<rabbitController>()->autoposchangetime;
    };
    std::vector<float> waits;
    float previous = timer();
    t.stepUntil(
        [&] {
            const float now = timer();
            if (now > previous + 0.5f) waits.push_back(now);
            previous = now;
            return false;
        },
        240);
    ASSERT_GE(waits.size(), 15u);
    const auto [low, high] = std::minmax_element(waits.begin(), waits.end());
    for (float w : waits) EXPECT_EQ(w, std::round(w));
    EXPECT_GE(*low, 5.0f);
    EXPECT_LE(*high, 14.0f);
    EXPECT_GE(*high - *low, 5.0f) << "the waits should spread over the range";
}

INSTANTIATE_TEST_SUITE_P(Species, WanderWaitTest, ::testing::Values("wolf", "boar", "fox", "stag", "rabbit"),
                         [](const auto& info) { return info.param; });

// Off the navigation surface no wander destination has a path; the animals that test for one give
// up after a bounded number of draws and stay where they are.
TEST(GroundAnimalWander, RedrawsAreBoundedOffTheNavigationSurface) {
    for (const char* species : {"wolf", "stag"}) {
        WildlifeTest t;
        HuntScene scene;
        scene.animal(species, "Stray", {500, 0, 500});
        t.load(scene);
        SceneObject& stray = t.find("Stray");
        const Vec3 start = stray.transform().position();
        t.stepSeconds(6);
        EXPECT_LT(horizontalDistance(stray.transform().position(), start), 0.01f) << species;
        EXPECT_GE(t.get<groundAnimal>("Stray").autoposchangetime, 5.0f - 1.0f - 1e-3f) << species;
    }
}

TEST(GroundAnimalFlight, WithoutAnEscapePointTheAnimalStaysInTheHunt) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("wolf", "Wolf", {0, 0, 0}, R"("autorunawaytime": 0)");
    t.load(scene);
    t.stepSeconds(3);
    EXPECT_FALSE(t.get<groundAnimal>("Wolf").runningaway);
    EXPECT_TRUE(t.get<groundAnimal>("Wolf").enabled());
    EXPECT_FALSE(t.hunt().gameover);
}

// A script may shorten the escape points after the animal drew its own: the flight then finds no
// point there, says so once, and the animal stays in the hunt instead of reading past the list.
TEST(GroundAnimalFlight, AnEscapeListShortenedAfterTheDrawIsCheckedWhenTheAnimalFlees) {
    for (const char* species : {"wolf", "boar", "fox", "stag", "rabbit"}) {
        WildlifeTest t;
        HuntScene scene;
        scene.marker("E0", {0, 0, 30}).marker("E1", {0, 0, -30}).marker("E2", {30, 0, 0});
        scene.animal(species, "Animal", {0, 0, 0}, R"("runawaypos": ["E0", "E1", "E2"])");
        t.load(scene);
        EventLog::instance().clear();
        bool fled = false;
        if (auto* ground = t.find("Animal").getComponent<groundAnimal>()) {
            ground->rnum = 2;
            ground->runawaypos.resize(1);
            ground->runaway();
            fled = ground->runningaway;
        } else {
            auto& rabbit = t.get<rabbitController>("Animal");
            rabbit.rnum = 2;
            rabbit.runawaypos.resize(1);
            rabbit.runaway();
            fled = rabbit.runningaway;
        }
        t.stepSeconds(3);
        EXPECT_FALSE(fled) << species;
        EXPECT_FALSE(t.hunt().gameover) << species;
        int warnings = 0;
        for (const LogEvent& e : EventLog::instance().entries())
            if (e.kind == "log" && e.data.value("text", "").find("no escape point 2") != std::string::npos)
                ++warnings;
        EXPECT_EQ(warnings, 1) << species;
    }
}

}  // namespace
}  // namespace hunt::testing
