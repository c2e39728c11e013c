#pragma once
// What the animation tests share: a receiver of clip events, an asset kind of the tests' own (so
// the events' asset arguments need no audio module), and a fixture that builds one animated object
// in a running scene. Frames are 1/60 s; an animator made before a step advances in that step, so
// after step(n) it has played n/60 s.

#include "TestEngine.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hunt::testing {

/// An asset of the tests' own kind; events name it as {"testsound": NAME}.
struct TestSound : Asset {
    static constexpr const char* kKind = "testsound";
};

/// Counts the calls that clip events make on it.
class EventProbe : public Component {
public:
    int bites = 0;
    std::vector<int> hits;
    std::vector<std::string> sounds;
    /// Runs inside bite(), to act on the animator in the middle of its events.
    std::function<void()> onBite;

    void bite() {
        ++bites;
        if (onBite) onBite();
    }
    void hit(int strength) { hits.push_back(strength); }
    void playsound(std::shared_ptr<TestSound> clip) {
        sounds.push_back(clip ? clip->spec()["testsound"].get<std::string>() : "null");
    }
};

/// The ANIM log lines recorded since the test began.
std::vector<std::string> animLog();

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { engine.emptyScene(); }

    /// An object "Beast" with an EventProbe and an Animator playing `controllerJson`.
    Animator& make(const std::string& controllerJson);
    std::shared_ptr<AnimatorController> parse(const std::string& json);

    hunt::testing::TestEngine engine;
    EventProbe* probe = nullptr;
};

}  // namespace hunt::testing
