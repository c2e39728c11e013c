#pragma once
// RectTransform: an element's rectangle, placed relative to its parent's rectangle. The anchors
// (fractions of the parent's rectangle) give a reference area; the element's size is that area's
// size plus `sizeDelta`; its pivot (a fraction of its own rectangle) sits at `anchoredPosition`
// from the point of the reference area at the pivot's fraction. With both anchors at one point the
// element has exactly `sizeDelta` as its size and `anchoredPosition` as its pivot's offset from
// that point. Positions and sizes are canvas units (pixels / canvas scale); `worldPosition()` is
// the pivot in screen pixels, origin bottom-left.
//
// The parent's rectangle is the nearest ancestor's RectTransform, else the canvas (the whole
// screen in canvas units), else the screen at one pixel per unit. The object's Transform local
// scale (x, y) scales the element and its children about its pivot, as an animation might; its
// position and rotation play no part in the layout.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hunt {

class Canvas;

/// Where an element lies: its rectangle in local units and how local units map to the screen
/// (screen = origin + local * scale). Its children lay out in the same local units.
struct UiFrame {
    Rect rect;
    /// The element's pivot, local units.
    Vec2 pivot{0.0f};
    Vec2 origin{0.0f};
    Vec2 scale{1.0f};

    Vec2 toScreen(Vec2 local) const { return origin + local * scale; }
    /// Screen pixels to local units; an axis of scale 0 maps to 0.
    Vec2 toLocal(Vec2 screen) const;
    /// The rectangle in screen pixels, origin bottom-left.
    Rect screenRect() const;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    /// Canvas units.
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    /// Canvas units.
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void setAnchorMin(Vec2 anchor) { m_anchorMin = anchor; }
    void setAnchorMax(Vec2 anchor) { m_anchorMax = anchor; }
    /// Both anchors at once.
    void setAnchors(Vec2 min, Vec2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    void setPivot(Vec2 pivot) { m_pivot = pivot; }
    void setAnchoredPosition(Vec2 position) { m_anchoredPosition = position; }
    void setSizeDelta(Vec2 size) { m_sizeDelta = size; }

    /// The laid-out rectangle in canvas units, relative to the pivot (x = -pivot.x * width).
    Rect rect() const;
    /// The laid-out width and height, canvas units.
    Vec2 size() const { return rect().size(); }
    /// The rectangle on the screen: pixels, origin bottom-left, the scales above applied.
    Rect screenRect() const;
    /// The pivot on the screen, pixels.
    Vec2 worldPosition() const;
    /// Moves the element so that its pivot lands on `screenPoint` (pixels), by its anchored position.
    void setWorldPosition(Vec2 screenPoint);
    /// Screen pixels per local unit of this element (canvas scale times the scales down to it).
    Vec2 pixelScale() const { return frame().scale; }

    /// The outermost canvas this element is under, or null.
    Canvas* canvas() const;
    /// Where the element lies, laid out from its canvas down.
    UiFrame frame() const;
    /// Where the element lies when its parent lies at `parent`.
    UiFrame layoutIn(const UiFrame& parent) const;

private:
    Vec2 anchorReference(const UiFrame& parent) const;

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f};
};

namespace ui {
/// The outermost Canvas on `object` or its ancestors, or null.
Canvas* canvasOf(const SceneObject& object);
/// The frame of a root canvas: the screen in canvas units.
UiFrame canvasFrame(const Canvas& canvas);
/// The frame an element whose parent object is `parent` lays out in (null: the screen).
UiFrame parentFrameOf(const SceneObject* parent);
/// The frame of `object` itself: its RectTransform's, a root canvas's, or its parent's.
UiFrame frameOf(const SceneObject& object);
}  // namespace ui

}  // namespace hunt
