#pragma once
// Canvas: the root of a screen-space UI. Everything below it with a RectTransform lays out on the
// screen, in canvas units: pixels divided by the canvas's scale factor. With scaleWithScreenSize
// (the default) the factor follows the screen against the reference resolution, blending the width
// and height ratios geometrically by matchWidthOrHeight (0 width, 1 height); otherwise it is
// `pixelScale`. Canvases draw by sortOrder (higher on top; equal orders in hierarchy order) and,
// within a canvas, in hierarchy order (later siblings and children on top).
//
// A Canvas below another Canvas is no root of its own: it lays out and draws as part of the outer
// one. The object's RectTransform, if it has one, is driven to cover the screen.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hunt {

class Canvas : public Component {
public:
    /// Canvas units of the screen the layout was designed for.
    Vec2 referenceResolution{1280.0f, 720.0f};
    /// 0 scales by the width ratio, 1 by the height ratio, between them a geometric blend.
    float matchWidthOrHeight = 0.0f;
    bool scaleWithScreenSize = true;
    /// Pixels per canvas unit when not scaling with the screen.
    float pixelScale = 1.0f;
    int sortOrder = 0;

    /// Pixels per canvas unit.
    float scaleFactor() const;
    /// The screen's size in pixels.
    Vec2 screenSize() const;
    /// The whole screen in canvas units, from (0, 0).
    Rect rect() const;
    /// False for a canvas below another canvas.
    bool isRoot() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace hunt
