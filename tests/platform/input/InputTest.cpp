// Input as the game reads it: keys and buttons that went down or up for exactly one frame, the
// named axes, touches with their phases, and the queue's rule for several changes in one frame.

#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hunt::testing {
namespace {

// Posts raw events to an Input service inside a test engine and checks what the game-side reads
// give, frame by frame. Events wait in a queue until engine.step() runs a frame, so a test posts,
// steps and then reads. A frame takes queued events in order but holds back a second press or
// release of the same key, button or finger, which is why some tests step twice before the last
// change shows. The fixture builds its own engine, service and empty scene for each test, so held
// keys do not carry over.
class InputTest : public ::testing::Test {
protected:
    // The config is a parameter so that a derived fixture can run the same service with other
    // settings. The default one gives the sensitivity of 0.1 and the axis speed of 3 that the
    // tests below count on.
    explicit InputTest(InputConfig config = {}) {
        engine.engine().emplaceService<Input>(config);
        engine.emptyScene();
    }
    Input& input() { return engine.engine().service<Input>(); }

    TestEngine engine;
};

TEST_F(InputTest, AKeyReadsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    input().keyDown("W");  // names are compared without case
    engine.step();
    EXPECT_TRUE(input().getKeyDown("w"));
    EXPECT_TRUE(input().getKey("w"));
    EXPECT_FALSE(input().getKeyUp("w"));

    engine.step(3);
    EXPECT_FALSE(input().getKeyDown("w"));
    EXPECT_TRUE(input().getKey("w"));

    input().keyUp("w");
    engine.step();
    EXPECT_TRUE(input().getKeyUp("w"));
    EXPECT_FALSE(input().getKey("w"));
    engine.step();
    EXPECT_FALSE(input().getKeyUp("w"));
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesIsSeenOverTwoFrames) {
    // Both changes are queued before a single frame runs. Applied together they would cancel out
    // and the game would miss the tap, so the press belongs to the first frame and the release to
    // the second.
    input().keyDown("space");
    input().keyUp("space");
    input().keyDown("escape");  // another key is not held back by the first
    engine.step();
    EXPECT_TRUE(input().getKeyDown("space"));
    EXPECT_TRUE(input().getKey("space"));
    // No button event was posted: "Jump" follows the space key, as backKeyDown() follows escape.
    EXPECT_TRUE(input().getButtonDown("Jump"));
    EXPECT_TRUE(input().backKeyDown());

    engine.step();
    EXPECT_FALSE(input().getKeyDown("space"));
    EXPECT_TRUE(input().getKeyUp("space"));
    EXPECT_TRUE(input().getButtonUp("Jump"));
    EXPECT_FALSE(input().getKey("space"));
    // An event left in the queue would show up as a change in some later frame.
    EXPECT_EQ(input().pendingEvents(), 0u);
}

TEST_F(InputTest, MouseButtonsDriveFire1AndFire2ForOneFrame) {
    input().mouseButton(0, true);
    input().mouseButton(1, true);
    engine.step();
    EXPECT_TRUE(input().getButtonDown("Fire1"));
    EXPECT_TRUE(input().getButtonDown("Fire2"));
    EXPECT_TRUE(input().getMouseButton(0));
    engine.step();
    EXPECT_FALSE(input().getButtonDown("Fire1"));
    EXPECT_TRUE(input().getButton("Fire1"));
    // Only button 0 is let go, so Fire2 must stay held: the buttons keep separate states.
    input().mouseButton(0, false);
    engine.step();
    EXPECT_TRUE(input().getButtonUp("Fire1"));
    EXPECT_FALSE(input().getButton("Fire1"));
    EXPECT_TRUE(input().getButton("Fire2"));
}

TEST_F(InputTest, UnknownNamesReadIdleAndAreLoggedOnce) {
    // The log is one shared instance, so entries from before are cleared to keep them out of the
    // count.
    EventLog::instance().setEcho(false);
    EventLog::instance().clear();
    EXPECT_FALSE(input().getButton("Fire9"));
    EXPECT_FALSE(input().getButtonDown("Fire9"));
    EXPECT_EQ(input().getAxis("Mouse Z"), 0.0f);
    // Three reads but two unknown names: "Fire9" is asked for twice and gives one line, "Mouse Z"
    // gives the other.
    int lines = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data.dump().find("INPUT") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 2);
    EventLog::instance().setEcho(true);
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementTimesSensitivity) {
    // The sum is scaled by the default sensitivity: (30 + 10) * 0.1 = 4 across and -20 * 0.1 = -2
    // along the other axis.
    input().mouseMove(30.0f, -20.0f);
    input().mouseMove(10.0f, 0.0f);  // movements of one frame add up
    engine.step();
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(input().getAxisRaw("Mouse X"), 4.0f);
    // A frame without movement reads 0, as the sum starts again each frame.
    engine.step();
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f);

    input().setMouseSensitivity(0.5f);
    input().mouseMove(-8.0f, 6.0f);
    engine.step();
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), -4.0f);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), 3.0f);
}

TEST_F(InputTest, KeyboardAxesReadTheirKeysRaw) {
    struct Case {
        std::vector<std::string> keys;
        float horizontal;
        float vertical;
    };
    // Opposite keys cancel to 0, and two keys for the same direction still give 1, not 2.
    const Case cases[] = {
        {{}, 0, 0},        {{"d"}, 1, 0},      {{"a"}, -1, 0},     {{"right"}, 1, 0},
        {{"left"}, -1, 0}, {{"a", "d"}, 0, 0}, {{"w"}, 0, 1},      {{"s"}, 0, -1},
        {{"up"}, 0, 1},    {{"down"}, 0, -1},  {{"w", "d"}, 1, 1}, {{"d", "right"}, 1, 0},
    };
    for (const Case& c : cases) {
        for (const std::string& k : c.keys) input().keyDown(k);
        engine.step();
        std::string label;
        for (const std::string& k : c.keys) label += k + " ";
        EXPECT_EQ(input().getAxisRaw("Horizontal"), c.horizontal) << label;
        EXPECT_EQ(input().getAxisRaw("Vertical"), c.vertical) << label;
        // The cases share one Input, so the keys are released and a frame is run before the next
        // case begins.
        for (const std::string& k : c.keys) input().keyUp(k);
        engine.step();
    }
}

TEST_F(InputTest, KeyboardAxesEaseTowardsTheKeysAndSnapBackOnReversal) {
    input().keyDown("d");
    engine.step();
    // 3 units a second at 60 frames a second.
    EXPECT_NEAR(input().getAxis("Horizontal"), 0.05f, 1e-5f);
    // These make 20 frames in all, and 20 * 0.05 reaches 1. The five frames after them must not
    // push the value beyond it.
    engine.step(19);
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 1.0f);
    engine.step(5);
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 1.0f);

    // The value goes back to 0 before easing the other way, so one frame gives -0.05. Easing down
    // from 1 would still read 0.95.
    input().keyUp("d");
    input().keyDown("left");
    engine.step();
    EXPECT_NEAR(input().getAxis("Horizontal"), -0.05f, 1e-5f);
    EXPECT_EQ(input().getAxisRaw("Horizontal"), -1.0f);

    input().keyUp("left");
    // Easing back has to stop on exactly 0 and not swing past it, as the comparison has no
    // tolerance.
    engine.step(30);
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f);
}

// With the second setting at zero there is no easing: a held key reads 1 in its first frame
// instead of 0.05.
class RawAxesTest : public InputTest {
protected:
    RawAxesTest() : InputTest(InputConfig{0.1f, 0.0f}) {}
};

TEST_F(RawAxesTest, WithoutAnAxisSpeedTheAxesAreRaw) {
    input().keyDown("w");
    engine.step();
    EXPECT_EQ(input().getAxis("Vertical"), 1.0f);
}

TEST_F(InputTest, ATouchBeginsMovesStandsStillEndsAndGoes) {
    input().touch(3, TouchPhase::Began, 100, 200);
    engine.step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Began);
    // getTouch() takes a place in the list, not a finger id: finger 3 is at index 0.
    EXPECT_EQ(input().getTouch(0).fingerId, 3);

    // Moves of one finger merge within a frame, and the delta runs from the last frame's position:
    // (130 - 100, 215 - 200) = (30, 15).
    input().touch(3, TouchPhase::Moved, 110, 205);
    input().touch(3, TouchPhase::Moved, 130, 215);
    engine.step();
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input().getTouch(0).deltaPosition, Vec2(30, 15));
    EXPECT_EQ(input().getTouch(0).position, Vec2(130, 215));

    engine.step();
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input().getTouch(0).deltaPosition, Vec2(0, 0));

    input().touch(3, TouchPhase::Ended, 130, 215);
    // An ended touch stays listed for one frame so that the game can see its last phase.
    engine.step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Ended);
    engine.step();
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, TouchesArePointersOfTheirOwnBesideTheMouse) {
    input().mousePosition(5, 6);
    input().touch(1, TouchPhase::Began, 10, 10);
    input().touch(2, TouchPhase::Began, 20, 20);
    input().touch(1, TouchPhase::Ended, 10, 10);  // began and ended at once: ends a frame later
    engine.step();
    // The mouse comes first even without a button held, then the touches in the order they began.
    std::vector<PointerState> p = input().pointers();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].id, Input::kMousePointerId);
    EXPECT_EQ(p[0].position, Vec2(5, 6));
    EXPECT_FALSE(p[0].held);
    EXPECT_TRUE(p[1].pressed && p[2].pressed);

    engine.step();
    p = input().pointers();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[1].released);
    EXPECT_FALSE(p[1].held);
    EXPECT_TRUE(p[2].held);
    EXPECT_FALSE(p[2].pressed);
}

TEST_F(InputTest, AMousePressStaysWhereItHappened) {
    input().mousePosition(10, 10);
    input().mouseButton(0, true);
    input().mousePosition(50, 60);  // after the press: waits for the next frame
    engine.step();
    EXPECT_TRUE(input().pointers()[0].pressed);
    EXPECT_EQ(input().mousePosition(), Vec2(10, 10));
    engine.step();
    EXPECT_EQ(input().mousePosition(), Vec2(50, 60));
    // The delta is the move that waited: (50 - 10, 60 - 10).
    EXPECT_EQ(input().pointers()[0].delta, Vec2(40, 50));
    EXPECT_TRUE(input().pointers()[0].held);
}

TEST_F(InputTest, ACapturedCursorTurnsButPressesNothingOnTheScreen) {
    input().setCursorLocked(true);
    input().mouseMove(12, -3);
    input().mouseButton(0, true);
    engine.step();
    EXPECT_TRUE(input().getButton("Fire1")) << "the game still sees the button";
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 1.2f);
    EXPECT_FALSE(input().pointers()[0].pressed);
    EXPECT_FALSE(input().pointers()[0].held);
    // Let go while pressed: the UI sees the press and then its release.
    input().setCursorLocked(false);
    input().mouseButton(0, false);
    input().mouseButton(0, true);
    // The release and the new press are two changes to one button and take a frame each, so the
    // press reaches the pointer in the second step.
    engine.step();
    engine.step();
    EXPECT_TRUE(input().pointers()[0].pressed);
}

TEST_F(InputTest, AFrameBreakHoldsLaterEventsForALaterFrame) {
    // The breaks make three groups, one for each step. Without the first break, "q" would go down
    // together with "e", being a different key.
    input().keyDown("e");
    input().frameBreak();
    input().keyDown("q");
    input().frameBreak();
    input().keyUp("e");
    engine.step();
    EXPECT_TRUE(input().getKeyDown("e"));
    EXPECT_FALSE(input().getKey("q"));
    engine.step();
    EXPECT_TRUE(input().getKeyDown("q"));
    EXPECT_TRUE(input().getKey("e"));
    engine.step();
    EXPECT_TRUE(input().getKeyUp("e"));

    // An event held back by the one-change-a-frame rule keeps its place before the break.
    input().keyDown("r");
    input().keyUp("r");
    input().frameBreak();
    input().keyDown("n");
    engine.step();
    EXPECT_TRUE(input().getKeyDown("r"));
    engine.step();
    EXPECT_TRUE(input().getKeyUp("r"));
    // The second frame has only the release of "r" to take, yet "n" still waits behind the break.
    EXPECT_FALSE(input().getKey("n"));
    engine.step();
    EXPECT_TRUE(input().getKeyDown("n"));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    input().keyDown("left shift");
    input().mouseButton(2, true);
    input().touch(7, TouchPhase::Began, 1, 1);
    engine.step();
    input().releaseAll();
    // The releases can be read after the next frame, like other events. The touch is listed once
    // more, as Canceled and not as Ended.
    engine.step();
    EXPECT_TRUE(input().getKeyUp("left shift"));
    EXPECT_TRUE(input().getMouseButtonUp(2));
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(input().anyKey());
}

}  // namespace
}  // namespace hunt::testing
