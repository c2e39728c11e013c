// Routines: scaled and real waits under time scales, once-per-frame resumption, nesting, stopping.

#include "Probe.h"
#include "TestEngine.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Its routines note each step together with the frame number, so the tests can check both the
// order and the frame of every resumption.
class Sequencer : public Component {
public:
    std::vector<std::pair<std::string, uint64_t>> marks;  // what happened, in which frame

    void mark(const std::string& what) { marks.emplace_back(what, time().frameCount()); }
    Routine scaled(double seconds) {
        mark("begin");
        co_await waitSeconds(seconds);
        mark("end");
    }
    Routine real(double seconds) {
        mark("begin");
        co_await waitRealtime(seconds);
        mark("end");
    }
    // Each wait of 0.3 ms is over long before the next frame. A scheduler that kept resuming
    // whatever is due would run several steps in one frame, and the marks would share a frame
    // number.
    Routine tinySteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            mark("step");
            co_await waitRealtime(0.0003);
        }
    }
    Routine inner() {
        mark("inner begin");
        co_await nextFrame();
        mark("inner end");
    }
    Routine outer() {
        mark("outer begin");
        co_await inner();
        mark("outer end");
    }
    Routine toEndOfFrame() {
        mark("before");
        co_await endOfFrame();
        mark("after");
    }
    /// Waits as told, then marks `name` and, if asked, stops another routine.
    Routine waitThenMark(std::string name, Wait wait, RoutineId* stopping = nullptr) {
        // Awaits a wait chosen by the caller, so one routine can serve every kind of clock.
        co_await WaitAwaiter{wait};
        mark(name);
        // The id is read through the pointer only after the wait, so the caller may fill it in
        // after this routine has started.
        if (stopping) stopRoutine(*stopping);
    }
    // Gives the frame of the first mark with this name, or -1 if there is none yet. The result is
    // a double because the unsigned frame number could not hold -1.
    double endedAt(const char* what = "end") const {
        for (auto& [w, f] : marks)
            if (w == what) return double(f);
        return -1;
    }
};

// For a scaled wait the real time is seconds divided by timeScale: 0.2 s at 0.05 takes 4 s. At
// scale 0 the scaled clock stands still and the wait never ends.
struct WaitCase {
    const char* name;
    float timeScale;
    bool realWait;
    double seconds;
    double expectedRealSeconds;  // < 0: never within the test's 10 s
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, EndWhenTheirClockSaysSo) {
    const WaitCase& c = GetParam();
    TestEngine t;
    Sequencer& s = t.emptyScene().createObject("S").addComponent<Sequencer>();
    t.time().setTimeScale(c.timeScale);
    double start = t.time().realTime();
    s.startRoutine(c.realWait ? s.real(c.seconds) : s.scaled(c.seconds));
    // Steps until the end mark appears, or for at most 10 s worth of frames, which is how a wait
    // that never ends is told apart.
    bool ended = t.stepUntil([&] { return s.endedAt() >= 0; }, int(10.0 / t.frameTime()));
    if (c.expectedRealSeconds < 0) {
        EXPECT_FALSE(ended);
        return;
    }
    ASSERT_TRUE(ended);
    // A wait can end only on a frame, so it may run over by up to a frame; the tolerance of one
    // and a half frames allows for that.
    EXPECT_NEAR(t.time().realTime() - start, c.expectedRealSeconds, 1.5 * t.frameTime());
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineWaits,
                         ::testing::Values(WaitCase{"scaled_at_1", 1.0f, false, 1.0, 1.0},
                                           WaitCase{"scaled_at_0_never_ends", 0.0f, false, 1.0, -1},
                                           WaitCase{"scaled_at_0_05_is_twenty_times_slower", 0.05f, false,
                                                    0.2, 4.0},
                                           WaitCase{"real_at_0_runs_while_frozen", 0.0f, true, 1.0, 1.0},
                                           WaitCase{"real_at_0_05_ignores_the_scale", 0.05f, true, 0.5, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, StartsAtOnceAndResumesAtMostOncePerFrame) {
    TestEngine t;
    Sequencer& s = t.emptyScene().createObject("S").addComponent<Sequencer>();
    uint64_t frame = t.time().frameCount();
    s.startRoutine(s.tinySteps(4));
    ASSERT_EQ(s.marks.size(), 1u) << "the first step runs inside startRoutine";
    t.step(3);
    ASSERT_EQ(s.marks.size(), 4u);
    // Mark 0 is made at once in the current frame, and each of the three steps adds one mark, so
    // mark i belongs to frame + i.
    for (size_t i = 0; i < s.marks.size(); ++i) EXPECT_EQ(s.marks[i].second, frame + i);
}

TEST(Routine, AwaitingARoutineRunsItToItsEnd) {
    TestEngine t;
    Sequencer& s = t.emptyScene().createObject("S").addComponent<Sequencer>();
    s.startRoutine(s.outer());
    t.step(2);
    std::vector<std::string> order;
    for (auto& m : s.marks) order.push_back(m.first);
    EXPECT_EQ(order, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    EXPECT_EQ(s.marks[2].second, s.marks[3].second) << "the outer routine goes on in the same frame";
}

TEST(Routine, EndOfFrameResumesAfterTheFrameIsDrawnTheSameFrame) {
    TestEngine t;
    Sequencer& s = t.emptyScene().createObject("S").addComponent<Sequencer>();
    s.startRoutine(s.toEndOfFrame());
    t.step();
    ASSERT_EQ(s.marks.size(), 2u);
    // The routine starts between frames, under the old frame number, and step() raises the count
    // by one. "after" is therefore one higher although it is marked within the very first frame
    // stepped.
    EXPECT_EQ(s.marks[0].second + 1, s.marks[1].second);
}

// Waits on different clocks, all over within one frame: they resume in the order they were started,
// not in the order of their deadlines, and a routine stopped earlier in the pass does not resume.
TEST(Routine, RoutinesDueInTheSameFrameResumeInTheOrderTheyStarted) {
    TestEngine t;
    Sequencer& s = t.emptyScene().createObject("S").addComponent<Sequencer>();
    // Handed to the third routine by address before the sixth exists; it gets its value when the
    // sixth is started below.
    RoutineId last = 0;
    s.startRoutine(s.waitThenMark("scaled 4 ms", {WaitKind::Seconds, 0.004}));
    s.startRoutine(s.waitThenMark("real 1 ms", {WaitKind::Realtime, 0.001}));
    s.startRoutine(s.waitThenMark("next frame", {WaitKind::NextFrame, 0.0}, &last));
    s.startRoutine(s.waitThenMark("scaled 1 ms", {WaitKind::Seconds, 0.001}));
    s.startRoutine(s.waitThenMark("real 3 ms", {WaitKind::Realtime, 0.003}));
    // A wait of zero seconds is due in the same pass, so only being stopped by the third routine
    // keeps this mark out.
    last = s.startRoutine(s.waitThenMark("stopped", {WaitKind::Seconds, 0.0}));
    t.step();
    std::vector<std::string> order;
    for (auto& m : s.marks) order.push_back(m.first);
    EXPECT_EQ(order, (std::vector<std::string>{"scaled 4 ms", "real 1 ms", "next frame", "scaled 1 ms",
                                               "real 3 ms"}));
    // Further frames show that the stopped routine is gone for good and not merely late. Finished
    // and stopped routines both leave the count.
    t.step(2);
    EXPECT_EQ(s.marks.size(), 5u);
    EXPECT_EQ(t.scene().routines().count(s), 0u);
}

TEST(Routine, StopsWithItsObjectAndCanBeStoppedById) {
    TestEngine t;
    SceneObject& o = t.emptyScene().createObject("S");
    Sequencer& s = o.addComponent<Sequencer>();
    RoutineId a = s.startRoutine(s.scaled(0.5));
    s.startRoutine(s.real(0.5));
    EXPECT_EQ(t.scene().routines().count(s), 2u);
    s.stopRoutine(a);
    EXPECT_EQ(t.scene().routines().count(s), 1u);
    // Hiding the object ends its remaining routine at once, without a frame in between.
    o.setActive(false);
    EXPECT_EQ(t.scene().routines().count(s), 0u);
    // One second is well past both waits of 0.5 s, so a routine that had survived would have left
    // its end mark by now.
    t.stepSeconds(1.0);
    EXPECT_LT(s.endedAt(), 0);
    // An id of 0 means that no routine was started.
    EXPECT_EQ(s.startRoutine(s.real(0.1)), 0u) << "a hidden object starts no routine";
}

}  // namespace
}  // namespace hunt::testing
