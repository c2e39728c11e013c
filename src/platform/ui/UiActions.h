#pragma once
// Scripted pointer actions on UI elements, for the headless runner and tests. Each one queues touch
// input in Input at the element's centre on the screen, so it travels the same path as a finger:
// the event system picks the topmost element there, and a button that is not interactable does not
// react. Each action uses a touch of its own (ids from 1000 up), so several can hold at once.
//
// Timing, with the queue's rule that a touch begins and ends in frames of their own:
//   tap      press at the next frame, release at the one after: the click runs in the second
//            frame after the call.
//   press    the press at the next frame; `release` ends it at the next frame after its own call.
//   drag     press at the next frame, then `steps` moves of screenDelta / steps one frame each,
//            then the release a frame later (steps + 2 frames in all).
//
// Every action returns false, with a log line, when the element is hidden (not active in the
// hierarchy) or has no RectTransform (nothing to aim at) or, for release, when it is not being held
// by press.

#include "platform/core/Math.h"

namespace hunt {
class Engine;
class SceneObject;
}  // namespace hunt

namespace hunt::ui {

bool tap(SceneObject& element);
bool press(SceneObject& element);
bool release(SceneObject& element);
/// `screenDelta` in pixels; `steps` at least 1.
bool drag(SceneObject& element, Vec2 screenDelta, int steps = 5);
/// The element's centre on the screen (pixels, origin bottom-left), where the actions aim.
bool centreOf(const SceneObject& element, Vec2& out);

/// Places the record of the touches these actions hold; the program's start does it once.
void placeService(Engine& engine);

}  // namespace hunt::ui
