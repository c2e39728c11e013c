/*
 * Turns immediate-mode calls into a draw list and answers clicks from a snapshot of the pointers.
 * Each Gui function reaches the per-engine GuiContext through context(), which starts a new frame
 * when the frame count has moved on; drawList() alone bypasses that. A control hit-tests first,
 * then records background, image and text in that order. Matrix and colour are applied as an item
 * is added, so later changes leave recorded items alone. placeService() must run before any other
 * call.
 */
#include "platform/ui/Gui.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <map>

namespace hunt {

namespace {

/// The Gui's state for one engine: reset at every frame's GuiBegin (or at the first call of a
/// frame, when it is made during one).
class GuiContext : public FrameHook {
public:
    explicit GuiContext(Engine& engine) : m_engine(engine) {}

    void onPhase(FramePhase phase, float) override {
        // Begins again even if a call already did so this frame; whatever that call recorded is
        // cleared.
        if (phase == FramePhase::GuiBegin) begin();
    }

    /// Called by every Gui function.
    GuiContext& current() {
        // Covers calls made before this frame's GuiBegin, which would otherwise see the last
        // frame's items and pointers.
        if (m_frame != m_engine.time().frameCount()) begin();
        return *this;
    }

    Mat4 matrix{1.0f};
    Color color{1.0f};
    GuiSkin skin;
    std::vector<GuiDrawItem> items;

    float screenHeight() const { return float(m_engine.service<Screen>().height()); }

    Vec2 screenToGui(Vec2 p) const {
        // Flips y first, because the matrix works in top-left space, then undoes the matrix. On a
        // 720 pixel high screen with a matrix scaling by 2, (100, 700) becomes (100, 20) and then
        // (50, 10). The matrix must be invertible.
        const Vec4 topLeft(p.x, screenHeight() - p.y, 0.0f, 1.0f);
        const Vec4 g = glm::inverse(matrix) * topLeft;
        return Vec2(g.x, g.y);
    }

    Rect guiToScreen(const Rect& r) const {
        Vec2 low(0.0f), high(0.0f);
        // All four corners are needed: under a rotation, any of them can end up as an extreme of
        // the bounds.
        const Vec2 corners[4] = {r.min(), r.max(), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y)};
        for (int i = 0; i < 4; ++i) {
            const Vec4 s = matrix * Vec4(corners[i], 0.0f, 1.0f);
            const Vec2 p(s.x, s.y);
            // The first corner seeds the bounds, so the zeros they start with never count as a
            // point.
            low = i ? glm::min(low, p) : p;
            high = i ? glm::max(high, p) : p;
        }
        // Top-left to bottom-left: the top edge becomes the higher y.
        const float h = screenHeight();
        // With the identity matrix and a height of 720, Rect(10, 20, 30, 40) spans y 20 to 60 from
        // the top and becomes Rect(10, 660, 30, 40).
        return Rect(low.x, h - high.y, high.x - low.x, high.y - low.y);
    }

    float fontPixels(const GuiStyle& style) const {
        const int size = style.fontSize > 0 ? style.fontSize : skin.fontSize;
        // The length of the matrix's second column is its vertical scale, which holds under
        // rotation too. A style size of 0 with the skin's 14 and a scale of 1.5 gives 21 pixels.
        return float(size) * glm::length(Vec3(matrix[1]));
    }

    /// Whether some pointer that went down inside `r` is inside it now, and whether one was released
    /// inside it this frame.
    struct Hit {
        bool held = false;
        bool clicked = false;
    };
    Hit hitTest(const Rect& r) const {
        Hit hit;
        for (const PointerState& p : m_pointers) {
            auto press = m_pressPositions.find(p.id);
            // A pointer whose press was not recorded can neither hold nor click.
            if (press == m_pressPositions.end()) continue;
            // Presses are stored in screen pixels and converted here, so press and current
            // position are both judged under the matrix in force at this call.
            if (!r.contains(screenToGui(press->second)) || !r.contains(screenToGui(p.position))) continue;
            // Release is tested before held, so a pointer being released does not make the control
            // draw pressed. A canceled release is no click.
            if (p.released)
                hit.clicked = !p.canceled;
            else if (p.held)
                hit.held = true;
        }
        return hit;
    }

    void add(GuiDrawItem item) {
        item.matrix = matrix;
        // Worked out now, while the matrix is the one the call was made under.
        item.rect = guiToScreen(item.guiRect);
        item.color *= color;
        items.push_back(std::move(item));
    }

private:
    void begin() {
        m_frame = m_engine.time().frameCount();
        items.clear();
        matrix = Mat4(1.0f);
        color = Color(1.0f);
        // One copy serves the whole frame, so every control judges the same pointer state.
        m_pointers = m_engine.service<Input>().pointers();
        for (const PointerState& p : m_pointers)
            if (p.pressed) m_pressPositions[p.id] = p.position;
        // A press is kept while its pointer is held, and through the frame it is released in.
        std::erase_if(m_pressPositions, [&](const auto& entry) {
            return std::none_of(m_pointers.begin(), m_pointers.end(), [&](const PointerState& p) {
                return p.id == entry.first && (p.held || p.released);
            });
        });
    }

    Engine& m_engine;
    // Starts at the largest value, which no real frame count is expected to match, so the first
    // call begins a frame.
    uint64_t m_frame = ~uint64_t(0);
    std::vector<PointerState> m_pointers;
    std::map<int, Vec2> m_pressPositions;
};

// The reference stays good across frames, but its matrix, colour and items are reset by begin().
GuiContext& context() { return Engine::current().service<GuiContext>().current(); }

void drawBackground(GuiContext& g, const Rect& r, const GuiStyleState& state) {
    // Without a sprite, alpha 0 means no background, so no item is recorded.
    if (!state.background && state.backgroundColor.a <= 0.0f) return;
    GuiDrawItem item;
    item.kind = GuiDrawItem::Kind::Box;
    item.guiRect = r;
    item.sprite = state.background;
    // A sprite shows as it is unless the style tints it.
    item.color = state.background && state.backgroundColor.a <= 0.0f ? Color(1.0f) : state.backgroundColor;
    g.add(std::move(item));
}

void drawText(GuiContext& g, const Rect& r, std::string_view text, const GuiStyle& style,
              const GuiStyleState& state) {
    if (text.empty()) return;
    GuiDrawItem item;
    item.kind = GuiDrawItem::Kind::Text;
    item.guiRect = r;
    item.text = std::string(text);
    item.color = state.textColor;
    item.fontSize = g.fontPixels(style);
    item.alignment = style.alignment;
    item.wrap = style.wordWrap;
    g.add(std::move(item));
}

void drawImage(GuiContext& g, const Rect& r, const std::shared_ptr<Sprite>& image) {
    if (!image) return;
    GuiDrawItem item;
    item.kind = GuiDrawItem::Kind::Texture;
    item.guiRect = r;
    item.sprite = image;
    // The item's colour stays white, so only Gui::color() tints the image.
    g.add(std::move(item));
}

bool buttonWith(const Rect& r, std::string_view text, const std::shared_ptr<Sprite>& image,
                const GuiStyle& style) {
    GuiContext& g = context();
    const GuiContext::Hit hit = g.hitTest(r);
    // A click is reported on the release, when this pointer no longer counts as held, so the
    // button is usually back to its normal look by then.
    const GuiStyleState& state = hit.held ? style.active : style.normal;
    drawBackground(g, r, state);
    drawImage(g, r, image);
    drawText(g, r, text, style, state);
    return hit.clicked;
}

}  // namespace

bool Gui::button(const Rect& rect, std::string_view text) { return button(rect, text, skin().button); }

bool Gui::button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return buttonWith(rect, text, nullptr, style);
}

bool Gui::button(const Rect& rect, const std::shared_ptr<Sprite>& image) {
    return button(rect, image, skin().button);
}

bool Gui::button(const Rect& rect, const std::shared_ptr<Sprite>& image, const GuiStyle& style) {
    return buttonWith(rect, {}, image, style);
}

void Gui::label(const Rect& rect, std::string_view text) { label(rect, text, skin().label); }

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiContext& g = context();
    drawBackground(g, rect, style.normal);
    drawText(g, rect, text, style, style.normal);
}

void Gui::box(const Rect& rect, std::string_view text) {
    GuiContext& g = context();
    drawBackground(g, rect, g.skin.box.normal);
    drawText(g, rect, text, g.skin.box, g.skin.box.normal);
}

void Gui::drawTexture(const Rect& rect, const std::shared_ptr<Sprite>& texture) {
    drawImage(context(), rect, texture);
}

void Gui::setMatrix(const Mat4& matrix) { context().matrix = matrix; }
Mat4 Gui::matrix() { return context().matrix; }
void Gui::setColor(const Color& color) { context().color = color; }
Color Gui::color() { return context().color; }
// Hands out the live skin: edits apply to later calls and last, since begin() does not touch it.
GuiSkin& Gui::skin() { return context().skin; }
Vec2 Gui::screenToGui(Vec2 screenPoint) { return context().screenToGui(screenPoint); }
Rect Gui::guiToScreen(const Rect& guiRect) { return context().guiToScreen(guiRect); }
const std::vector<GuiDrawItem>& Gui::drawList() {
    // Read after the frame (by the renderer at GuiEnd, or a test): no reset here.
    return Engine::current().service<GuiContext>().items;
}

void Gui::placeService(Engine& engine) { engine.emplaceService<GuiContext>(engine); }

}  // namespace hunt
