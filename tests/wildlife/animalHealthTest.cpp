// animalHealth: damage turns into flight or death, deaths reach the hunt 3 s later, escapes and
// deaths by another animal fail it.

#include "WildlifeTestSupport.h"
#include "hunt/gameHandler.h"
#include "state/StoreKeys.h"
#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

/// The body capsule on the animal's object and the head capsule on its head part.
std::vector<CapsuleCollider*> capsules(SceneObject& animal) {
    std::vector<CapsuleCollider*> all;
    animal.getComponentsInChildren(all, true);
    return all;
}

// One enabled capsule is enough to leave the animal open to a shot, so a dead one must have them
// all switched off.
bool anyCapsuleOn(SceneObject& animal) {
    for (CapsuleCollider* c : capsules(animal))
        if (c->enabled()) return true;
    return false;
}

// Any species not listed gets the eagle's clip, so a new species needs its own line here.
const char* deathSoundOf(const std::string& species) {
    if (species == "wolf") return "wolf_howl";
    if (species == "boar") return "boar_grunt";
    if (species == "fox") return "fox_bark";
    if (species == "stag") return "stag_roar";
    if (species == "rabbit") return "rabbit_squeak";
    return "eagle_cry";
}

// `remaining` is the health the animal is left with, not the damage done, so the cases don't
// depend on how much health a species starts with.
struct CheckCase {
    std::string species;
    int remaining;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.species << " left with " << c.remaining; }

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// Health left at exactly 1 is a survivor that flees; exactly 0 is a kill.
TEST_P(CheckTest, HealthAboveZeroFleesAndZeroKills) {
    const CheckCase c = GetParam();
    WildlifeTest t;
    HuntScene scene;
    // The escape point lies 40 m away, inside the walkable ground, so a survivor has somewhere to
    // run.
    scene.marker("Escape", {0, 0, 40}).animal(c.species, "Animal", {0, 0, 0}, R"("runawaypos": ["Escape"])");
    t.load(scene);
    SceneObject& animal = t.find("Animal");
    animalHealth& health = t.health("Animal");

    // Health is set by hand and check() called directly, without shoot(), so what follows shows
    // the work of check() alone.
    health.health = c.remaining;
    health.check();

    const ControllerState state = controllerState(animal);
    ASSERT_TRUE(state.present);
    if (c.remaining > 0) {
        EXPECT_TRUE(state.runningaway);
        EXPECT_FALSE(state.dead);
        EXPECT_TRUE(state.enabled);
        EXPECT_FALSE(health.oneshotkl) << "a hit the animal survives spoils its one-shot kill";
        EXPECT_TRUE(anyCapsuleOn(animal));
        EXPECT_EQ(t.soundsPlayed(deathSoundOf(c.species), "Animal"), 0);
    } else {
        EXPECT_TRUE(state.dead);
        EXPECT_FALSE(state.enabled);
        EXPECT_TRUE(health.oneshotkl);
        // No frame has run yet, so the trigger, the agent and the capsules must have been changed
        // within check() itself.
        EXPECT_TRUE(t.get<Animator>("Animal").isTriggerSet("Death"));
        EXPECT_FALSE(t.get<NavMeshAgent>("Animal").enabled());
        for (CapsuleCollider* capsule : capsules(animal))
            EXPECT_FALSE(capsule->enabled()) << capsule->object().path() << " stays shootable after death";
        // The sound is counted after one more frame, so it need not be logged during the call to
        // check().
        t.step();
        EXPECT_EQ(t.soundsPlayed(deathSoundOf(c.species), "Animal"), 1);
    }
}

// Five ground species, each with 1 and 0 health left, give ten cases. The eagle stays out: it has
// no NavMeshAgent, and its state never reports a flight.
INSTANTIATE_TEST_SUITE_P(GroundAnimals, CheckTest,
                         ::testing::Values(CheckCase{"wolf", 1}, CheckCase{"wolf", 0}, CheckCase{"boar", 1},
                                           CheckCase{"boar", 0}, CheckCase{"fox", 1}, CheckCase{"fox", 0},
                                           CheckCase{"stag", 1}, CheckCase{"stag", 0}, CheckCase{"rabbit", 1},
                                           CheckCase{"rabbit", 0}),
                         [](const auto& info) {
                             // Gives names such as "wolf_survives" and "wolf_dies", which must be
                             // unique within the suite.
                             return info.param.species + (info.param.remaining > 0 ? "_survives" : "_dies");
                         });

TEST(AnimalHealth, OnlyAFirstHitThatKillsCountsAsOneShotKill) {
    WildlifeTest t;
    HuntScene scene;
    scene.marker("Escape", {0, 0, 40});
    for (const char* name : {"Clean", "Wounded", "Bitten"})
        scene.animal("fox", name, {0, 0, 0}, R"("runawaypos": ["Escape"])");
    t.load(scene);
    gameHandler& hunt = t.hunt();

    // Three ways to die. Clean falls to its first hit and counts. Wounded survives 40, which
    // clears its flag, so the next 60 kills it without counting. Bitten loses its flag to
    // diebyanimal() before the shot arrives. The total is therefore 1.
    shoot(t.health("Clean"), 100, hunt);
    shoot(t.health("Wounded"), 40, hunt);
    shoot(t.health("Wounded"), 60, hunt);
    t.health("Bitten").diebyanimal("bitten");
    shoot(t.health("Bitten"), 100, hunt);

    EXPECT_EQ(hunt.oneshotkill, 1);
    EXPECT_TRUE(t.health("Clean").oneshotkl);
    EXPECT_FALSE(t.health("Wounded").oneshotkl);
    EXPECT_FALSE(t.health("Bitten").oneshotkl);
}

TEST(AnimalHealth, TheHuntHearsOfAKillThreeScaledSecondsLater) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("stag", "Stag", {0, 0, 0});
    // Replaces the sentinel, so this one death is enough to complete the hunt.
    scene.targets = {"Stag"};
    t.load(scene);
    Time& time = t.engine().time();

    shoot(t.health("Stag"), 100, t.hunt());
    // A frozen game holds the check back.
    time.setTimeScale(0.0f);
    // Five seconds of frames pass with the scale at 0, longer than the whole delay. Gold must
    // still be 0, which shows the wait counts game time and not frames.
    t.stepSeconds(5);
    EXPECT_EQ(t.engine().engine().service<SaveStore>().loadInt(keys::gold), 0);
    time.setTimeScale(1.0f);
    // The report is due at 3.0 s of game time. After 2.9 s the hunt is still running, and 0.2 s
    // more, 3.1 s in all, takes it past that point.
    t.stepSeconds(2.9);
    EXPECT_EQ(time.timeScale(), 1.0f) << "completed before 3 s of game time";
    t.stepSeconds(0.2);
    EXPECT_EQ(time.timeScale(), 0.0f) << "the hunt should be complete";
    EXPECT_GT(t.engine().engine().service<SaveStore>().loadInt(keys::gold), 0);
}

// A corpse hit again plays its death again, but the hunt is told only once: a second completion
// check would pay the reward twice once anything puts the time scale back to 1.
TEST(AnimalHealth, ASecondDeathOfTheSameBodyIsNotReportedAgain) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("wolf", "Wolf", {0, 0, 0});
    scene.targets = {"Wolf"};
    t.load(scene);
    SaveStore& store = t.engine().engine().service<SaveStore>();

    shoot(t.health("Wolf"), 100, t.hunt());
    t.stepSeconds(1);
    // Comes 1 s after the first death, while the report of that death is still waiting.
    shoot(t.health("Wolf"), 100, t.hunt());
    ASSERT_TRUE(t.stepUntil([&] { return t.engine().time().timeScale() == 0.0f; }, 5));
    // The gold is noted once the hunt has completed, as the amount that must not grow. The two
    // howls show that the second death really was played.
    const int paid = store.loadInt(keys::gold);
    EXPECT_EQ(t.soundsPlayed("wolf_howl", "Wolf"), 2);

    // Completion froze the game, and a waiting report can't arrive until time runs again. Four
    // seconds is longer than the 3 s delay, so a second report started by the later shot would
    // show up in the gold.
    t.engine().time().setTimeScale(1.0f);
    t.stepSeconds(4);
    EXPECT_EQ(store.loadInt(keys::gold), paid);
}

TEST(AnimalHealth, ShadowIsShownFromGraphicsLevelTwo) {
    // Levels 0 and 1 hide the shadow, 2 and 3 show it. Each level gets a new engine, and the level
    // is saved before the scene loads.
    for (int level = 0; level <= 3; ++level) {
        WildlifeTest t;
        t.setGraphics(level);
        HuntScene scene;
        scene.animal("boar", "Boar", {0, 0, 0});
        t.load(scene);
        EXPECT_EQ(t.find("Boar/Shadow").activeSelf(), level > 1) << "graphics level " << level;
    }
}

TEST(AnimalHealth, EscapeFailsTheHuntExceptInTheBonusMode) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("fox", "Bonus", {0, 0, 0}).animal("fox", "Target", {5, 0, 0});
    // `objects[0]` is the fox named Bonus, because it was added first. Target keeps the ordinary
    // mode.
    scene.objects[0]["components"].push_back({{"type", "animalHealth"}, {"bonusgame", true}});
    t.load(scene);

    t.health("Bonus").runaway("bonus fox escaped");
    EXPECT_FALSE(t.hunt().gameover);
    t.health("Target").runaway("the fox got away");
    // The hunt has already failed by now, so this second escape must leave the first reason on the
    // label.
    t.health("Target").runaway("a second reason");
    EXPECT_TRUE(t.hunt().gameover);
    EXPECT_EQ(t.reason(), "the fox got away");
}

TEST(AnimalHealth, ABonusAnimalIsRemovedAfterDeathYetItsDeathByABiteFailsTheHunt) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("rabbit", "Shot", {0, 0, 0}).animal("rabbit", "Bitten", {5, 0, 0});
    // Both rabbits become bonus animals, so the different outcomes below come from how they die
    // and not from their mode.
    for (auto& o : scene.objects) o["components"].push_back({{"type", "animalHealth"}, {"bonusgame", true}});
    t.load(scene);

    shoot(t.health("Shot"), 100, t.hunt());
    // The body is removed 4 s after death: it is still there at 3.9 s and gone at 4.1 s. The
    // scene's own find() is used because it returns null for a missing object.
    t.stepSeconds(3.9);
    EXPECT_NE(t.engine().scene().find("Shot"), nullptr);
    t.stepSeconds(0.2);
    EXPECT_EQ(t.engine().scene().find("Shot"), nullptr);
    EXPECT_FALSE(t.hunt().gameover) << "a bonus kill asks for no completion and fails nothing";

    // The bonus mode spares the hunt an escape, but not a death caused by another animal.
    t.health("Bitten").diebyanimal("The wolf killed the rabbit");
    EXPECT_TRUE(t.hunt().gameover);
    EXPECT_EQ(t.reason(), "The wolf killed the rabbit");
}

// A death by a bite that left health above 0 keeps the body shootable; the shot that then brings
// health to 0 runs the ordinary death.
TEST(AnimalHealth, ABodyKilledByABiteCanStillBeShotDead) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("boar", "Boar", {0, 0, 0});
    t.load(scene);
    SceneObject& boar = t.find("Boar");
    animalHealth& health = t.health("Boar");

    // With 5 health left, the bite switches the controller off but sets no `dead` flag and leaves
    // the capsules on.
    health.health = 5;
    health.diebyanimal("killed");
    EXPECT_FALSE(controllerState(boar).enabled);
    EXPECT_FALSE(controllerState(boar).dead);
    EXPECT_TRUE(anyCapsuleOn(boar));

    // Health goes from 5 to -45, so check() takes the death branch, which sets `dead` and disables
    // the capsules although the controller was already off.
    shoot(health, 50, t.hunt());
    EXPECT_TRUE(controllerState(boar).dead);
    EXPECT_FALSE(anyCapsuleOn(boar));
}

}  // namespace
}  // namespace hunt::testing
