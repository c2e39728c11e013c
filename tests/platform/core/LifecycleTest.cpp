// The lifecycle rules components rely on, step by step with explicit frames.

#include "Probe.h"
#include "TestEngine.h"

#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

using Journal = std::vector<std::string>;

// The probes write "label.event" entries to one journal shared by the tests, so it is emptied
// before each of them. The engine is a member and therefore new for every test.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { probeJournal().clear(); }
    TestEngine t;
};

TEST_F(Lifecycle, AllAwakesOfALoadingSceneRunBeforeAnyStart) {
    t.loadSceneJson(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
        {"name": "B", "components": [{"type": "Probe", "label": "b"}],
         "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]}
    ]})");
    t.step();
    // Awake and enable come as a pair for each component, parents before children, while the
    // starts wait until the whole scene has been through both.
    EXPECT_EQ(probeJournal(), (Journal{"a.awake", "a.enable", "b.awake", "b.enable", "c.awake", "c.enable",
                                       "a.start", "b.start", "c.start"}));
}

// One lifecycle rule as a table row: what is done to the probe, the whole journal expected, and
// whether updates and the routine still advance in the three frames that follow. The name matters
// too: a row whose name begins with "created hidden" loads its object inactive.
struct LifecycleCase {
    const char* name;
    // Acts on the probe's object after the scene has run one frame; returns frames to run after.
    std::function<void(Scene&, SceneObject&, Probe&)> act;
    Journal expected;  // journal entries after the load and the act
    bool updatesAfter;
    bool routineRunsAfter;
};

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, FollowsTheRules) {
    probeJournal().clear();
    const LifecycleCase& c = GetParam();
    TestEngine t;
    // `rfind` with position 0 tests for a prefix, so renaming a row can change how its scene is
    // loaded.
    bool hidden = std::string(c.name).rfind("created hidden", 0) == 0;
    t.loadSceneJson(std::string(R"({"objects": [{"name": "P", "active": )") + (hidden ? "false" : "true") +
                    R"(, "components": [{"type": "Probe", "label": "p"}]}]})");
    // Lets an active probe reach its start before the act, so a later hide or removal meets a
    // running component.
    t.step();
    SceneObject& o = t.find("P");
    Probe& p = *o.getComponent<Probe>();
    // A probe created hidden is given no routine, which is why the row that shows it later expects
    // updates but no routine steps.
    if (!hidden) p.startRoutine(p.ticking());
    c.act(t.scene(), o, p);
    // The row that removes the object destroys the probe during the steps below, after which `p`
    // must not be touched. The `Ref` turns false instead, and the counters are read beforehand.
    Ref<Probe> ref = &p;
    int updates = p.updates;
    int steps = p.routineSteps;
    t.step(3);
    EXPECT_EQ(probeJournal(), c.expected);
    // The null test comes first, so a destroyed probe counts as no longer updating and is not
    // read.
    EXPECT_EQ(ref && ref->updates > updates, c.updatesAfter);
    EXPECT_EQ(ref && ref->routineSteps > steps, c.routineRunsAfter);
}

// Hiding the object and switching off the component leave the same journal and both stop updates,
// but only hiding ends the routine. Showing the object again adds an enable without a second awake
// or start.
INSTANTIATE_TEST_SUITE_P(
    Rules, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"created active",
                      [](Scene&, SceneObject&, Probe&) {},
                      {"p.awake", "p.enable", "p.start"},
                      true,
                      true},
        LifecycleCase{"created hidden stays asleep", [](Scene&, SceneObject&, Probe&) {}, {}, false, false},
        LifecycleCase{"created hidden, shown later",
                      [](Scene&, SceneObject& o, Probe&) { o.setActive(true); },
                      {"p.awake", "p.enable", "p.start"},
                      true,
                      false},
        LifecycleCase{"hidden mid-routine",
                      [](Scene&, SceneObject& o, Probe&) { o.setActive(false); },
                      {"p.awake", "p.enable", "p.start", "p.disable"},
                      false,
                      false},
        LifecycleCase{"hidden and shown again: the routine stays stopped",
                      [](Scene&, SceneObject& o, Probe&) {
                          // No frame passes between the two calls, yet both the disable and the
                          // enable are expected: they must not cancel out.
                          o.setActive(false);
                          o.setActive(true);
                      },
                      {"p.awake", "p.enable", "p.start", "p.disable", "p.enable"},
                      true,
                      false},
        LifecycleCase{"removed",
                      [](Scene& s, SceneObject& o, Probe&) { s.remove(o); },
                      {"p.awake", "p.enable", "p.start", "p.disable", "p.destroy"},
                      false,
                      false},
        LifecycleCase{"switched off: steps stop, routines go on",
                      [](Scene&, SceneObject&, Probe& p) { p.setEnabled(false); },
                      {"p.awake", "p.enable", "p.start", "p.disable"},
                      false,
                      true}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) {
        // GoogleTest doesn't accept spaces or punctuation in test names, so each becomes an
        // underscore: "created hidden, shown later" turns into "created_hidden__shown_later".
        // Names must still differ after that. The cast matters because `isalnum` is undefined for
        // negative values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Lifecycle, AComponentSwitchedOffAtLoadStartsWhenSwitchedOn) {
    t.loadSceneJson(
        R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p", "enabled": false}]}]})");
    t.step(2);
    // A disabled component on a shown object does wake, unlike one on a hidden object, whose
    // journal stays empty.
    EXPECT_EQ(probeJournal(), (Journal{"p.awake"}));
    t.get<Probe>("P").setEnabled(true);
    t.step();
    EXPECT_EQ(probeJournal(), (Journal{"p.awake", "p.enable", "p.start"}));
    // Start and the first update fall in the same frame.
    EXPECT_EQ(t.get<Probe>("P").updates, 1);
}

TEST_F(Lifecycle, HidingAParentStopsItsChildren) {
    t.loadSceneJson(R"({"objects": [{"name": "P", "children": [
        {"name": "C", "components": [{"type": "Probe", "label": "c"}]}]}]})");
    t.step();
    Probe& c = t.get<Probe>("P/C");
    t.find("P").setActive(false);
    // Taken after hiding, so only updates made while the parent is hidden would show.
    int before = c.updates;
    t.step(2);
    EXPECT_EQ(c.updates, before);
    EXPECT_FALSE(t.find("P/C").activeInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent.
    EXPECT_TRUE(t.find("P/C").activeSelf());
}

TEST_F(Lifecycle, ObjectsSpawnedDuringAFrameActFromTheNextFrame) {
    Scene& s = t.emptyScene();
    SceneObject& o = s.createObject("Spawned");
    Probe& p = o.addComponent<Probe>();
    // No step has run yet, so `addComponent` itself triggers awake and enable; start and the first
    // update wait for the next frame.
    EXPECT_EQ(probeJournal(), (Journal{"probe.awake", "probe.enable"}));  // wakes at once
    EXPECT_EQ(p.updates, 0);
    t.step();
    EXPECT_EQ(probeJournal(), (Journal{"probe.awake", "probe.enable", "probe.start"}));
    EXPECT_EQ(p.updates, 1);
}

TEST_F(Lifecycle, RemovalWaitsForTheEndOfTheFrameOrItsScaledDelay) {
    Scene& s = t.emptyScene();
    Ref<SceneObject> now = &s.createObject("Now");
    Ref<SceneObject> later = &s.createObject("Later");
    s.remove(*now);
    s.remove(*later, 1.0f);
    EXPECT_TRUE(now);  // still there until the frame ends
    t.step();
    EXPECT_FALSE(now);
    EXPECT_TRUE(later);
    // Two seconds pass at scale 0, twice the removal delay, and must not count towards it.
    t.time().setTimeScale(0.0f);
    t.stepSeconds(2.0);
    EXPECT_TRUE(later) << "a removal delay counts scaled time";
    t.time().setTimeScale(1.0f);
    t.stepSeconds(1.0);
    EXPECT_FALSE(later);
}

TEST_F(Lifecycle, SpawnedCopiesGetFreshStateAndTheirOwnParts) {
    Scene& s = t.emptyScene();
    SceneObject& original = s.createObject("Original");
    original.setActive(false);
    SceneObject& child = s.createObject("Child", &original);
    Probe& p = original.addComponent<Probe>();
    p.label = "orig";
    // Set to 7 so that the check for 0 on the copy can tell a fresh counter from a copied one; the
    // label, set just above, is expected to carry over.
    p.updates = 7;  // runtime state: not copied
    child.addComponent<Probe>().label = "child";
    original.transform().setLocalPosition({1, 2, 3});

    // The position given here replaces the original's (1, 2, 3), so the copy's x is 5, neither 1
    // nor 6.
    SceneObject& copy = s.instantiate(original, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Original");
    EXPECT_EQ(copy.getComponent<Probe>()->label, "orig");
    EXPECT_EQ(copy.getComponent<Probe>()->updates, 0);
    ASSERT_NE(copy.find("Child"), nullptr);
    // The copy needs a child of its own; sharing the original's would tie the two objects
    // together.
    EXPECT_NE(copy.find("Child"), &child);
    EXPECT_FLOAT_EQ(copy.transform().position().x, 5.0f);
    EXPECT_FALSE(copy.activeSelf()) << "a hidden original makes a hidden copy";
}

TEST_F(Lifecycle, LookupsFollowHierarchyOrder) {
    t.loadSceneJson(R"({"objects": [
        {"name": "Root", "tag": "Player", "children": [
            {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]},
            {"name": "First", "children": [{"name": "Deep", "components": [{"type": "Probe", "label": "deep"}]}]},
            {"name": "Second", "components": [{"type": "Probe", "label": "second"}]}
        ]},
        {"name": "Other", "tag": "Player"}
    ]})");
    SceneObject& root = t.find("Root");
    // "Hidden" comes first among the children but is skipped unless inactive objects are asked
    // for. The search goes down into "First" before moving on to "Second", so "deep" is found
    // ahead of "second".
    EXPECT_EQ(root.getComponentInChildren<Probe>()->label, "deep");
    EXPECT_EQ(root.getComponentInChildren<Probe>(true)->label, "hidden");
    // The upward search begins at the object itself: the probe found sits on "Deep", not on a
    // parent.
    EXPECT_EQ(t.find("Root/First/Deep").getComponentInParent<Probe>()->label, "deep");
    EXPECT_EQ(t.scene().findWithTag("Player"), &root);
    EXPECT_EQ(t.scene().findAllWithTag("Player").size(), 2u);
    EXPECT_EQ(t.scene().findObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(t.scene().findObjectsOfType<Probe>(true).size(), 3u);
    // `find` takes a path relative to the object it is called on, while `path()` starts from the
    // root object.
    EXPECT_EQ(root.find("First/Deep")->path(), "Root/First/Deep");
}

}  // namespace
}  // namespace hunt::testing
