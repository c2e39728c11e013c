#pragma once
// Gui: the immediate-mode GUI for screens drawn by code. A component's onGUI() calls it each frame;
// each call draws at once and a button answers whether it was clicked this frame:
//
//   void onGUI() override {
//       Gui::setMatrix(glm::scale(Mat4(1.0f), Vec3(screenW / 800.0f, screenH / 480.0f, 1.0f)));
//       if (Gui::button(Rect(300, 200, 200, 80), "Play")) play();
//   }
//
// Gui coordinates have the origin at the top left with y down (the classic immediate-mode
// convention), in pixels before the matrix; the matrix maps them to the screen (also top-left), so a
// screen designed at 800 x 480 scales to any size. Pointers arrive with the screen's origin at the
// bottom left and are hit-tested through the inverse matrix. The matrix and colour go back to
// identity and white at the start of every frame's GUI; the skin stays.
//
// A button is clicked when a pointer (the mouse or any touch) both went down and came up inside
// it; it draws pressed while a pointer that went down inside it is held inside it. Every call is
// recorded in the frame's draw list, which the renderer draws after onGUI, above the canvases.

#include "platform/core/Math.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class Engine;

struct GuiDrawItem {
    enum class Kind { Box, Texture, Text };
    Kind kind = Kind::Box;
    /// As the call gave it: Gui units, origin top-left, y down.
    Rect guiRect;
    /// The Gui matrix in force.
    Mat4 matrix{1.0f};
    /// On the screen: pixels, origin bottom-left (the bounds of the transformed rectangle).
    Rect rect;
    /// Background or texture tint, or text colour; Gui::color() applied.
    Color color{1.0f};
    /// Box background or texture; null fills the box with its colour.
    std::shared_ptr<Sprite> sprite;
    std::string text;
    /// Pixels on the screen (the style's size times the matrix's vertical scale).
    float fontSize = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
};

class Gui {
public:
    static bool button(const Rect& rect, std::string_view text);
    static bool button(const Rect& rect, std::string_view text, const GuiStyle& style);
    static bool button(const Rect& rect, const std::shared_ptr<Sprite>& image);
    static bool button(const Rect& rect, const std::shared_ptr<Sprite>& image, const GuiStyle& style);
    static void label(const Rect& rect, std::string_view text);
    static void label(const Rect& rect, std::string_view text, const GuiStyle& style);
    static void box(const Rect& rect, std::string_view text = {});
    /// Draws the texture stretched over the rectangle, tinted by Gui::color().
    static void drawTexture(const Rect& rect, const std::shared_ptr<Sprite>& texture);

    static void setMatrix(const Mat4& matrix);
    static Mat4 matrix();
    /// Tints everything drawn after it this frame.
    static void setColor(const Color& color);
    static Color color();
    static GuiSkin& skin();

    /// A screen point (pixels, origin bottom-left) in Gui units under the current matrix.
    static Vec2 screenToGui(Vec2 screenPoint);
    /// A Gui rectangle on the screen (pixels, origin bottom-left) under the current matrix.
    static Rect guiToScreen(const Rect& guiRect);

    /// What this frame's GUI drew; valid from the end of onGUI until the next frame's GUI begins.
    static const std::vector<GuiDrawItem>& drawList();

    /// Places the Gui's per-engine state; the program's start does it once.
    static void placeService(Engine& engine);
};

}  // namespace hunt
