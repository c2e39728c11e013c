/*
 * Draws the UI's sprites from formulas. A generator reads size and colours from a JSON spec,
 * queues shapes on a Canvas as signed distance functions, and hands the canvas to finish(), which
 * turns it into a texture. Distances must reach the canvas in pixels, because the half pixel
 * either side of an edge becomes the anti-aliasing; shapes laid out in relative units are scaled
 * back first. Shapes join with min, intersect with max, and paint in the order queued. A constant
 * at the end registers the generators under "sprite" when it is initialised.
 */
#include "platform/render/SpriteImages.h"

#include "platform/core/Parallel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace hunt {

namespace {

// ---- Signed distances (negative inside), in the units of their arguments -----------------------

float sdCircle(Vec2 p, float r) { return glm::length(p) - r; }
float sdBox(Vec2 p, Vec2 half) {
    Vec2 d = glm::abs(p) - half;
    // The first term counts outside the box, the second inside. With half (2, 1), the point (5, 5)
    // gives d = (3, 4) and distance 5; the centre gives d = (-2, -1) and distance -1, to the
    // nearer side.
    return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
// The box shrinks by r before it grows by r, so the outer size stays `half`. That needs r no
// larger than the smaller half side.
float sdRoundBox(Vec2 p, Vec2 half, float r) { return sdBox(p, half - Vec2(r)) - r; }
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // h is how far along the segment the nearest point lies; clamping it to 0..1 gives round ends.
    // The tiny floor avoids dividing by zero when a equals b, which then gives a circle.
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-8f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
float sdRing(Vec2 p, float r, float halfWidth) { return std::abs(glm::length(p) - r) - halfWidth; }
// Needs at least one point, and neighbouring points must differ, since each edge is divided by its
// squared length. The outline closes itself: j starts at the last point. Either winding works.
float sdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        // Squared distances are compared, so a single square root at the end is enough.
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // The sign flips for each edge that a horizontal ray from p crosses, so an odd count means
        // inside. One end of the edge is tested with >= and the other with <, so a corner at
        // exactly p's height is not counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Shape a with b cut out: inside a by 3 (-3) but inside b by 1 (-1) gives max(-3, 1) = 1, which is
// outside.
float opSub(float a, float b) { return std::max(a, -b); }

/// An image big enough (the scope's mask is a million pixels) to share its rows among threads.
bool isBig(int w, int h) { return size_t(w) * size_t(h) >= (size_t(1) << 18); }

/// Calls `row(y)` for every row of an image of `h` rows and `w` columns, a big image's rows shared
/// among a few threads; every pixel depends on itself alone, so the bytes are the same however the
/// rows are shared.
template <class Row>
void forEachRow(int w, int h, const Row& row) {
    // Rows may run at the same time and in any order, so `row` must write nothing that another row
    // reads or writes.
    parallelFor(size_t(h), isBig(w, h) ? 1 : size_t(h), [&](size_t y) { row(int(y)); });
}

/// An RGBA float canvas that shapes are painted onto, anti-aliased from their distances. The
/// strokes are kept and drawn row by row when the texture is made: each pixel sees them in order,
/// as it would stroke by stroke, without a float picture of the whole image in memory.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h) {}
    int width() const { return m_w; }
    int height() const { return m_h; }

    /// Paints where `sd` (in pixels, given the pixel centre) is negative, colour per pixel.
    void paint(std::function<float(Vec2)> sd, std::function<Color(Vec2)> color) {
        // The functions run later, possibly on another thread after the generator has returned, so
        // they must capture by value and never refer to the generator's locals.
        m_strokes.push_back({std::move(sd), std::move(color)});
    }
    void paint(std::function<float(Vec2)> sd, const Color& c) {
        paint(std::move(sd), [c](Vec2) { return c; });
    }
    /// Cuts a shape out (makes it transparent), anti-aliased.
    void erase(std::function<float(Vec2)> sd) { m_strokes.push_back({std::move(sd), nullptr}); }

    std::shared_ptr<Texture> toTexture() const {
        std::shared_ptr<Texture> t;
        // A big image (the scope's mask) is drawn on threads of its own while the load goes on; it is
        // seldom shown at once, and the first to read its pixels waits for them.
        if (isBig(m_w, m_h)) {
            // The task takes a copy of the canvas, strokes included, because the caller's canvas
            // is a local that is gone before the thread finishes. If no thread starts, t stays
            // null and the block below draws the image here.
            try {
                t = std::make_shared<Texture>(
                    m_w, m_h, std::async(std::launch::async, [canvas = *this] { return canvas.kept(); }));
            } catch (const std::system_error&) {
                // no thread to be had: drawn here
            }
        }
        if (!t) {
            t = std::make_shared<Texture>(m_w, m_h, Color(0.0f));
            std::vector<uint8_t> bytes = kept();
            // The length alone tells the two formats apart: one byte per pixel is alpha, four are
            // RGBA. Sizes start at 1 x 1, so the two can't be confused.
            if (bytes.size() == size_t(m_w) * size_t(m_h))
                t->setAlpha(std::move(bytes));
            else
                t->setPixels(std::move(bytes));
        }
        t->repeat = false;
        return t;
    }

private:
    /// What the texture keeps: RGBA, or for a picture all in black (the scope's mask) its alpha alone.
    std::vector<uint8_t> kept() const {
        std::vector<uint8_t> rgba = draw();
        const size_t count = size_t(m_w) * size_t(m_h);
        // Colour counts even where a pixel is fully transparent. An unpainted pixel is transparent
        // white, so a picture keeps only its alpha if black strokes have covered every pixel, as
        // the scope mask's first fill does.
        for (size_t i = 0; i < count; ++i)
            if (rgba[i * 4] != 0 || rgba[i * 4 + 1] != 0 || rgba[i * 4 + 2] != 0) return rgba;
        std::vector<uint8_t> alpha(count);
        for (size_t i = 0; i < count; ++i) alpha[i] = rgba[i * 4 + 3];
        return alpha;
    }

    std::vector<uint8_t> draw() const {
        std::vector<uint8_t> bytes(size_t(m_w) * size_t(m_h) * 4);
        forEachRow(m_w, m_h, [&](int y) {
            // Each row has its own float buffer, so rows share nothing but the strokes, which they
            // only read. It starts as transparent white.
            std::vector<Color> row(size_t(m_w), Color(1, 1, 1, 0));
            for (const Stroke& stroke : m_strokes)
                stroke.color ? paintRow(stroke, y, row) : eraseRow(stroke, y, row);
            // Rows are written in rising y, and y points up in the shapes, so the first row in
            // memory is the bottom of the picture.
            uint8_t* out = &bytes[size_t(y) * size_t(m_w) * 4];
            for (size_t i = 0; i < size_t(m_w); ++i)
                for (int k = 0; k < 4; ++k)
                    out[i * 4 + size_t(k)] = uint8_t(std::lround(clamp01(row[i][k]) * 255.0f));
        });
        return bytes;
    }

    /// A shape painted with a colour, or cut out when it has none.
    struct Stroke {
        std::function<float(Vec2)> sd;
        // Empty marks a stroke that erases; draw() picks between paintRow and eraseRow by it.
        std::function<Color(Vec2)> color;
    };

    void paintRow(const Stroke& stroke, int y, std::vector<Color>& row) const {
        for (int x = 0; x < m_w; ++x) {
            Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Coverage falls from 1 to 0 across one pixel at the edge: distance -0.5 gives 1, 0
            // gives 0.5 and 0.5 gives 0. A distance in other units would make the edge too hard or
            // too blurred.
            float coverage = std::clamp(0.5f - stroke.sd(p), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            Color src = stroke.color(p);
            src.a *= coverage;
            Color& dst = row[size_t(x)];
            float a = src.a + dst.a * (1.0f - src.a);
            // Source over destination with colours not premultiplied. Black at alpha 0.5 over a
            // blank pixel gives (0 * 0.5 + 1 * 0 * 0.5) / 0.5 = 0, so the blank's white doesn't
            // bleed into the edge. When both are transparent, a is 0 and the division is skipped.
            Vec3 rgb = a > 0.0f ? (Vec3(src) * src.a + Vec3(dst) * dst.a * (1.0f - src.a)) / a : Vec3(src);
            dst = Color(rgb, a);
        }
    }
    void eraseRow(const Stroke& stroke, int y, std::vector<Color>& row) const {
        for (int x = 0; x < m_w; ++x) {
            float coverage = std::clamp(0.5f - stroke.sd(Vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
            // Only alpha shrinks; the colour stays, so a hole cut in black is still black for
            // kept().
            row[size_t(x)].a *= 1.0f - coverage;
        }
    }

    int m_w, m_h;
    std::vector<Stroke> m_strokes;
};

// A missing key gives the fallback, but a key that is present with the wrong shape throws. Alpha
// defaults to 1, and values are not limited to 0..1 here.
Color specColor(const nlohmann::ordered_json& spec, const char* key, Color fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    const auto& v = spec[key];
    if (!v.is_array() || v.size() < 3)
        throw std::runtime_error(std::string("sprite: '") + key + "' is [r, g, b, a?]");
    return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                 v.size() > 3 ? v[3].get<float>() : 1.0f);
}

float specNumber(const nlohmann::ordered_json& spec, const char* key, float fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    if (!spec[key].is_number()) throw std::runtime_error(std::string("sprite: '") + key + "' takes a number");
    return spec[key].get<float>();
}

struct SpriteSize {
    int w, h;
};
SpriteSize specSize(const nlohmann::ordered_json& spec, int w, int h) {
    int sw = int(specNumber(spec, "width", float(w)));
    int sh = int(specNumber(spec, "height", float(h)));
    if (sw < 1 || sh < 1 || sw > 4096 || sh > 4096)
        throw std::runtime_error("sprite: width and height must be 1..4096");
    return {sw, sh};
}

// Records the size from the canvas rather than the texture, whose pixels may still be being drawn.
// `border` is in pixels.
std::shared_ptr<Asset> finish(const Canvas& c, float border = 0.0f) {
    auto s = std::make_shared<SpriteImage>();
    s->texture = c.toTexture();
    s->border = border;
    s->setPixelSize(Vec2(float(c.width()), float(c.height())));
    return s;
}

// ---- Shapes -------------------------------------------------------------------------------------

std::shared_ptr<Asset> makeWhite(const nlohmann::ordered_json& spec) {
    auto [w, h] = specSize(spec, 4, 4);
    Canvas c(w, h);
    Color col = specColor(spec, "color", Color(1.0f));
    // A constant distance of -1 is full coverage in every pixel, so the image's sides have no soft
    // edge.
    c.paint([](Vec2) { return -1.0f; }, col);
    return finish(c);
}

std::shared_ptr<Asset> makeRoundRect(const nlohmann::ordered_json& spec, bool button) {
    auto [w, h] = specSize(spec, button ? 192 : 128, button ? 72 : 128);
    // A radius is capped at half the shorter side, as sdRoundBox needs: a button 72 high rounds by
    // 36 at most.
    float r = std::min(specNumber(spec, "radius", button ? 14.0f : 16.0f), std::min(w, h) * 0.5f);
    float borderWidth = specNumber(spec, "border", button ? 2.0f : 0.0f);
    Color col = specColor(spec, "color", Color(1.0f));
    Color edge = specColor(spec, "borderColor", Color(Vec3(col) * 0.55f, col.a));
    // The half size equals the centre, so the shape fills the image. The outermost pixel centres
    // along a straight side lie half a pixel inside and get full coverage.
    Vec2 centre(float(w) * 0.5f, float(h) * 0.5f), half = centre;
    Canvas c(w, h);
    auto shape = [=](Vec2 p) { return sdRoundBox(p - centre, half, r); };
    if (button) {
        // Lit from above: lighter at the top.
        c.paint(shape, [=](Vec2 p) { return Color(Vec3(col) * (0.82f + 0.18f * p.y / float(h)), col.a); });
    } else {
        c.paint(shape, col);
    }
    // Shifting by half the width and taking abs leaves a band just inside the edge: for width 2,
    // shape distances from -2 to 0 are painted, so the outline never spills out of the image.
    if (borderWidth > 0.0f)
        c.paint([=](Vec2 p) { return std::abs(shape(p) + borderWidth * 0.5f) - borderWidth * 0.5f; }, edge);
    // The sprite's border takes in the corner curve and the edge line with a pixel to spare: 14 +
    // 2 + 1 = 17 for a default button.
    return finish(c, r + borderWidth + 1.0f);
}

std::shared_ptr<Asset> makeCircle(const nlohmann::ordered_json& spec) {
    auto [w, h] = specSize(spec, 64, 64);
    Color col = specColor(spec, "color", Color(1.0f));
    Vec2 centre(float(w) * 0.5f, float(h) * 0.5f);
    // The half pixel left free lets the soft edge end inside the image: at 64 x 64 the radius is
    // 31.5, and coverage reaches 0 at 32.
    float r = std::min(w, h) * 0.5f - 0.5f;
    Canvas c(w, h);
    c.paint([=](Vec2 p) { return sdCircle(p - centre, r); }, col);
    return finish(c);
}

std::shared_ptr<Asset> makeCoin(const nlohmann::ordered_json& spec) {
    auto [w, h] = specSize(spec, 64, 64);
    Vec2 centre(float(w) * 0.5f, float(h) * 0.5f);
    float r = std::min(w, h) * 0.5f - 0.5f;
    Canvas c(w, h);
    c.paint([=](Vec2 p) { return sdCircle(p - centre, r); }, Color(0.78f, 0.55f, 0.10f, 1));
    c.paint([=](Vec2 p) { return sdCircle(p - centre, r * 0.84f); },
            [=](Vec2 p) {
                // The highlight sits up and to the left of the centre, where t is 0. The face's
                // farthest point is about 1.26 r from it, so t stays below 1 and needs no clamp.
                float t = glm::length(p - centre + Vec2(r * 0.3f, -r * 0.3f)) / (r * 1.4f);
                return Color(lerp(Vec3(1.0f, 0.9f, 0.45f), Vec3(0.93f, 0.68f, 0.15f), t), 1.0f);
            });
    c.paint([=](Vec2 p) { return sdRing(p - centre, r * 0.62f, r * 0.05f); }, Color(0.80f, 0.58f, 0.12f, 1));
    return finish(c);
}

std::shared_ptr<Asset> makeCrosshair(const nlohmann::ordered_json& spec) {
    auto [w, h] = specSize(spec, 64, 64);
    Color col = specColor(spec, "color", Color(1.0f));
    Vec2 centre(float(w) * 0.5f, float(h) * 0.5f);
    float s = std::min(w, h) * 0.5f;
    // Works in units of half the shorter side and returns pixels. `grow` thickens the lines and
    // dot together: at 64 x 64 a line's half width is 0.035 * 32 = 1.12 pixels, and 2.24 for the
    // outline.
    auto shape = [=](float grow) {
        return [=](Vec2 p) {
            Vec2 q = (p - centre) / s;
            float t = 0.035f + grow;
            float d =
                std::min({sdSegment(q, {0.22f, 0}, {0.9f, 0}, t), sdSegment(q, {-0.22f, 0}, {-0.9f, 0}, t),
                          sdSegment(q, {0, 0.22f}, {0, 0.9f}, t), sdSegment(q, {0, -0.22f}, {0, -0.9f}, t),
                          sdCircle(q, 0.05f + grow)});
            return d * s;
        };
    };
    Canvas c(w, h);
    // A dark outline keeps it readable against snow and sky.
    c.paint(shape(0.035f), Color(0, 0, 0, 0.55f * col.a));
    // Painted after the outline, so that only the dark fringe still shows.
    c.paint(shape(0.0f), col);
    return finish(c);
}

std::shared_ptr<Asset> makeScopeMask(const nlohmann::ordered_json& spec) {
    auto [w, h] = specSize(spec, 1024, 1024);
    Vec2 centre(float(w) * 0.5f, float(h) * 0.5f);
    float r = std::min(w, h) * 0.48f;
    // Half widths in pixels, with floors so that the lines survive in a small mask. At 1024 x
    // 1024, r is about 491.5, line about 2 and post about 10.8.
    float line = std::max(1.0f, r * 0.004f), post = std::max(3.0f, r * 0.022f);
    Canvas c(w, h);
    // The order matters: fill all black, cut the lens, shade its rim, then draw the reticle, which
    // the cut would otherwise remove. Keep every stroke black, or kept() stores four bytes a pixel
    // instead of one.
    c.paint([](Vec2) { return -1.0f; }, Color(0, 0, 0, 1));
    c.erase([=](Vec2 p) { return sdCircle(p - centre, r); });
    // The lens darkens towards its rim.
    c.paint([=](Vec2 p) { return sdCircle(p - centre, r); },
            [=](Vec2 p) {
                float t = glm::length(p - centre) / r;
                // Clear up to 0.82 of the radius, then darker to alpha 0.85 at the rim; halfway,
                // at 0.91, it is 0.425.
                return Color(0, 0, 0, 0.85f * std::clamp((t - 0.82f) / 0.18f, 0.0f, 1.0f));
            });
    auto reticle = [=](Vec2 p) {
        Vec2 q = p - centre;
        float thin = std::min(sdBox(q, Vec2(r, line)), sdBox(q, Vec2(line, r)));
        // Thick posts at the right, left and bottom, from 0.6 r out to r; the top has only the
        // thin line.
        float posts = std::min({sdBox(q - Vec2(r * 0.8f, 0), Vec2(r * 0.2f, post)),
                                sdBox(q + Vec2(r * 0.8f, 0), Vec2(r * 0.2f, post)),
                                sdBox(q + Vec2(0, r * 0.8f), Vec2(post, r * 0.2f))});
        // The max with the circle clips the lines to the lens.
        return std::max(std::min(thin, posts), sdCircle(q, r));
    };
    c.paint(reticle, Color(0, 0, 0, 1));
    return finish(c);
}

// ---- Icons, drawn white on a 2 x 2 square centred at 0, y up ------------------------------------

using IconShape = std::function<float(Vec2)>;

std::shared_ptr<Asset> makeIcon(const nlohmann::ordered_json& spec, const IconShape& shape) {
    auto [w, h] = specSize(spec, 96, 96);
    Color col = specColor(spec, "color", Color(1.0f));
    // Scaling by the shorter side keeps an icon unstretched and centred in an oblong image. The
    // shape's result is multiplied by s to turn it back into pixels.
    float s = std::min(w, h) * 0.5f;
    Vec2 centre(float(w) * 0.5f, float(h) * 0.5f);
    Canvas c(w, h);
    c.paint([=](Vec2 p) { return shape((p - centre) / s) * s; }, col);
    return finish(c);
}

// Ten corners, 36 degrees apart from straight up, alternating between the outer and inner radius.
std::vector<Vec2> starPoints(float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + float(i) * kPi / 5.0f;
        float r = (i % 2 == 0) ? outer : inner;
        v.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return v;
}

// Shared by both sound icons. The box reaches x = -0.37, past the cone's narrow end at -0.5, so no
// seam shows between them.
float speaker(Vec2 q) {
    float body = sdBox(q - Vec2(-0.55f, 0), Vec2(0.18f, 0.22f));
    float cone = sdPolygon(q, {{-0.5f, 0.22f}, {-0.1f, 0.6f}, {-0.1f, -0.6f}, {-0.5f, -0.22f}});
    return std::min(body, cone);
}

// Gives an icon's distance function, or an empty one for an unknown name. makeIcon calls it
// without a check, so each icon name registered below needs a branch here.
IconShape iconShape(const std::string& name) {
    if (name == "icon_pause")
        return [](Vec2 q) {
            return std::min(sdRoundBox(q - Vec2(-0.32f, 0), {0.14f, 0.6f}, 0.05f),
                            sdRoundBox(q - Vec2(0.32f, 0), {0.14f, 0.6f}, 0.05f));
        };
    if (name == "icon_aim")
        return [](Vec2 q) {
            float d = sdRing(q, 0.55f, 0.06f);
            for (Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
                d = std::min(d, sdSegment(q, dir * 0.25f, dir * 0.85f, 0.05f));
            return std::min(d, sdCircle(q, 0.07f));
        };
    if (name == "icon_fire")
        return [](Vec2 q) { return std::min(sdRing(q, 0.7f, 0.08f), sdCircle(q, 0.42f)); };
    if (name == "icon_breath")
        return [](Vec2 q) {
            return std::min({sdSegment(q, {-0.7f, 0.35f}, {0.5f, 0.35f}, 0.07f),
                             sdSegment(q, {-0.7f, 0.0f}, {0.7f, 0.0f}, 0.07f),
                             sdSegment(q, {-0.7f, -0.35f}, {0.3f, -0.35f}, 0.07f)});
        };
    if (name == "icon_night")
        return [](Vec2 q) { return opSub(sdCircle(q, 0.65f), sdCircle(q - Vec2(0.3f, 0.22f), 0.52f)); };
    if (name == "icon_zoom")
        return [](Vec2 q) {
            Vec2 c(-0.12f, 0.12f);
            float d =
                std::min(sdRing(q - c, 0.45f, 0.08f), sdSegment(q, {0.22f, -0.22f}, {0.72f, -0.72f}, 0.11f));
            d = std::min(d, sdSegment(q, c - Vec2(0.22f, 0), c + Vec2(0.22f, 0), 0.06f));
            return std::min(d, sdSegment(q, c - Vec2(0, 0.22f), c + Vec2(0, 0.22f), 0.06f));
        };
    if (name == "icon_settings")
        return [](Vec2 q) {
            float a = std::atan2(q.y, q.x);
            // cos(8a) makes eight teeth; multiplying by 3 and clamping flattens tops and gaps, so
            // the radius runs between 0.44 and 0.72.
            float teeth = 0.58f + 0.14f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
            return opSub(glm::length(q) - teeth, sdCircle(q, 0.24f));
        };
    if (name == "icon_sound_on")
        return [](Vec2 q) {
            float waves =
                std::min(sdRing(q - Vec2(-0.1f, 0), 0.38f, 0.05f), sdRing(q - Vec2(-0.1f, 0), 0.62f, 0.05f));
            waves = std::max(waves, -q.x + 0.05f);  // only the right-hand arcs
            // Keeps the arcs within a wedge that widens to the right: at x = 0.3, |y| may reach
            // 0.275.
            waves = std::max(waves, std::abs(q.y) - 0.55f * (q.x + 0.2f));
            return std::min(speaker(q), waves);
        };
    if (name == "icon_sound_off")
        return [](Vec2 q) {
            float cross = std::min(sdSegment(q, {0.15f, 0.3f}, {0.7f, -0.3f}, 0.06f),
                                   sdSegment(q, {0.15f, -0.3f}, {0.7f, 0.3f}, 0.06f));
            return std::min(speaker(q), cross);
        };
    if (name == "icon_back")
        return [](Vec2 q) {
            return std::min(sdPolygon(q, {{-0.7f, 0.0f}, {-0.15f, 0.5f}, {-0.15f, -0.5f}}),
                            sdSegment(q, {-0.3f, 0.0f}, {0.65f, 0.0f}, 0.12f));
        };
    if (name == "icon_lock")
        return [](Vec2 q) {
            float body = sdRoundBox(q - Vec2(0, -0.25f), {0.5f, 0.4f}, 0.08f);
            // The ring is cut off below y = 0.15, exactly the top of the body (-0.25 + 0.4), so
            // the shackle stands on it.
            float shackle = std::max(sdRing(q - Vec2(0, 0.18f), 0.3f, 0.08f), -(q.y - 0.15f));
            float hole = sdCircle(q - Vec2(0, -0.22f), 0.09f);
            // The hole is taken out last, from body and shackle together.
            return opSub(std::min(body, shackle), hole);
        };
    if (name == "icon_star") {
        // The points are worked out once here and copied into the function, not rebuilt for each
        // pixel.
        auto pts = starPoints(0.85f, 0.36f);
        return [pts](Vec2 q) { return sdPolygon(q, pts); };
    }
    return nullptr;
}

// Wraps a texture asset instead of drawing one. The sprite takes the texture's own size; this
// spec's width and height are not read.
std::shared_ptr<Asset> makeTextureSprite(const nlohmann::ordered_json& spec) {
    if (!spec.is_object() || !spec.contains("texture"))
        throw std::runtime_error(
            "sprite: \"texture\" needs a texture spec ({\"sprite\": \"texture\", \"texture\": ...})");
    auto s = std::make_shared<SpriteImage>();
    s->texture = std::dynamic_pointer_cast<Texture>(AssetLibrary::get("texture", spec["texture"]));
    if (!s->texture) throw std::runtime_error("sprite: not a texture: " + spec["texture"].dump());
    s->setPixelSize(Vec2(float(s->texture->width()), float(s->texture->height())));
    return s;
}

// Initialising this constant does the registering; its value isn't used here. The drawing
// generators work on their own canvas and change no shared state, which new ones must keep to if
// workers may run them.
const bool kRegistered = [] {
    AssetLibrary::allowWorkers("sprite");
    AssetLibrary::registerGenerator("sprite", "white", makeWhite);
    AssetLibrary::registerGenerator("sprite", "panel",
                                    [](const nlohmann::ordered_json& s) { return makeRoundRect(s, false); });
    AssetLibrary::registerGenerator("sprite", "button",
                                    [](const nlohmann::ordered_json& s) { return makeRoundRect(s, true); });
    AssetLibrary::registerGenerator("sprite", "circle", makeCircle);
    AssetLibrary::registerGenerator("sprite", "coin", makeCoin);
    AssetLibrary::registerGenerator("sprite", "crosshair", makeCrosshair);
    AssetLibrary::registerGenerator("sprite", "scope_mask", makeScopeMask);
    AssetLibrary::registerGenerator("sprite", "texture", makeTextureSprite);
    for (const char* icon :
         {"icon_pause", "icon_aim", "icon_fire", "icon_breath", "icon_night", "icon_zoom", "icon_settings",
          "icon_sound_on", "icon_sound_off", "icon_back", "icon_lock", "icon_star"}) {
        std::string name = icon;
        // The name is captured by value because the loop variable is gone when the generator runs;
        // the shape is looked up on each call.
        AssetLibrary::registerGenerator(
            "sprite", name, [name](const nlohmann::ordered_json& s) { return makeIcon(s, iconShape(name)); });
    }
    return true;
}();

}  // namespace

}  // namespace hunt
