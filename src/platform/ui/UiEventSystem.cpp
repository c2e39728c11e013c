/*
 * Turns each frame's pointer snapshot into press, move and release calls on scene objects, with
 * one Track per pointer id kept in m_tracks. At GuiBegin one draw list is collected and shared by
 * the pointers, and process takes each pointer through press, move and release in that order. A
 * press picks its targets by hit test and stores them in the track; later movement goes to the
 * stored drag target, whatever lies under the pointer by then. Tracks whose pointer is missing
 * from the snapshot are let go next, and selectables are refreshed last, after the handlers have
 * run.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>

namespace hunt {

namespace {

template <class H>
bool handles(const SceneObject& o) {
    // A switched-off handler does not count, so handlerFor passes over it and goes on to the
    // parents.
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

/// The object hit, or its nearest ancestor, that has an active handler of kind H.
template <class H>
SceneObject* handlerFor(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        if (handles<H>(*o)) return o;
    return nullptr;
}

/// Calls `fn` on every active handler of kind H on `target`.
template <class H, class Fn>
void send(SceneObject* target, Fn&& fn) {
    // Null is accepted, so callers can pass an unsuccessful handlerFor result or a press that a
    // drag has already ended.
    if (!target || !target->activeInHierarchy()) return;
    // Handlers may add components or hide the object; take the list first and check each one.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
    for (auto& ref : receivers) {
        Component* c = ref.get();
        // Tested just before each call, so a handler switched off by an earlier one is skipped.
        if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    }
}

SceneObject* hitObject(const std::vector<UiDrawItem>& list, Vec2 point) {
    const UiDrawItem* hit = ui::raycast(list, point);
    return hit ? &hit->graphic->object() : nullptr;
}

}  // namespace

void UiEventSystem::onPhase(FramePhase phase, float) {
    if (phase != FramePhase::GuiBegin) return;
    const std::vector<PointerState> pointers = m_scene.engine().service<Input>().pointers();
    const std::vector<UiDrawItem> list = ui::collectDrawList(m_scene);
    for (const PointerState& p : pointers) process(p, list);
    // A pointer that vanished without a release (frames without this scene's UI) lets go of what
    // it held, so no button stays pressed.
    std::vector<Track> vanished;
    for (const Track& t : m_tracks)
        if (std::none_of(pointers.begin(), pointers.end(),
                         [&](const PointerState& p) { return p.id == t.id; }))
            vanished.push_back(t);
    for (const Track& t : vanished) {
        // The track goes before its handlers run, so pressedObject and draggedObject already give
        // null inside them.
        std::erase_if(m_tracks, [&](const Track& kept) { return kept.id == t.id; });
        letGo(t, t.lastPosition, false);
    }
    refreshSelectables();
}

void UiEventSystem::process(const PointerState& pointer, const std::vector<UiDrawItem>& list) {
    if (pointer.pressed) pressed(pointer, list);
    // Looked up after the press, because pressed() replaces the track. A pointer that merely
    // hovers has none and stops here.
    Track* track = find(pointer.id);
    if (!track) return;
    if (pointer.position != track->lastPosition) moved(*track, pointer);
    // A pointer pressed and released within one frame gets both steps in this one call.
    if (pointer.released || !pointer.held) released(*track, pointer, list);
}

void UiEventSystem::pressed(const PointerState& pointer, const std::vector<UiDrawItem>& list) {
    // Keeps at most one track per id, which lets find() stop at its first match.
    std::erase_if(m_tracks, [&](const Track& t) { return t.id == pointer.id; });
    SceneObject* hit = hitObject(list, pointer.position);
    SceneObject* down = handlerFor<PointerDownHandler>(hit);
    SceneObject* click = handlerFor<PointerClickHandler>(hit);

    Track track;
    track.id = pointer.id;
    track.pressPosition = track.lastPosition = track.lastDragPosition = pointer.position;
    // The down handler wins over the click handler. If they are different objects, released()
    // finds the click handler unequal to the press and sends no click.
    track.press = down ? down : click;
    track.drag = handlerFor<DragHandler>(hit);
    m_tracks.push_back(track);

    const PointerEvent event{pointer.id, pointer.position, Vec2(0.0f), pointer.position};
    send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(event); });
}

void UiEventSystem::moved(Track& track, const PointerState& pointer) {
    track.lastPosition = pointer.position;
    SceneObject* dragTarget = track.drag.get();
    if (!dragTarget) return;
    PointerEvent event{pointer.id, pointer.position, pointer.position - track.lastDragPosition,
                       track.pressPosition};
    if (!track.dragging) {
        // lastDragPosition stays at the press until the drag begins, so no movement is lost. With
        // a threshold of 5, a press at x 100 moved to 103 sends nothing; at 106, onBeginDrag and
        // onDrag both carry a delta of 6.
        if (glm::length(pointer.position - track.pressPosition) < dragThreshold) return;
        track.dragging = true;
        // When one object both keeps the press and takes the drag, its press survives and it can
        // still be clicked on release.
        if (SceneObject* press = track.press.get(); press && press != dragTarget) {
            const PointerEvent up{pointer.id, pointer.position, Vec2(0.0f), track.pressPosition};
            send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(up); });
            track.press = nullptr;
            track.eligibleForClick = false;
        }
        send<DragHandler>(dragTarget, [&](DragHandler& h) { h.onBeginDrag(event); });
    }
    track.lastDragPosition = pointer.position;
    send<DragHandler>(dragTarget, [&](DragHandler& h) { h.onDrag(event); });
}

void UiEventSystem::released(Track& track, const PointerState& pointer, const std::vector<UiDrawItem>& list) {
    // Copied because the erase below destroys the element that `track` refers to.
    const Track done = track;
    std::erase_if(m_tracks, [&](const Track& t) { return t.id == done.id; });
    SceneObject* press = done.press.get();
    // Hit-tests again at the release point, so sliding off the pressed object without dragging
    // still gives onPointerUp but no click.
    const bool overPress =
        press && handlerFor<PointerClickHandler>(hitObject(list, pointer.position)) == press;
    letGo(done, pointer.position, overPress && done.eligibleForClick && !pointer.canceled);
}

void UiEventSystem::letGo(const Track& track, Vec2 position, bool click) {
    const PointerEvent event{track.id, position, Vec2(0.0f), track.pressPosition};
    SceneObject* press = track.press.get();
    send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(event); });
    if (click) send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(event); });
    if (track.dragging) send<DragHandler>(track.drag.get(), [&](DragHandler& h) { h.onEndDrag(event); });
}

UiEventSystem::Track* UiEventSystem::find(int id) {
    for (Track& t : m_tracks)
        if (t.id == id) return &t;
    return nullptr;
}

const UiEventSystem::Track* UiEventSystem::find(int id) const {
    for (const Track& t : m_tracks)
        if (t.id == id) return &t;
    return nullptr;
}

SceneObject* UiEventSystem::pressedObject(int pointerId) const {
    const Track* t = find(pointerId);
    // Also null once a drag by another object has ended the press.
    return t ? t->press.get() : nullptr;
}

SceneObject* UiEventSystem::draggedObject(int pointerId) const {
    const Track* t = find(pointerId);
    // A drag target is stored at the press, but counts as dragged only once the threshold is
    // passed.
    return t && t->dragging ? t->drag.get() : nullptr;
}

bool UiEventSystem::isPointerOverUi(int pointerId) const {
    // Needs no track, so it answers for a hovering pointer too; an id not among the current
    // pointers gives false.
    for (const PointerState& p : m_scene.engine().service<Input>().pointers())
        if (p.id == pointerId) return ui::isOverUi(m_scene, p.position);
    return false;
}

void UiEventSystem::refreshSelectables() {
    UiRegistry* registry = m_scene.findSystem<UiRegistry>();
    if (!registry) return;
    // A tint or a slider's visuals may show, hide or add selectables; walk a copy.
    const std::vector<Selectable*> selectables = registry->selectables();
    for (Selectable* s : selectables) {
        s->updateTint();
        if (auto* slider = dynamic_cast<Slider*>(s)) slider->updateVisuals();
    }
}

}  // namespace hunt
