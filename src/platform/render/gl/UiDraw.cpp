// The UI over the finished picture: the canvases' draw list, then the immediate-mode Gui's, as
// quads in as few draws as the textures allow. Text comes from the glyph atlas on a second texture
// unit, so labels never break a batch; only a change of image texture does.

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteImages.h"
#include "platform/render/gl/RendererImpl.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace hunt::render {

namespace {
// Position, image coordinates and local coordinates take two floats each, colour and params four
// each. addQuad must append exactly this many per vertex, as it derives vertex numbers from the
// division.
constexpr int kFloatsPerVertex = 14;
}

// p0 and p1 are opposite corners, and the other two are made by mixing their coordinates. Colour
// and params are repeated on all four vertices, so quads with different settings can share one
// draw.
void Renderer::Impl::addQuad(const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1, const Vec2& l0,
                             const Vec2& l1, const Color& color, const Vec4& params) {
    // Taken before the vertices go in: with 56 floats queued, base is 4 and the two triangles are
    // 4, 5, 6 and 4, 6, 7.
    auto base = uint32_t(uiVertices.size() / kFloatsPerVertex);
    const Vec2 corners[4][3] = {{p0, uv0, l0},
                                {Vec2(p1.x, p0.y), Vec2(uv1.x, uv0.y), Vec2(l1.x, l0.y)},
                                {p1, uv1, l1},
                                {Vec2(p0.x, p1.y), Vec2(uv0.x, uv1.y), Vec2(l0.x, l1.y)}};
    for (const auto& c : corners)
        uiVertices.insert(uiVertices.end(), {c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, color.r, color.g,
                                             color.b, color.a, params.x, params.y, params.z, params.w});
    uiIndices.insert(uiIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // One partly filled quad switches the whole batch to the ui program; flushUi reads the flag
    // and resets it.
    if (params.y > 0.5f) uiFills = true;
}

// boundImage is the texture of the quads already queued. It is shared across the calls of one
// drawUi and changes only here, after the old batch has been flushed.
void Renderer::Impl::addSprite(const Rect& rectIn, const Color& color, const std::shared_ptr<Sprite>& sprite,
                               int fillMethod, float fillAmount, int fillOrigin, bool clockwise,
                               const Vec4& uvRect, GLuint& boundImage) {
    if (rectIn.width <= 0.0f || rectIn.height <= 0.0f || color.a <= 0.0f) return;
    auto image = std::dynamic_pointer_cast<SpriteImage>(sprite);
    // A null sprite, one of another type or one without a texture still draws, using whiteTexture.
    GLuint tex = image && image->texture ? gpuTexture(image->texture) : whiteTexture;
    // The queue must go out before the new quad is added, or the earlier quads would be drawn with
    // this image.
    if (tex != boundImage) {
        flushUi(boundImage);
        boundImage = tex;
    }
    Rect rect = rectIn;
    fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillAmount <= 0.0f) return;
    // x is 0 for images and 1 for text. y is the fill method plus one, so that 0 can mean no fill;
    // z is the amount; w is the origin, plus 4 when clockwise. Method 2 at 0.4 from origin 1,
    // clockwise, gives (0, 3, 0.4, 5). A full image gets y = 0 whatever its method.
    Vec4 params(0.0f, fillAmount < 1.0f ? float(fillMethod + 1) : 0.0f, fillAmount,
                float(std::clamp(fillOrigin, 0, 3)) + (clockwise ? 4.0f : 0.0f));
    Vec2 uv0(uvRect.x, uvRect.y), uv1(uvRect.x + uvRect.z, uvRect.y + uvRect.w);

    float border = image ? image->border : 0.0f;
    // A partly filled sprite skips the slices, because its fill has to run over one quad. The
    // sliced path uses the whole texture and ignores uvRect.
    if (border > 0.0f && params.y == 0.0f && image->texture) {
        // Nine slices: the corners keep their pixel size, the edges and middle stretch.
        float tw = float(image->texture->width()), th = float(image->texture->height());
        // Corners shrink when the rectangle is too small for them: a border of 16 in a width of 20
        // becomes 10, while bu and bv still cover the full border of the texture.
        float b = std::min({border, rect.width * 0.5f, rect.height * 0.5f});
        float bu = border / tw, bv = border / th;
        const float xs[4] = {rect.x, rect.x + b, rect.x + rect.width - b, rect.x + rect.width};
        const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - b, rect.y + rect.height};
        const float us[4] = {0.0f, bu, 1.0f - bu, 1.0f};
        const float vs[4] = {0.0f, bv, 1.0f - bv, 1.0f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Drops slices without area, such as the middle column when the two borders meet.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                addQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                        {0, 0}, {1, 1}, color, Vec4(0.0f));
            }
        return;
    }
    addQuad(rect.min(), rect.max(), uv0, uv1, {0, 0}, {1, 1}, color, params);
}

// Text never touches the bound image: its quads join the current batch and keep their place in the
// paint order.
void Renderer::Impl::addText(const std::string& text, const Rect& rect, const Color& color, float fontSize,
                             int horizontal, int vertical, bool wrap) {
    if (!font || text.empty() || color.a <= 0.0f) return;
    TextStyle style;
    style.fontSize = fontSize > 0.0f ? fontSize : 14.0f;
    style.horizontal = horizontal;
    style.vertical = vertical;
    style.wrap = wrap;
    // The 1 in x marks a glyph quad, and the 0 in y keeps text from asking for the fill program.
    for (const TextQuad& q : font->layout(text, rect, style))
        addQuad(q.min, q.max, q.uvMin, q.uvMax, {0, 0}, {1, 1}, color, Vec4(1.0f, 0.0f, 1.0f, 0.0f));
}

// Draws all queued quads with one image texture and leaves the queue empty, also when nothing can
// be drawn.
void Renderer::Impl::flushUi(GLuint imageTexture) {
    // Submission is the driver's time, not the UI's own: hand it back to the prepare total.
    double start = threadSeconds();
    // Done in a destructor so that the early return below is refunded as well.
    struct Refund {
        double& prepare;
        double start;
        ~Refund() { prepare -= threadSeconds() - start; }
    } refund{prepare, start};
    // Chosen before the flag is cleared for the next batch.
    gl::Program& program = uiFills ? ui : uiPlain;
    uiFills = false;
    // The queue is emptied even without a valid program; otherwise these quads would end up in a
    // later batch with another texture.
    if (uiIndices.empty() || !program.valid()) {
        uiVertices.clear();
        uiIndices.clear();
        return;
    }
    // Checked at flush time, after the batch's text has been laid out, so the upload includes
    // glyphs which that layout added.
    if (font && font->atlas().version() != fontVersion) {
        if (!fontTexture) glGenTextures(1, &fontTexture);
        state.bindForUpload(fontTexture);
        // Atlas rows are single bytes without padding; the default alignment of 4 would misread
        // widths that are not multiples of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GlyphAtlas& atlas = font->atlas();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        fontVersion = atlas.version();
    }
    state.useProgram(program.id());
    program.set("u_screen", uiSize);
    program.set("u_image", 0);
    program.set("u_font", 1);
    state.bindTexture(0, imageTexture ? imageTexture : whiteTexture);
    state.bindTexture(1, fontTexture ? fontTexture : whiteTexture);
    // Without a depth test, the order of the indices alone decides what lies on top.
    state.setDepth(false, false);
    state.setCull(gl::Cull::None);
    state.setBlend(gl::Blend::Alpha);
    // Bound before the index buffer, since the vertex array object records the element buffer
    // binding.
    state.bindVao(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices.size() * sizeof(float)), uiVertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uiIndices.size() * 4), uiIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(uiIndices.size()), GL_UNSIGNED_INT, nullptr);
    ++gl::drawCalls;
    uiVertices.clear();
    uiIndices.clear();
}

void Renderer::Impl::drawUi(GLuint fbo, int width, int height) {
    CpuTimer timer(prepare);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    uiSize = Vec2(float(width), float(height));
    // A nearly full atlas starts afresh before this frame's text is laid out.
    if (font && font->atlas().fullness() > 0.85f) font->resetAtlas();
    uiVertices.clear();
    uiIndices.clear();
    // The first sprite with another texture flushes an empty queue, which returns without a draw.
    GLuint bound = whiteTexture;

    if (Scene* scene = engine.activeScene()) {
        for (const UiDrawItem& item : ui::collectDrawList(*scene)) {
            switch (item.kind) {
                case UiDrawItem::Kind::Image: {
                    Rect r = item.rect;
                    Vec4 uv(0, 0, 1, 1);
                    // Both sizes must be positive, as the aspect and the divisions below depend on
                    // them.
                    if (item.preserveAspect && item.sprite && item.sprite->pixelSize().x > 0 &&
                        item.sprite->pixelSize().y > 0) {
                        float aspect = item.sprite->pixelSize().x / item.sprite->pixelSize().y;
                        // A 200 by 100 sprite in a 100 by 100 rectangle gets w = 100 and h = 50,
                        // centred 25 down. With edgeFill the quad stays 100 high and v runs from
                        // -0.5 to 1.5.
                        float w = std::min(r.width, r.height * aspect), h = w / aspect;
                        const Rect fitted(r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h);
                        if (item.edgeFill) {
                            // The whole rectangle, its texture coordinates running past the fitted
                            // sprite: the clamped edge texels fill the rest.
                            uv = Vec4((r.x - fitted.x) / w, (r.y - fitted.y) / h, r.width / w, r.height / h);
                        } else {
                            r = fitted;
                        }
                    }
                    addSprite(r, item.color, item.sprite, int(item.fillMethod), item.fillAmount,
                              item.fillOrigin, item.fillClockwise, uv, bound);
                    break;
                }
                case UiDrawItem::Kind::RawImage:
                    // An amount of 1 turns filling off, so the method, origin and direction passed
                    // here have no effect.
                    addSprite(item.rect, item.color, item.sprite, 0, 1.0f, 0, true, item.uvRect, bound);
                    break;
                case UiDrawItem::Kind::Text:
                    addText(item.text, item.rect, item.color, item.fontSize, horizontalPart(item.alignment),
                            verticalPart(item.alignment), item.wrap);
                    break;
            }
        }
    }
    // Queued after the canvases and therefore painted over them; bound carries on, so a batch can
    // span both lists.
    for (const GuiDrawItem& item : Gui::drawList()) {
        switch (item.kind) {
            case GuiDrawItem::Kind::Box:
            case GuiDrawItem::Kind::Texture:
                addSprite(item.rect, item.color, item.sprite, 0, 1.0f, 0, true, Vec4(0, 0, 1, 1), bound);
                break;
            case GuiDrawItem::Kind::Text:
                addText(item.text, item.rect, item.color, item.fontSize, horizontalPart(item.alignment),
                        verticalPart(item.alignment), item.wrap);
                break;
        }
    }
    // Sends the last batch, which no later texture change would flush.
    flushUi(bound);
}

}  // namespace hunt::render
