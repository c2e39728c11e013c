/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * presses and drags become a fraction of the slide area, then a value, and pass through setValue,
 * which notifies on change. Reading goes through the same fitting as writing, so a range changed
 * later takes effect at the next read.
 */
#include "platform/ui/Slider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace hunt {

HUNT_REGISTER_COMPONENT(Slider) {
    t.base<Selectable>();
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("direction", &Slider::direction);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    // Read as stored: range and rounding apply when it is read, whatever order content gives them in.
    t.property("value", &Slider::value, &Slider::setValueWithoutNotify);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.state("normalizedValue", &Slider::normalizedValue);
    t.method("setValue", &Slider::setValue);
}

// Accepts the bounds in either order, since std::clamp needs low <= high. With range 0 to 10 and
// whole numbers, 12.3 gives 10 and 3.6 gives 4.
float Slider::fit(float v) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

bool Slider::setValue(float v) {
    const float next = fit(v);
    // Compares with the fitted value, so a request that clamps to the current value, such as 15
    // when already at a maximum of 10, notifies no one.
    if (next == value()) return false;
    m_value = next;
    updateVisuals();
    // Iterates over a copy, so a call may change onValueChanged without invalidating the loop.
    const std::vector<BoundCall> calls = onValueChanged;
    for (const BoundCall& call : calls) call.invoke(CallArg(next));
    m_listeners.invoke(next);
    return true;
}

void Slider::setValueWithoutNotify(float v) {
    m_value = fit(v);
    updateVisuals();
}

// Also works with the bounds swapped: from 10 to 0, a value of 8 gives -2 / -10 = 0.2. Equal
// bounds return early to avoid dividing by zero.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

bool Slider::setNormalizedValue(float fraction) {
    return setValue(minValue + (maxValue - minValue) * clamp01(fraction));
}

void Slider::awake() { updateVisuals(); }

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 low = fill->anchorMin();
        Vec2 high = fill->anchorMax();
        // Reversed, the fill grows from the far end: t = 0.25 spans 0.75 to 1. The anchors on the
        // other axis are kept.
        if (reversed()) {
            low[a] = 1.0f - t;
            high[a] = 1.0f;
        } else {
            low[a] = 0.0f;
            high[a] = t;
        }
        fill->setAnchors(low, high);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 low = handle->anchorMin();
        Vec2 high = handle->anchorMax();
        low[a] = high[a] = reversed() ? 1.0f - t : t;
        handle->setAnchors(low, high);
    }
}

Rect Slider::slideArea() const {
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->object().parent()) return ui::frameOf(*part->object().parent()).screenRect();
    return ui::frameOf(object()).screenRect();
}

// With an area starting at 100 and 200 pixels long, a pointer at 150 gives 0.25, or 0.75 when
// reversed.
void Slider::setFromPointer(Vec2 screenPoint) {
    const Rect area = slideArea();
    const int a = axis();
    const float length = area.size()[a];
    if (length <= 0.0f) return;
    float t = clamp01((screenPoint[a] - area.min()[a]) / length);
    if (reversed()) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& event) {
    Selectable::onPointerDown(event);
    if (!isInteractable()) return;
    // Cleared at every press, so a drag begun off the handle does not reuse an older offset.
    m_grabOffset = Vec2(0.0f);
    if (RectTransform* handle = handleRect.get()) {
        const Rect r = handle->screenRect();
        if (handle->object().activeInHierarchy() && r.contains(event.position)) {
            // The value stays put on this press. Gripped 6 pixels right of centre, a drag to 326
            // aims at 320, so the handle does not jump.
            m_grabOffset = event.position - r.center();
            return;
        }
    }
    setFromPointer(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
    if (!isInteractable()) return;
    setFromPointer(event.position - m_grabOffset);
}

}  // namespace hunt
