#pragma once
// Texture: an image made by code ({"texture": "checker", "size": 64}), kept as RGBA8 pixels on the
// CPU so headless runs and tests can read it; the GL backend uploads it when it is first drawn.
// A render target ({"texture": "render", "name": "scope", "width": 256, "height": 256}) has no
// pixels: a camera draws into it and materials sample it. Specs are cached by the asset library,
// so a camera's target and a material's texture written with the same spec are one texture.
//
// Generators: "white", "black", "checker" (size, cells, colors [a, b]), "noise" (size, seed,
// scale), "gradient" (size, stops: [[t, r, g, b, a], ...], vertical), "ramp" (a 256 x 1 colour
// ramp: red/green/blue curves as stops [[t, v], ...], see ColorRamp), "render" (render target).

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace hunt {

class Texture : public Asset {
public:
    static constexpr const char* kKind = "texture";

    Texture() = default;
    Texture(int width, int height, const Color& fill = Color(1.0f));
    /// An image whose pixels are still being made, on another thread: the first reader waits for them.
    /// They come as RGBA (4 bytes a pixel) or as the alpha of black (1 byte a pixel, as setAlpha).
    Texture(int width, int height, std::future<std::vector<uint8_t>> pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// RGBA8, rows from the bottom (GL's order), width * height * 4 bytes; for an alpha-only texture
    /// one byte a pixel, the alpha of black. Empty for render targets.
    const std::vector<uint8_t>& pixels() const;
    Color pixel(int x, int y) const;
    /// On an alpha-only texture, makes it RGBA first.
    void setPixel(int x, int y, const Color& c);
    /// Replaces every pixel; `rgba` must hold width * height * 4 bytes.
    void setPixels(std::vector<uint8_t> rgba);
    /// Makes every pixel black at the given alpha, one byte a pixel kept (a quarter of RGBA): for a
    /// mask. `alpha` must hold width * height bytes.
    void setAlpha(std::vector<uint8_t> alpha);
    bool alphaOnly() const;

    /// True for a texture a camera draws into.
    bool isRenderTarget() const { return m_renderTarget; }
    /// Makes this a render target of the given size (no pixels are kept).
    void makeRenderTarget(int width, int height);

    /// Bilinear filtering (else nearest) and repeat wrapping (else clamp to the edge).
    bool linearFilter = true;
    bool repeat = true;
    bool mipmaps = false;

    /// Bumped by every change of the pixels; the backend uploads again when it moves.
    uint64_t version() const { return m_version; }

private:
    /// Takes the pixels made on another thread, waiting for them if need be.
    void settle() const;

    int m_width = 0;
    int m_height = 0;
    bool m_renderTarget = false;
    mutable bool m_alphaOnly = false;
    mutable std::vector<uint8_t> m_pixels;
    mutable std::future<std::vector<uint8_t>> m_later;
    uint64_t m_version = 1;
};

/// A colour-correction ramp: for each channel, a curve of (input, output) stops in [0, 1].
struct ColorRamp {
    std::vector<Vec2> red{{0, 0}, {1, 1}};
    std::vector<Vec2> green{{0, 0}, {1, 1}};
    std::vector<Vec2> blue{{0, 0}, {1, 1}};

    /// A 256 x 1 texture: pixel i holds the curves' outputs for input i / 255.
    std::shared_ptr<Texture> bake() const;
    /// The curve's output at `t`, linear between stops; stops need not be sorted.
    static float evaluate(const std::vector<Vec2>& curve, float t);
};

}  // namespace hunt
