#pragma once
// The UI as the renderer draws it and as pointers find it: every shown graphic of the running
// scene's canvases, in draw order (canvases by sort order, then hierarchy order within each), with
// its rectangle on the screen and what to draw there. The renderer draws the list after onGUI (at
// GuiEnd); the event system hit-tests it from the top.

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace hunt {

class Canvas;
class Graphic;
class Scene;

struct UiDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    /// What is drawn; valid until objects are next removed (the end of the frame).
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    /// Screen pixels, origin bottom-left, every scale applied.
    Rect rect;
    /// The graphic's colour times its state tint.
    Color color{1.0f};
    /// The image's sprite or the raw image's texture; null draws a plain rectangle of the colour.
    std::shared_ptr<Sprite> sprite;

    // Image
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Clamped to [0, 1].
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool edgeFill = false;
    // RawImage
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    // Text
    std::string text;
    /// Pixels: the text's font size times the element's scale on the screen.
    float fontSize = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

namespace ui {
/// Every shown graphic of the scene's switched-on root canvases, bottom first.
std::vector<UiDrawItem> collectDrawList(const Scene& scene);
/// The topmost item at `screenPoint` whose graphic takes pointers, or null.
const UiDrawItem* raycast(const std::vector<UiDrawItem>& list, Vec2 screenPoint);
/// Whether a graphic that takes pointers lies at `screenPoint` (the look area asks before turning).
bool isOverUi(const Scene& scene, Vec2 screenPoint);
}  // namespace ui

}  // namespace hunt
