// Clip events: a method called by name on the object's components at a point of a state's clip
// (the attack calling `bite`, the reload calling `playsound(clip)`), once per crossing.

#include "AnimTestSupport.h"

#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// One-second clips. "attack" bites halfway through every loop; "reload" plays once.
const char* kRifleAndJaws = R"({
    "parameters": [{"name": "attack", "type": "bool"}, {"name": "reload", "type": "bool"}],
    "states": [
        {"name": "idle", "loop": true},
        {"name": "attack", "loop": true, "events": [{"time": 0.5, "method": "bite"}]},
        {"name": "reload", "events": [{"time": 0.25, "method": "playsound", "arg": {"testsound": "beep"}},
                                      {"time": 0.5, "method": "hit", "arg": 3},
                                      {"time": 1, "method": "hit", "arg": 4}]}
    ],
    "transitions": [
        {"from": "any", "to": "attack", "conditions": [{"parameter": "attack", "equals": true}]},
        {"from": "attack", "to": "idle", "conditions": [{"parameter": "attack", "equals": false}]},
        {"from": "any", "to": "reload", "conditions": [{"parameter": "reload", "equals": true}]}
    ]
})";

TEST_F(AnimatorTest, AnEventFiresOnceEachTimePlaybackCrossesItsTimeOnEveryReceiver) {
    Animator& a = make(kRifleAndJaws);
    EventProbe& second = a.object().addComponent<EventProbe>();
    a.setBool("attack", true);
    engine.step(29);  // attack entered in the first of them
    EXPECT_EQ(probe->bites, 0);
    engine.step(2);
    EXPECT_EQ(probe->bites, 1);
    EXPECT_EQ(second.bites, 1);
    engine.step(58);  // 1.48 clip lengths
    EXPECT_EQ(probe->bites, 1);
    engine.step(2);  // the next loop
    EXPECT_EQ(probe->bites, 2);
    EXPECT_EQ(second.bites, 2);
    EXPECT_TRUE(animLog().empty());
}

TEST_F(AnimatorTest, AFrameThatJumpsPastSeveralCrossingsFiresEachOfThem) {
    Animator& a = make(kRifleAndJaws);
    a.speed = 120.0f;  // two clip lengths a frame
    a.setBool("attack", true);
    engine.step();
    EXPECT_EQ(probe->bites, 2);  // at 0.5 and 1.5
    engine.step();
    EXPECT_EQ(probe->bites, 4);  // 2.5 and 3.5
}

TEST_F(AnimatorTest, EventsPassTheirArgumentsAndAssetsAndAClipThatEndsFiresItsLastEventOnce) {
    Animator& a = make(kRifleAndJaws);
    a.setBool("reload", true);
    engine.step(16);
    EXPECT_EQ(probe->sounds, std::vector<std::string>{"beep"});
    EXPECT_TRUE(probe->hits.empty());
    engine.step(15);
    EXPECT_EQ(probe->hits, std::vector<int>{3});
    engine.step(30);  // past the end of the clip: the event at 1 fires
    EXPECT_EQ(probe->hits, (std::vector<int>{3, 4}));
    engine.step(120);
    EXPECT_EQ(probe->hits, (std::vector<int>{3, 4}));
    EXPECT_EQ(probe->sounds.size(), 1u);
    EXPECT_EQ(a.currentState(), "reload");
}

TEST_F(AnimatorTest, EventsOfAStateLeftBeforeTheirTimeDoNotFire) {
    Animator& a = make(kRifleAndJaws);
    a.setBool("attack", true);
    engine.step(20);
    a.setBool("attack", false);
    engine.step(60);
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_EQ(probe->bites, 0);
}

TEST_F(AnimatorTest, AMethodThatLeavesTheStateStopsTheRestOfItsEventsInThatFrame) {
    Animator& a = make(R"({"states": [{"name": "combo", "events": [{"time": 0.2, "method": "bite"},
        {"time": 0.4, "method": "hit", "arg": 1}]}, {"name": "rest"}]})");
    a.speed = 45.0f;  // 0.75 clip lengths a frame: both events fall in the first
    probe->onBite = [&a] { a.play("rest"); };
    engine.step();
    EXPECT_EQ(probe->bites, 1);
    EXPECT_TRUE(probe->hits.empty());
    EXPECT_EQ(a.currentState(), "rest");
}

TEST_F(AnimatorTest, AnEventNobodyReceivesIsLoggedOnce) {
    Animator& a =
        make(R"({"states": [{"name": "howl", "loop": true, "events": [{"time": 0.5, "method": "roar"},
        {"time": 0.6, "method": "playsound", "arg": {"testsound": "nothing"}}]}]})");
    engine.step(150);
    EXPECT_EQ(a.currentState(), "howl");
    const std::vector<std::string> log = animLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Beast: no component has a method 'roar' taking this argument, called by state 'howl'");
    EXPECT_NE(log[1].find("unknown testsound 'nothing'"), std::string::npos) << log[1];
    EXPECT_TRUE(probe->sounds.empty());
}

}  // namespace
}  // namespace hunt::testing
