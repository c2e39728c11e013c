/*
 * Turns a bot's decisions into input: keys, taps, held interface elements and turns of the view.
 * Held keys and pressed elements are remembered, so that repeats are ignored and letGo() can
 * release what is still down. frameRan() has to follow each frame, since it counts a tap down and
 * forgets elements that no longer exist.
 */
#include "autoplay/BotHands.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedLook.h"
#include "platform/ui/UiActions.h"

#include <algorithm>
#include <cmath>

namespace hunt::autoplay {

float angleBetween(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can take the cosine of nearly parallel vectors just past 1, where acos gives NaN.
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

void BotHands::holdKey(const std::string& name, bool held) {
    if (held == (m_keys.count(name) > 0)) return;
    m_engine.service<Input>().key(name, held);
    if (held)
        m_keys.insert(name);
    else
        m_keys.erase(name);
}

void BotHands::letGo() {
    // Walks a copy, because holdKey() erases from m_keys and would invalidate the loop's iterator.
    for (const std::string& key : std::set<std::string>(m_keys)) holdKey(key, false);
    for (const Ref<SceneObject>& element : m_pressed)
        if (SceneObject* e = element.get()) ui::release(*e);
    m_pressed.clear();
}

bool BotHands::tap(SceneObject& element) {
    if (busy() || !element.activeInHierarchy() || !ui::tap(element)) return false;
    // The press reaches the next frame, the release the one after.
    m_tapFrames = 2;
    return true;
}

bool BotHands::press(SceneObject& element) {
    if (holding(element) || !element.activeInHierarchy() || !ui::press(element)) return false;
    m_pressed.emplace_back(&element);
    return true;
}

bool BotHands::release(SceneObject& element) {
    auto it = std::find_if(m_pressed.begin(), m_pressed.end(), [&](auto& p) { return p.get() == &element; });
    if (it == m_pressed.end()) return false;
    // Forgotten before the release is passed on, so the element stops counting as held even when
    // that call returns false.
    m_pressed.erase(it);
    return ui::release(element);
}

bool BotHands::holding(const SceneObject& element) const {
    return std::any_of(m_pressed.begin(), m_pressed.end(), [&](auto& p) { return p.get() == &element; });
}

float BotHands::turnTowards(ScriptedLook& look, const Transform& eye, const Vec3& point, float maxDegrees) {
    const Vec3 want = point - eye.position();
    if (glm::length(want) < 1e-3f) return 0.0f;
    const Vec3 now = eye.forward();
    const float left = angleBetween(now, want);
    // A hand that is already on the mark keeps still, so the scope's sway can show.
    if (left < 0.002f) return left;
    // With 30 degrees left and a limit of 5, the aim point lies 100 units out along a direction 5
    // degrees on. The caller gets 30, the angle before this turn.
    const Quat from = lookRotation(now), to = lookRotation(glm::normalize(want));
    const Vec3 dir = rotateTowards(from, to, maxDegrees) * Vec3(0.0f, 0.0f, 1.0f);
    look.lookTowards(eye.position() + dir * 100.0f);
    return left;
}

void BotHands::frameRan() {
    // A tap sets the count to 2, so it reaches 0 after two frames.
    if (m_tapFrames > 0) --m_tapFrames;
    // A pressed element that went away takes its touch with it.
    m_pressed.erase(std::remove_if(m_pressed.begin(), m_pressed.end(), [](auto& p) { return !p; }),
                    m_pressed.end());
}

}  // namespace hunt::autoplay
