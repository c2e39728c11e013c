// The animator's state machine: parameters, triggers, transitions, play(), and how time drives it.

#include "AnimTestSupport.h"

#include "platform/core/BoundCall.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// A small animal: idle, walk on a bool, a death from any state on a trigger.
const char* kAnimal = R"({
    "parameters": [{"name": "walk", "type": "bool"}, {"name": "idle", "type": "int", "default": 0},
                   {"name": "Death", "type": "trigger"}],
    "states": [{"name": "idle", "length": 1, "loop": true},
               {"name": "walk", "length": 1, "loop": true},
               {"name": "death", "length": 1}],
    "transitions": [{"from": "any", "to": "death", "conditions": [{"parameter": "Death"}]},
                    {"from": "idle", "to": "walk", "conditions": [{"parameter": "walk", "equals": true}]},
                    {"from": "walk", "to": "idle", "conditions": [{"parameter": "walk", "equals": false}]}]
})";

// Parameters only record what is wanted; a state changes when a frame is stepped, so each change
// here is followed by one step before the state is read. Death is declared from any state and is
// reached here out of walk, while the walk bool is still true.
TEST_F(AnimatorTest, ABoolWalksAndATriggerKillsFromAnyState) {
    Animator& a = make(kAnimal);
    EXPECT_EQ(a.currentState(), "idle");

    a.setBool("walk", true);
    engine.step();
    EXPECT_EQ(a.currentState(), "walk");
    EXPECT_TRUE(a.getBool("walk"));

    a.setBool("walk", false);
    engine.step();
    EXPECT_EQ(a.currentState(), "idle");

    a.setBool("walk", true);
    engine.step();
    a.setTrigger("Death");
    engine.step();
    EXPECT_EQ(a.currentState(), "death");
    // Taking the transition clears the trigger, with no reset by the caller.
    EXPECT_FALSE(a.isTriggerSet("Death"));
    // Death has no way out, whatever the parameters say.
    a.setBool("walk", false);
    // Death lasts one second and does not loop, so with the frame that entered it 91 frames make
    // about 1.52 lengths. The time in the clip is held at 1 while the plain normalized time runs
    // on past it.
    engine.step(90);
    EXPECT_EQ(a.currentState(), "death");
    EXPECT_FLOAT_EQ(a.normalizedTimeInClip(), 1.0f);
    EXPECT_GT(a.normalizedTime(), 1.0f);
}

// A trigger set early waits until some transition out of the current state asks for it, and is
// then spent. The walk through wait, a, b and c shows the three cases: nobody asks, two ask at
// once, and one asks after it is spent.
TEST_F(AnimatorTest, ATriggerIsConsumedByTheFirstTransitionThatWantsItOnly) {
    Animator& a = make(R"({
        "parameters": [{"name": "ready", "type": "bool"}, {"name": "go", "type": "trigger"}],
        "states": [{"name": "wait"}, {"name": "a"}, {"name": "b"}, {"name": "c"}],
        "transitions": [{"from": "wait", "to": "a", "conditions": [{"parameter": "ready", "equals": true}]},
                        {"from": "a", "to": "b", "conditions": [{"parameter": "go"}]},
                        {"from": "a", "to": "c", "conditions": [{"parameter": "go"}]},
                        {"from": "b", "to": "c", "conditions": [{"parameter": "go"}]}]
    })");
    // No transition out of "wait" wants the trigger: it stays set.
    a.setTrigger("go");
    engine.step(10);
    EXPECT_EQ(a.currentState(), "wait");
    EXPECT_TRUE(a.isTriggerSet("go"));

    // Both "ready" and "go" are now set, which would be enough for wait -> a -> b. Stepping single
    // frames shows that the second hop has to wait for the next update.
    a.setBool("ready", true);
    engine.step();  // wait -> a: one transition per update
    EXPECT_EQ(a.currentState(), "a");
    EXPECT_TRUE(a.isTriggerSet("go"));
    engine.step();  // a -> b, the first of the two that want it
    EXPECT_EQ(a.currentState(), "b");
    EXPECT_FALSE(a.isTriggerSet("go"));
    engine.step(10);  // b -> c would need the trigger again
    EXPECT_EQ(a.currentState(), "b");

    // Set and reset between two frames leave no trace, so b stays. The same set without the reset
    // then takes b -> c, which proves that the reset was what held it.
    a.setTrigger("go");
    a.resetTrigger("go");
    engine.step();
    EXPECT_EQ(a.currentState(), "b");
    a.setTrigger("go");
    engine.step();
    EXPECT_EQ(a.currentState(), "c");
}

// The transition from any state is declared last here, yet it wins over idle -> walk when both
// conditions hold in the same frame. Declaration order therefore does not decide between the two
// kinds.
TEST_F(AnimatorTest, AnAnyStateTransitionComesFirstAndDoesNotRestartItsOwnState) {
    Animator& a = make(R"({
        "parameters": [{"name": "stunned", "type": "bool"}, {"name": "walk", "type": "bool"}],
        "states": [{"name": "idle", "loop": true}, {"name": "walk", "loop": true},
                   {"name": "stun", "loop": true}],
        "transitions": [
            {"from": "idle", "to": "walk", "conditions": [{"parameter": "walk", "equals": true}]},
            {"from": "any", "to": "stun", "conditions": [{"parameter": "stunned", "equals": true}]}]
    })");
    a.setBool("walk", true);
    a.setBool("stunned", true);
    engine.step();
    EXPECT_EQ(a.currentState(), "stun");
    // "stunned" stays true all this time, so the condition for entering stun holds in each of
    // these frames.
    engine.step(30);
    EXPECT_EQ(a.currentState(), "stun");
    // The entering frame also advances the clip, giving 1 + 30 = 31 frames. Had the transition
    // re-entered its own state, the time would have gone back to the beginning and stayed near
    // 1/60.
    EXPECT_NEAR(a.normalizedTime(), 31.0 / 60.0, 1e-4);
}

// One row of the table below. The test is the JSON key of the condition, and both numbers are
// floats even for int parameters, where they are cast before use; int rows must hold whole
// numbers.
struct ConditionCase {
    const char* type;
    const char* test;
    float threshold;
    float value;
    bool fires;
};

// Joins the animator fixture with a parameter source, so that a table row can use make(), the
// engine and the log helper.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, ComparesTheParameterWithTheCondition) {
    const ConditionCase& c = GetParam();
    const std::string isInt = std::string(c.type) == "int" ? "true" : "false";
    // An int threshold has to be written as "2"; std::to_string on the float would give
    // "2.000000", which JSON reads as a floating-point number.
    const std::string threshold =
        isInt == "true" ? std::to_string(int(c.threshold)) : std::to_string(c.threshold);
    // The row {"int", "greater", 2, 3} becomes the condition {"parameter": "p", "greater": 2}. The
    // first state listed is the one the animator starts in, so "from" is current until the
    // condition holds.
    Animator& a = make(std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type + R"("}],
        "states": [{"name": "from"}, {"name": "to"}],
        "transitions": [{"from": "from", "to": "to", "conditions": [{"parameter": "p", ")" +
                       c.test + R"(": )" + threshold + "}]}]}");
    // The setter has to match the declared type. A mismatched one can log a line and leave the
    // value alone, and the empty log checked at the end would then fail.
    if (isInt == "true")
        a.setInteger("p", int(c.value));
    else
        a.setFloat("p", c.value);
    engine.step();
    EXPECT_EQ(a.currentState(), c.fires ? "to" : "from");
    EXPECT_TRUE(animLog().empty());
}

// Each ordering test has a row with both sides equal, 2 against 2 or 0.5 against 0.5, which must
// not fire: greater and less are strict. The float rows use 0.25, 0.5 and 0.75, which binary
// floats hold exactly, so the equality rows do not hang on rounding.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorConditionTest,
                         ::testing::Values(ConditionCase{"int", "equals", 1, 1, true},
                                           ConditionCase{"int", "equals", 1, 0, false},
                                           ConditionCase{"int", "notEquals", 1, 0, true},
                                           ConditionCase{"int", "notEquals", 1, 1, false},
                                           ConditionCase{"int", "greater", 2, 3, true},
                                           ConditionCase{"int", "greater", 2, 2, false},
                                           ConditionCase{"int", "less", 2, 1, true},
                                           ConditionCase{"int", "less", 2, 2, false},
                                           ConditionCase{"float", "greater", 0.5f, 0.75f, true},
                                           ConditionCase{"float", "greater", 0.5f, 0.5f, false},
                                           ConditionCase{"float", "less", 0.5f, 0.25f, true},
                                           ConditionCase{"float", "less", 0.5f, 0.5f, false},
                                           ConditionCase{"float", "equals", 0.5f, 0.5f, true},
                                           ConditionCase{"float", "notEquals", 0.5f, 0.5f, false}));

TEST_F(AnimatorTest, AnExitTimeHoldsATransitionBackUntilTheStateHasPlayedThatFar) {
    // The quadruped's second idle: chosen by "idle" = 1, but only at the end of an idle loop.
    Animator& a = make(R"({
        "parameters": [{"name": "idle", "type": "int"}],
        "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "idle2", "length": 0.5}],
        "transitions": [{"from": "idle", "to": "idle2", "exitTime": 1,
                         "conditions": [{"parameter": "idle", "equals": 1}]},
                        {"from": "idle2", "to": "idle", "exitTime": 1}]
    })");
    a.setInteger("idle", 1);
    // 59 frames are 0.983 of the one-second clip, so the condition has been true from the start
    // and only the exit time holds it back. Two more frames carry it past 1; checking on both
    // sides of frame 60 avoids relying on how sixtieths add up.
    engine.step(59);
    EXPECT_EQ(a.currentState(), "idle");
    engine.step(2);
    EXPECT_EQ(a.currentState(), "idle2");
    a.setInteger("idle", 0);
    // The way back has no condition, only the exit time, which counts clip lengths and not
    // seconds: idle2 lasts 0.5 s, so 31 frames are enough, where a full second would take 60.
    engine.step(31);
    EXPECT_EQ(a.currentState(), "idle");
}

TEST_F(AnimatorTest, PlayRestartsAStateFromItsBeginning) {
    Animator& a = make(kAnimal);
    a.setBool("walk", true);
    engine.step(31);
    ASSERT_EQ(a.currentState(), "walk");
    EXPECT_NEAR(a.normalizedTime(), 31.0 / 60.0, 1e-4);

    // Unlike a parameter, play() acts at once: the time is 0 before a frame has run, even though
    // walk was already the current state.
    a.play("walk");
    EXPECT_EQ(a.normalizedTime(), 0.0f);
    engine.step();
    EXPECT_NEAR(a.normalizedTime(), 1.0 / 60.0, 1e-4);

    // A state played by name is left by its own transitions as usual.
    a.play("idle");
    // The walk bool is still true from above, so one frame is enough for idle -> walk to take
    // over.
    engine.step();
    EXPECT_EQ(a.currentState(), "walk");

    // An unknown name leaves the current state playing, and the repeated call adds no second line.
    a.play("sleep");
    a.play("sleep");
    EXPECT_EQ(a.currentState(), "walk");
    EXPECT_EQ(animLog(), std::vector<std::string>{"Beast: controller 'test' has no state 'sleep'"});
}

TEST_F(AnimatorTest, AParameterTheControllerLacksLogsOnceAndChangesNothing) {
    Animator& a = make(kAnimal);
    // A second animal on the same controller: still one line.
    SceneObject& other = engine.scene().createObject("Other");
    Animator& b = other.addComponent<Animator>();
    // Both animators now point at the same controller, which is what the warning is counted by. It
    // names only the object that met the problem first, so "Other" does not appear in the log.
    b.controller = a.controller;

    for (int i = 0; i < 3; ++i) {
        a.setBool("running", true);
        b.setBool("running", true);
        engine.step();
    }
    // Reading an unknown bool gives false and, like hasParameter(), adds no line: the log still
    // holds the one from the six failed sets.
    EXPECT_FALSE(a.getBool("running"));
    EXPECT_FALSE(a.hasParameter("running"));
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_EQ(animLog(), std::vector<std::string>{"Beast: controller 'test' has no parameter 'running'"});

    // Of the wrong type: the same, once.
    a.setInteger("walk", 1);
    a.setInteger("walk", 1);
    // A third wrong use, now as a trigger, is silent too. The warning is given once for the
    // parameter, not once for each wrong type, so the line goes on saying "not int".
    a.setTrigger("walk");
    engine.step();
    EXPECT_FALSE(a.getBool("walk"));
    EXPECT_EQ(a.currentState(), "idle");
    // The size is asserted because the next line indexes the second entry.
    ASSERT_EQ(animLog().size(), 2u);
    EXPECT_EQ(animLog()[1], "Beast: parameter 'walk' of controller 'test' is of type bool, not int");
}

TEST_F(AnimatorTest, ListsItsParametersInDeclaredOrder) {
    Animator& a = make(kAnimal);
    std::vector<std::pair<std::string, AnimParamType>> got;
    for (const auto& p : a.parameters()) got.emplace_back(p.name, p.type);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, AnimParamType>>{{"walk", AnimParamType::Bool},
                                                                       {"idle", AnimParamType::Int},
                                                                       {"Death", AnimParamType::Trigger}}));
    EXPECT_TRUE(a.hasParameter("Death"));

    // Without a controller the queries answer with empty values. The first call logs that it is
    // missing, and the play() after it adds nothing.
    Animator& bare = engine.scene().createObject("Bare").addComponent<Animator>();
    EXPECT_TRUE(bare.parameters().empty());
    EXPECT_EQ(bare.currentState(), "");
    bare.setBool("walk", true);
    bare.play("walk");
    EXPECT_EQ(animLog(), std::vector<std::string>{"Bare: has no controller; parameter 'walk' is not there"});
}

TEST_F(AnimatorTest, ContentAndTheRunnerReachItByMethodName) {
    Animator& a = make(kAnimal);
    SceneObject& beast = a.object();
    // Calls by text, the way content does it. The name of the method goes into the failure message
    // because the lambda's line is the same for all the calls.
    auto call = [&](const char* method, const char* arg) {
        EXPECT_EQ(callOnObject(beast, method, CallArg(std::string(arg))), 1) << method;
    };
    call("setBoolTrue", "walk");
    EXPECT_TRUE(a.getBool("walk"));
    call("setBoolFalse", "walk");
    EXPECT_FALSE(a.getBool("walk"));
    // The text is read by the type of the parameter: name=value for a bool or an int, and a bare
    // name for a trigger.
    call("setParameter", "walk=true");
    call("setParameter", "idle=1");
    EXPECT_TRUE(a.getBool("walk"));
    EXPECT_EQ(a.getInteger("idle"), 1);
    // Text that is not a number is logged and the old value, 1, is kept; it does not fall back to
    // 0.
    call("setParameter", "idle=lots");
    EXPECT_EQ(a.getInteger("idle"), 1);
    call("setParameter", "Death");
    EXPECT_TRUE(a.isTriggerSet("Death"));
    call("resetTrigger", "Death");
    EXPECT_FALSE(a.isTriggerSet("Death"));
    // play() switches the state but leaves the pending trigger alone, so the next frame goes from
    // walk to death. That is the state logState reports below.
    call("setTrigger", "Death");
    call("play", "walk");
    EXPECT_EQ(a.currentState(), "walk");
    EXPECT_EQ(animLog(),
              std::vector<std::string>{"Beast: setParameter 'idle=lots': expected a whole number"});

    engine.step();
    EXPECT_EQ(callOnObject(beast, "logState", CallArg{}), 1);
    // The entry is taken from the back of the shared log, so nothing else may be logged between
    // the call and this line.
    const LogEvent& e = EventLog::instance().entries().back();
    EXPECT_EQ(e.kind, "animator");
    EXPECT_EQ(e.data["object"], "Beast");
    EXPECT_EQ(e.data["state"], "death");
    EXPECT_EQ(e.data["parameters"]["idle"], 1);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesItAndSpeedScalesIt) {
    Animator& a = make(kAnimal);
    engine.step(6);
    const float before = a.normalizedTime();

    // With no game time passing, the trigger is neither acted on nor lost: it stays set through 30
    // frames and is taken in the first one after time runs again.
    engine.time().setTimeScale(0.0f);
    a.setTrigger("Death");
    engine.step(30);
    EXPECT_EQ(a.normalizedTime(), before);
    EXPECT_EQ(a.currentState(), "idle");  // the transition waits too

    engine.time().setTimeScale(1.0f);
    engine.step();
    EXPECT_EQ(a.currentState(), "death");

    // Playing death again puts its time back to 0, so the sums start clean: 15 frames at double
    // speed give 15 / 60 * 2 = 0.5, and 15 more at half speed add 0.125. A change of speed affects
    // only the time still to come.
    a.play("death");
    a.speed = 2.0f;
    engine.step(15);
    EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-4);
    a.speed = 0.5f;
    engine.step(15);
    EXPECT_NEAR(a.normalizedTime(), 0.625, 1e-4);
}

TEST_F(AnimatorTest, AnUnscaledAnimatorPlaysWhileTheGameIsFrozen) {
    Animator& a = make(kAnimal);
    a.unscaledTime = true;
    // Game time stands still, yet 30 frames of real time move the clip by 0.5.
    engine.time().setTimeScale(0.0f);
    engine.step(30);
    EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-4);
}

TEST_F(AnimatorTest, HidingTheObjectResetsItUnlessToldToKeepItsState) {
    for (bool keep : {false, true}) {
        Animator& a = make(kAnimal);
        a.keepStateOnDisable = keep;
        a.setBool("walk", true);
        engine.step(10);
        ASSERT_EQ(a.currentState(), "walk");

        a.object().setActive(false);
        engine.step(10);
        // The state is read with no frame in between, so the reset must already be done when the
        // object is shown again. It covers the parameters as well: otherwise the walk bool would
        // bring walk back a frame later.
        a.object().setActive(true);
        EXPECT_EQ(a.currentState(), keep ? "walk" : "idle") << keep;
        EXPECT_EQ(a.getBool("walk"), keep) << keep;
        // Takes the first round's animal out of the scene and runs a frame, so that the second
        // round starts without it.
        engine.scene().remove(a.object());
        engine.step();
    }
}

}  // namespace
}  // namespace hunt::testing
