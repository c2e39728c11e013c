#pragma once
// UiEventSystem: turns the pointers of the frame (the mouse and every touch, from Input) into the UI
// events of PointerEvents.h, at the frame's GuiBegin phase. Each pointer goes to the topmost
// graphic that takes pointers at its place; several pointers act at once and independently (two
// touches on two buttons press both).
//
// For one pointer:
//   press    the nearest object (the one hit, then its parents) with a down handler gets
//            onPointerDown; it (or, without one, the nearest with a click handler) keeps the press.
//   move     once the pointer has moved `dragThreshold` pixels from its press, the nearest object
//            with a drag handler gets onBeginDrag and from then on onDrag for every movement. If
//            that is not the object that keeps the press, the press ends there (onPointerUp, no
//            click), as a drag that starts on a button inside a draggable area should.
//   release  the object that keeps the press gets onPointerUp, and onPointerClick when the
//            pointer is released over it (the nearest click handler under the pointer is it) and
//            its touch was lifted rather than cancelled; a drag gets onEndDrag.
//
// A Canvas brings its scene's event system when it wakes. Handlers run inside the phase; what they
// show, hide or move counts for the pointers after them.

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UiDrawList.h"

#include <vector>

namespace hunt {

class Scene;

class UiEventSystem : public SceneSystem {
public:
    explicit UiEventSystem(Scene& scene) : m_scene(scene) {}

    /// Pixels a pointer must move from its press before a drag begins.
    float dragThreshold = 5.0f;

    void onPhase(FramePhase phase, float deltaTime) override;

    /// The object a pointer holds pressed, or null.
    SceneObject* pressedObject(int pointerId) const;
    /// The object a pointer is dragging, or null.
    SceneObject* draggedObject(int pointerId) const;
    /// Whether the pointer (mouse -1 or a finger id) is over a graphic that takes pointers.
    bool isPointerOverUi(int pointerId) const;

private:
    struct Track {
        int id = 0;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
        Vec2 lastDragPosition{0.0f};
        Ref<SceneObject> press;
        Ref<SceneObject> drag;
        bool dragging = false;
        bool eligibleForClick = true;
    };

    void process(const PointerState& pointer, const std::vector<UiDrawItem>& list);
    void pressed(const PointerState& pointer, const std::vector<UiDrawItem>& list);
    void moved(Track& track, const PointerState& pointer);
    void released(Track& track, const PointerState& pointer, const std::vector<UiDrawItem>& list);
    /// Ends a press: onPointerUp, then onPointerClick when `click`, then onEndDrag when dragging.
    void letGo(const Track& track, Vec2 position, bool click);
    Track* find(int id);
    const Track* find(int id) const;
    void refreshSelectables();

    Scene& m_scene;
    std::vector<Track> m_tracks;
};

}  // namespace hunt
