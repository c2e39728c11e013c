/*
 * Turns scripted gestures on an element into touches queued in Input. A gesture that begins a
 * touch first checks that the element is shown and has a centre to aim at, then takes a fresh id
 * from a counter kept in an engine service. A press leaves its id in that service so that a later
 * release can end the same touch, while a tap or drag begins and ends its own within one call. The
 * service must be placed before the first touch is made.
 */
#include "platform/ui/UiActions.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace hunt::ui {

namespace {

/// Touches that `press` holds down until `release`.
struct ScriptedTouches {
    static constexpr int kFirstId = 1000;
    int nextId = kFirstId;
    // In press order: an element pressed twice has two entries, and each release ends the older
    // one.
    std::vector<std::pair<Ref<SceneObject>, int>> held;
};

ScriptedTouches& scripted() { return Engine::current().service<ScriptedTouches>(); }
Input& input() { return Engine::current().service<Input>(); }

bool aim(const SceneObject& element, Vec2& out, const char* action) {
    // A finger cannot touch what is not shown; a touch at its place would land on what is under it.
    if (!element.activeInHierarchy()) {
        log::warn("UI", std::string(action) + " '" + element.path() + "': it is hidden");
        return false;
    }
    if (centreOf(element, out)) return true;
    log::warn("UI", std::string(action) + " '" + element.path() + "': it has no RectTransform to aim at");
    return false;
}

}  // namespace

bool centreOf(const SceneObject& element, Vec2& out) {
    const RectTransform* rt = element.getComponent<RectTransform>();
    if (!rt) return false;
    out = rt->screenRect().center();
    return true;
}

bool tap(SceneObject& element) {
    Vec2 at;
    if (!aim(element, at, "tap")) return false;
    const int id = scripted().nextId++;
    input().touch(id, TouchPhase::Began, at.x, at.y);
    input().touch(id, TouchPhase::Ended, at.x, at.y);
    return true;
}

bool press(SceneObject& element) {
    Vec2 at;
    if (!aim(element, at, "press")) return false;
    ScriptedTouches& s = scripted();
    const int id = s.nextId++;
    s.held.emplace_back(&element, id);
    input().touch(id, TouchPhase::Began, at.x, at.y);
    return true;
}

bool release(SceneObject& element) {
    ScriptedTouches& s = scripted();
    auto it = std::find_if(s.held.begin(), s.held.end(), [&](auto& h) { return h.first.get() == &element; });
    if (it == s.held.end()) {
        log::warn("UI", "release '" + element.path() + "': it is not held by press");
        return false;
    }
    // The hidden check is skipped here, so an element hidden while held can still be released.
    // Without a RectTransform the touch ends at (0, 0) instead of staying down.
    Vec2 at;
    if (!centreOf(element, at)) at = Vec2(0.0f);
    input().touch(it->second, TouchPhase::Ended, at.x, at.y);
    s.held.erase(it);
    return true;
}

bool drag(SceneObject& element, Vec2 screenDelta, int steps) {
    Vec2 at;
    if (!aim(element, at, "drag")) return false;
    steps = std::max(steps, 1);
    const int id = scripted().nextId++;
    Input& in = input();
    in.touch(id, TouchPhase::Began, at.x, at.y);
    for (int i = 1; i <= steps; ++i) {
        // Each point is measured from the start, so rounding does not build up: 100 pixels in 5
        // steps gives offsets 20, 40, 60, 80 and 100.
        const Vec2 p = at + screenDelta * (float(i) / float(steps));
        // One move a frame, so the drag is seen moving rather than jumping.
        if (i > 1) in.frameBreak();
        in.touch(id, TouchPhase::Moved, p.x, p.y);
    }
    const Vec2 end = at + screenDelta;
    in.frameBreak();
    in.touch(id, TouchPhase::Ended, end.x, end.y);
    return true;
}

void placeService(Engine& engine) { engine.emplaceService<ScriptedTouches>(); }

}  // namespace hunt::ui
