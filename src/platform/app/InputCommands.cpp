// The runner's input commands. Keys, buttons, mouse and touches are queued into the input service
// and take effect at the next frame, as a device's would. The UI actions aim at an element's
// centre and run the frames they need, so the next line sees what they did:
//
//   tap TARGET              press and release (2 frames)
//   press TARGET            press and hold (1 frame); release TARGET lets go (1 frame)
//   drag TARGET X Y         press, move by X, Y screen pixels, release (7 frames)
//   key down|up NAME        a key by name ("w", "space", "escape", "left shift", ...: Input::keyNames)
//   button down|up NAME     "Fire1", "Fire2", "Jump", or a mouse button 0, 1, 2
//   mouse DX DY             mouse movement in pixels, right and up positive
//   (positions are screen pixels, origin bottom-left, y up)
//   touch down|move|up ID X Y

#include "platform/app/ScriptRunner.h"
#include "platform/app/ScriptTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UiActions.h"

#include <charconv>
#include <cmath>

namespace hunt::app {

namespace {

using Line = ScriptRunner::Line;

/// Screen pixels: no screen is wider than this, and a NaN or infinity would poison every position
/// computed from it.
constexpr float kMostPixels = 1e6f;

float coordinate(const std::string& word) {
    float v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(v) ||
        std::abs(v) > kMostPixels)
        throw ScriptError("expected a number of pixels from -1000000 to 1000000, got '" + word + "'");
    return v;
}

int touchId(const std::string& word) {
    int id = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || id < 0)
        throw ScriptError("expected a touch id, a whole number from 0, got '" + word + "'");
    return id;
}

/// Names are checked here, not in Input: the window sends whatever its keyboard has.
const std::string& keyName(const Line& l) {
    if (l.words.size() < 3) throw ScriptError("usage: key down|up NAME");
    const std::string& name = l.words[2];
    if (!Input::isKeyName(name)) {
        std::string names;
        for (const std::string& known : Input::keyNames()) names += (names.empty() ? "" : ", ") + known;
        throw ScriptError("unknown key '" + name + "'; the keys are " + names);
    }
    return name;
}

bool downOrUp(const Line& l, const char* usage) {
    if (l.words.size() < 3 || (l.words[1] != "down" && l.words[1] != "up"))
        throw ScriptError(std::string("usage: ") + usage);
    return l.words[1] == "down";
}

SceneObject& element(ScriptRunner& r, const Line& l, size_t words, const char* usage) {
    if (l.words.size() < words) throw ScriptError(std::string("usage: ") + usage);
    Scene* scene = r.engine().activeScene();
    if (!scene) throw ScriptError("no scene is running");
    return *resolveTarget(*scene, l.words[1]).object;
}

void frames(ScriptRunner& r, int n) {
    for (int i = 0; i < n; ++i) r.frame();
}

Input& input(ScriptRunner& r) { return r.engine().service<Input>(); }

/// A mouse button named as the input buttons are, or by number.
int mouseButtonOf(const std::string& name) {
    if (name == "Fire1" || name == "0") return 0;
    if (name == "Fire2" || name == "1") return 1;
    if (name == "Fire3" || name == "2") return 2;
    return -1;
}

const bool registered = [] {
    ScriptRunner::addCommand("tap", [](ScriptRunner& r, const Line& l) {
        if (!ui::tap(element(r, l, 2, "tap TARGET")))
            throw ScriptError("'" + l.words[1] + "' cannot be tapped (see the log)");
        frames(r, 2);
    });
    ScriptRunner::addCommand("press", [](ScriptRunner& r, const Line& l) {
        if (!ui::press(element(r, l, 2, "press TARGET")))
            throw ScriptError("'" + l.words[1] + "' cannot be pressed (see the log)");
        frames(r, 1);
    });
    ScriptRunner::addCommand("release", [](ScriptRunner& r, const Line& l) {
        if (!ui::release(element(r, l, 2, "release TARGET")))
            throw ScriptError("'" + l.words[1] + "' is not being pressed");
        frames(r, 1);
    });
    ScriptRunner::addCommand("drag", [](ScriptRunner& r, const Line& l) {
        SceneObject& target = element(r, l, 4, "drag TARGET X Y");
        const int steps = 5;
        if (!ui::drag(target, Vec2(coordinate(l.words[2]), coordinate(l.words[3])), steps))
            throw ScriptError("'" + l.words[1] + "' cannot be dragged (see the log)");
        frames(r, steps + 2);
    });
    ScriptRunner::addCommand("key", [](ScriptRunner& r, const Line& l) {
        const bool down = downOrUp(l, "key down|up NAME");
        input(r).key(keyName(l), down);
    });
    ScriptRunner::addCommand("button", [](ScriptRunner& r, const Line& l) {
        bool down = downOrUp(l, "button down|up NAME");
        const std::string& name = l.words[2];
        if (name == "Jump") return input(r).key("space", down);
        int button = mouseButtonOf(name);
        if (button < 0)
            throw ScriptError("unknown button '" + name + "': use Fire1, Fire2, Fire3, Jump or 0, 1, 2");
        input(r).mouseButton(button, down);
    });
    ScriptRunner::addCommand("mouse", [](ScriptRunner& r, const Line& l) {
        if (l.words.size() < 3) throw ScriptError("usage: mouse DX DY");
        input(r).mouseMove(coordinate(l.words[1]), coordinate(l.words[2]));
    });
    ScriptRunner::addCommand("touch", [](ScriptRunner& r, const Line& l) {
        const char* usage = "usage: touch down|move|up ID X Y";
        if (l.words.size() < 5) throw ScriptError(usage);
        const std::string& phase = l.words[1];
        TouchPhase p = phase == "down"   ? TouchPhase::Began
                       : phase == "move" ? TouchPhase::Moved
                       : phase == "up"   ? TouchPhase::Ended
                                         : throw ScriptError(usage);
        input(r).touch(touchId(l.words[2]), p, coordinate(l.words[3]), coordinate(l.words[4]));
    });
    return true;
}();

}  // namespace
}  // namespace hunt::app
