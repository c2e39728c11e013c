/*
 * Computes where UI elements lie by walking up the hierarchy on each request; no result is cached
 * here. frameOf() asks parentFrameOf() for the surrounding frame, which recurses up to a root
 * canvas or, failing that, the screen, and layoutIn() then places each RectTransform inside its
 * parent's frame. A frame holds a rectangle and pivot in unscaled layout units, plus the scale and
 * origin that take them to screen pixels. setWorldPosition() runs the same steps backwards to find
 * the anchored position.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace hunt {

HUNT_REGISTER_COMPONENT(RectTransform) {
    t.property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    t.property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    t.property("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    t.property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    t.property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    // Where it is on the screen, in pixels from the bottom left: what a tap aims at.
    t.state("screenRect", [](const RectTransform& r) {
        const Rect s = r.screenRect();
        return Vec4(s.x, s.y, s.width, s.height);
    });
    t.state("worldPosition", &RectTransform::worldPosition);
}

// ---- UiFrame ------------------------------------------------------------------------------------

Vec2 UiFrame::toLocal(Vec2 screen) const {
    // An axis with zero scale has no inverse and gives 0. Otherwise, origin 10 and scale 2 take
    // screen 50 to (50 - 10) / 2 = 20.
    Vec2 out(0.0f);
    for (int i = 0; i < 2; ++i)
        if (scale[i] != 0.0f) out[i] = (screen[i] - origin[i]) / scale[i];
    return out;
}

Rect UiFrame::screenRect() const {
    const Vec2 a = toScreen(rect.min());
    const Vec2 b = toScreen(rect.max());
    // A negative scale mirrors the element; its rectangle stays the same area.
    return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
}

// ---- Frames -------------------------------------------------------------------------------------

namespace ui {

Canvas* canvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

UiFrame canvasFrame(const Canvas& canvas) {
    UiFrame f;
    f.rect = canvas.rect();
    f.pivot = f.rect.center();
    // The rectangle is in canvas units and the scale brings it back to pixels: 1280 units at
    // factor 2 cover 2560 pixels.
    f.scale = Vec2(canvas.scaleFactor());
    return f;
}

namespace {
UiFrame screenFrame(const SceneObject* anyObject) {
    // Prefers the engine of the object's own scene, then the current one; with neither, the
    // default screen size is used.
    Engine* engine = anyObject && anyObject->scene() ? &anyObject->scene()->engine() : Engine::tryCurrent();
    const Vec2 size = engine ? engine->service<Screen>().size()
                             : Vec2(float(Screen::kDefaultWidth), float(Screen::kDefaultHeight));
    UiFrame f;
    f.rect = Rect(0.0f, 0.0f, size.x, size.y);
    f.pivot = f.rect.center();
    return f;
}

const Canvas* rootCanvasOn(const SceneObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->isRoot() ? c : nullptr;
}
}  // namespace

UiFrame parentFrameOf(const SceneObject* parent) {
    // Objects with neither a root canvas nor a RectTransform are passed over, so plain grouping
    // objects do not affect the layout.
    for (const SceneObject* o = parent; o; o = o->parent()) {
        // Tested before the RectTransform, because a root canvas covers the screen whatever its
        // own anchors say.
        if (const Canvas* c = rootCanvasOn(*o)) return canvasFrame(*c);
        if (const RectTransform* rt = o->getComponent<RectTransform>())
            return rt->layoutIn(parentFrameOf(o->parent()));
    }
    return screenFrame(parent);
}

UiFrame frameOf(const SceneObject& object) {
    if (const Canvas* c = rootCanvasOn(object)) return canvasFrame(*c);
    if (const RectTransform* rt = object.getComponent<RectTransform>())
        return rt->layoutIn(parentFrameOf(object.parent()));
    // An object with no rectangle of its own takes the frame around it.
    return parentFrameOf(object.parent());
}

}  // namespace ui

// ---- RectTransform ------------------------------------------------------------------------------

Vec2 RectTransform::anchorReference(const UiFrame& parent) const {
    const Vec2 low = parent.rect.min() + parent.rect.size() * m_anchorMin;
    const Vec2 high = parent.rect.min() + parent.rect.size() * m_anchorMax;
    // The pivot picks a point between the anchors: in a parent from 0 to 100, anchors 0.25 and
    // 0.75 with pivot 0.5 give 25 + 50 * 0.5 = 50.
    return low + (high - low) * m_pivot;
}

UiFrame RectTransform::layoutIn(const UiFrame& parent) const {
    const Vec2 low = parent.rect.min() + parent.rect.size() * m_anchorMin;
    const Vec2 high = parent.rect.min() + parent.rect.size() * m_anchorMax;
    // With equal anchors the size is just sizeDelta. Anchors 0 and 1 in a parent 100 wide, with
    // sizeDelta -20, give 80.
    const Vec2 size = (high - low) + m_sizeDelta;
    const Vec2 pivotPoint = anchorReference(parent) + m_anchoredPosition;

    UiFrame f;
    f.rect = Rect(pivotPoint.x - size.x * m_pivot.x, pivotPoint.y - size.y * m_pivot.y, size.x, size.y);
    f.pivot = pivotPoint;
    // Only the x and y scale of the transform are read here.
    const Vec3& s = object().transform().localScale();
    const Vec2 own(s.x, s.y);
    // Scaling about the pivot: the pivot stays where the parent puts it.
    f.scale = parent.scale * own;
    // With parent origin 0, parent scale 2, pivot 50 and own scale 0.5, the origin is 2 * 50 * 0.5
    // = 50 and the scale 1. The pivot lands at 50 + 50 = 100, just where the parent alone would
    // put it.
    f.origin = parent.origin + parent.scale * pivotPoint * (Vec2(1.0f) - own);
    return f;
}

UiFrame RectTransform::frame() const { return ui::frameOf(object()); }

Rect RectTransform::rect() const {
    const UiFrame f = frame();
    // Relative to the pivot and unscaled: an 80 by 20 element with a centred pivot gives (-40,
    // -10, 80, 20).
    return Rect(f.rect.x - f.pivot.x, f.rect.y - f.pivot.y, f.rect.width, f.rect.height);
}

Rect RectTransform::screenRect() const { return frame().screenRect(); }

Vec2 RectTransform::worldPosition() const {
    const UiFrame f = frame();
    return f.toScreen(f.pivot);
}

void RectTransform::setWorldPosition(Vec2 screenPoint) {
    // A root canvas's rectangle is the screen's; nothing moves it.
    if (const Canvas* c = object().getComponent<Canvas>(); c && c->isRoot()) return;
    const UiFrame parent = ui::parentFrameOf(object().parent());
    // Reverses layoutIn(), where the pivot is the anchor reference plus the anchored position. A
    // local target of 120 with a reference of 50 stores 70.
    m_anchoredPosition = parent.toLocal(screenPoint) - anchorReference(parent);
}

Canvas* RectTransform::canvas() const { return ui::canvasOf(object()); }

}  // namespace hunt
