// The animal templates in content/prefabs: every part the behaviour, the rifle and the bullet
// camera look for, and every sentence in all seven languages.

#include "WildlifeTestSupport.h"
#include "state/languages.h"
#include "wildlife/animalHealth.h"
#include "wildlife/groundAnimal.h"
#include "wildlife/rabbitController.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// One parameter set of the suite. `species` is the template name and also the suffix of the test
// name, and `head` is the path of the head part from the template's root.
struct Part {
    std::string species;
    std::string head;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Part.
// Failures then print the species instead of raw bytes.
void PrintTo(const Part& c, std::ostream* os) { *os << c.species; }

class AnimalTemplateTest : public ::testing::TestWithParam<Part> {
protected:
    // A missing template throws, which GoogleTest reports as a failure of that one test, so
    // callers can use the reference without a null check.
    SceneObject& animal() {
        SceneObject* root = t.engine().engine().service<content::TemplateLibrary>().get(GetParam().species);
        if (!root) throw std::runtime_error("no template " + GetParam().species);
        return *root;
    }
    WildlifeTest t;
};

void expectSevenLanguages(const languages& s, const std::string& what) {
    for (const std::string* text :
         {&s.english, &s.japanese, &s.german, &s.french, &s.russian, &s.portuguese, &s.spanish})
        EXPECT_FALSE(text->empty()) << what << " lacks a language";
}

// A missing parameter has a negative index. The ASSERT leaves only this helper, so the caller
// still goes on to check its next parameter.
void expectParameter(const AnimatorController& c, const std::string& name, AnimParamType type) {
    const int i = c.parameterIndex(name);
    ASSERT_GE(i, 0) << c.name() << " has no parameter " << name;
    EXPECT_EQ(c.parameters()[size_t(i)].type, type) << name;
}

TEST_P(AnimalTemplateTest, CarriesThePartsItsBehaviourAndTheRifleNeed) {
    SceneObject& root = animal();
    const bool eagle = GetParam().species == "eagle";
    EXPECT_EQ(root.tag(), "animal");
    ASSERT_NE(root.getComponent<CapsuleCollider>(), nullptr) << "no body capsule";
    SceneObject* head = root.find(GetParam().head);
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->getComponent<CapsuleCollider>(), nullptr) << "no head capsule";

    auto* health = root.getComponent<animalHealth>();
    ASSERT_NE(health, nullptr);
    // Compares object identity: blood from a head hit must start at the very part named in the
    // test's parameters, not at another object of the same name.
    EXPECT_EQ(health->headbloodpoint.get(), head);
    ASSERT_NE(health->shadow.get(), nullptr);
    EXPECT_NE(health->shadow->getComponent<BlobShadow>(), nullptr);
    EXPECT_NE(health->deathsound, nullptr);
    EXPECT_NE(root.getComponent<AudioSource>(), nullptr);
    // Comparing two booleans checks both directions: a ground species without an agent fails, and
    // so does an eagle that has one.
    EXPECT_EQ(root.getComponent<NavMeshAgent>() != nullptr, !eagle);
    if (eagle) {
        ASSERT_NE(root.getComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(root.getComponent<Rigidbody>()->isKinematic());
    }
    // `present` is true only if the root carries a groundAnimal, a rabbitController or an
    // eagleController.
    EXPECT_TRUE(controllerState(root).present);
}

// The head collider sits on the head part, the part the bullet camera shrinks; the rifle tells a
// head hit from a body hit by that part's tag.
TEST_P(AnimalTemplateTest, ItsHeadPartIsTaggedForTheRifle) {
    SceneObject* head = animal().find(GetParam().head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->tag(), "animalhead");
}

TEST_P(AnimalTemplateTest, ItsAnimatorHasWhatTheControllerSetsAndPlays) {
    SceneObject& root = animal();
    auto* animator = root.getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller, nullptr);
    const AnimatorController& c = *animator->controller;
    expectParameter(c, "Death", AnimParamType::Trigger);
    const std::string& species = GetParam().species;
    // The rabbit's animator must have states with these names, whereas the other species are
    // checked for typed parameters.
    if (species == "rabbit") {
        for (const char* state : {"walk", "idle1", "run"}) EXPECT_GE(c.stateIndex(state), 0) << state;
    } else if (species == "eagle") {
        expectParameter(c, "gliding", AnimParamType::Bool);
        expectParameter(c, "fallen", AnimParamType::Trigger);
    } else {
        for (const char* b : {"walk", "running", "attack"}) expectParameter(c, b, AnimParamType::Bool);
        expectParameter(c, "idle", AnimParamType::Int);
        const int attack = c.stateIndex("attack");
        // Must come before the lookup below: an index of -1 cast to size_t would read far outside
        // the states.
        ASSERT_GE(attack, 0);
        bool bites = false;
        // One event that calls bite is enough; other events on the state don't matter.
        for (const AnimEvent& e : c.states()[size_t(attack)].events) bites |= e.method == "bite";
        EXPECT_TRUE(bites) << "the attack clip must call bite";
    }
}

TEST_P(AnimalTemplateTest, ItsSentencesAreInAllSevenLanguages) {
    SceneObject& root = animal();
    // The four larger ground species share groundAnimal and the rabbit has its own controller. A
    // template with neither component passes with nothing to check.
    if (auto* g = root.getComponent<groundAnimal>()) {
        expectSevenLanguages(g->runawaySentence, "escape sentence");
        expectSevenLanguages(g->killedSentence, "kill sentence");
        // `name` is a pointer to member, so `g->*v.name` reads that victim's sentence from this
        // animal, and `field` labels the failure.
        for (const GroundFamily::Victim& v : g->family().victims) expectSevenLanguages(g->*v.name, v.field);
        ASSERT_NE(g->spherecastpos.get(), nullptr);
        ASSERT_NE(g->bloodeff.get(), nullptr);
    } else if (auto* r = root.getComponent<rabbitController>()) {
        expectSevenLanguages(r->rabbitrunaway, "escape sentence");
    }
}

// Six species times four tests gives 24 runs, with names that end in the species, such as "/wolf".
// The rabbit and the eagle have no neck part, so their head path is one step shorter.
INSTANTIATE_TEST_SUITE_P(Species, AnimalTemplateTest,
                         ::testing::Values(Part{"wolf", "Body/Neck/Head"}, Part{"boar", "Body/Neck/Head"},
                                           Part{"fox", "Body/Neck/Head"}, Part{"stag", "Body/Neck/Head"},
                                           Part{"rabbit", "Body/Head"}, Part{"eagle", "Body/Head"}),
                         [](const auto& info) { return info.param.species; });

}  // namespace
}  // namespace hunt::testing
