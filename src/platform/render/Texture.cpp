/*
 * Turns JSON specs into images held as bytes on the CPU. The generators, registered under the kind
 * "texture" during static initialisation, read their spec, throw on values they reject, and hand
 * back a Texture that is filled or set up as a render target. A Texture's bytes are either present
 * in `m_pixels` or still owed by the future `m_later`, so methods that read or change them call
 * settle() first. Changes to the bytes move `m_version`. ColorRamp evaluates three curves and
 * bakes them into a 256 x 1 texture.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

namespace hunt {

namespace {

// Clamping first keeps colours outside 0 to 1 from wrapping when narrowed to a byte; 0.5 becomes
// 127.5 and rounds to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

// A spec that is not an object yields the fallback, because value() throws on other JSON types.
// The upper limit keeps a mistyped size from allocating a huge image.
int readSize(const nlohmann::ordered_json& spec, const char* key, int fallback) {
    int v = spec.is_object() ? spec.value(key, fallback) : fallback;
    if (v < 1 || v > 4096) throw std::runtime_error(std::string("texture: '") + key + "' must be 1 to 4096");
    return v;
}

// Alpha defaults to 1, and entries after the fourth are ignored.
Color readColor(const nlohmann::ordered_json& v) {
    if (!v.is_array() || v.size() < 3)
        throw std::runtime_error("texture: a colour is [r, g, b] or [r, g, b, a]");
    return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                 v.size() > 3 ? v[3].get<float>() : 1.0f);
}

std::shared_ptr<Asset> makeSolid(const nlohmann::ordered_json& spec, const Color& c) {
    int size = readSize(spec, "size", 4);
    return std::make_shared<Texture>(size, size, c);
}

std::shared_ptr<Asset> makeChecker(const nlohmann::ordered_json& spec) {
    int size = readSize(spec, "size", 64);
    int cells = std::max(1, spec.value("cells", 8));
    Color a(1.0f), b(0.2f, 0.2f, 0.2f, 1.0f);
    if (spec.contains("colors")) {
        // at() throws when fewer than two colours are listed.
        a = readColor(spec["colors"].at(0));
        b = readColor(spec["colors"].at(1));
    }
    auto t = std::make_shared<Texture>(size, size);
    // Integer division gives the cell of each pixel, and the parity of column plus row picks the
    // colour. With size 64 and 8 cells, x = 9 gives 72 / 64 = 1, so on row 0 that pixel takes `b`.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->setPixel(x, y, ((x * cells / size + y * cells / size) & 1) ? b : a);
    return t;
}

// Value noise: smooth random greys for ground detail and lens grime.
float hashNoise(int x, int y, int seed) {
    // The arithmetic is unsigned so that overflow wraps, which the mixing relies on; signed
    // overflow would be undefined. The same x, y and seed give the same grey on each run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

std::shared_ptr<Asset> makeNoise(const nlohmann::ordered_json& spec) {
    int size = readSize(spec, "size", 64);
    int seed = spec.value("seed", 1);
    // `scale` is the number of lattice cells across the image, at least one.
    float scale = std::max(1.0f, spec.value("scale", 8.0f));
    auto t = std::make_shared<Texture>(size, size);
    int period = std::max(1, int(scale));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With size 64 and scale 8, x = 12 lands at 1.5: cell 1, halfway to the next lattice
            // point. At x = 63 the position is 7.875, and its right neighbour, 8 % 8 = 0, is the
            // column the image starts with.
            float fx = float(x) / float(size) * scale, fy = float(y) / float(size) * scale;
            int ix = int(fx), iy = int(fy);
            float tx = fx - float(ix), ty = fy - float(iy);
            // Smoothstep flattens the slope at the lattice points, so cell borders do not show as
            // creases; 0.25 becomes about 0.156.
            tx = tx * tx * (3 - 2 * tx);
            ty = ty * ty * (3 - 2 * ty);
            // Wrap the lattice so the texture tiles.
            auto n = [&](int i, int j) { return hashNoise(i % period, j % period, seed); };
            float v =
                lerp(lerp(n(ix, iy), n(ix + 1, iy), tx), lerp(n(ix, iy + 1), n(ix + 1, iy + 1), tx), ty);
            t->setPixel(x, y, Color(v, v, v, 1.0f));
        }
    return t;
}

std::shared_ptr<Asset> makeGradient(const nlohmann::ordered_json& spec) {
    int size = readSize(spec, "size", 64);
    bool vertical = spec.value("vertical", true);
    std::vector<std::pair<float, Color>> stops;
    if (spec.contains("stops"))
        for (auto& s : spec["stops"]) {
            if (!s.is_array() || s.size() < 4)
                throw std::runtime_error("texture: a gradient stop is [t, r, g, b, a?]");
            stops.push_back({s[0].get<float>(), Color(s[1].get<float>(), s[2].get<float>(), s[3].get<float>(),
                                                      s.size() > 4 ? s[4].get<float>() : 1.0f)});
        }
    if (stops.empty()) stops = {{0.0f, Color(0, 0, 0, 1)}, {1.0f, Color(1.0f)}};
    // The search below compares neighbouring stops, so they must be in ascending order, whatever
    // order the spec used.
    std::sort(stops.begin(), stops.end(), [](auto& a, auto& b) { return a.first < b.first; });
    auto t = std::make_shared<Texture>(vertical ? 1 : size, vertical ? size : 1);
    for (int i = 0; i < size; ++i) {
        float u = size > 1 ? float(i) / float(size - 1) : 0.0f;
        // Each segment starting at or before `u` overwrites the one before it, so the last such
        // segment wins. With stops at 0, 0.5 and 1, u = 0.75 ends halfway between the second and
        // third. Before the first stop, the first colour holds.
        Color c = stops.front().second;
        for (size_t k = 1; k < stops.size(); ++k)
            if (u >= stops[k - 1].first) {
                float span = stops[k].first - stops[k - 1].first;
                // Two stops at the same position make a hard edge; taking the later one also
                // avoids dividing by zero.
                c = span > 0 ? lerp(stops[k - 1].second, stops[k].second, (u - stops[k - 1].first) / span)
                             : stops[k].second;
            }
        vertical ? t->setPixel(0, i, c) : t->setPixel(i, 0, c);
    }
    // With repeat on, linear filtering at one end would blend in the colour of the other end.
    t->repeat = false;
    return t;
}

// A missing curve means identity, while one that is present but empty is an error. Stops stay in
// spec order because evaluate() sorts them.
std::vector<Vec2> readCurve(const nlohmann::ordered_json& spec, const char* key) {
    std::vector<Vec2> curve;
    if (!spec.contains(key)) return {{0, 0}, {1, 1}};
    for (auto& s : spec[key]) {
        if (!s.is_array() || s.size() != 2)
            throw std::runtime_error("texture: a ramp stop is [input, output]");
        curve.emplace_back(s[0].get<float>(), s[1].get<float>());
    }
    if (curve.empty()) throw std::runtime_error(std::string("texture: ramp curve '") + key + "' is empty");
    return curve;
}

std::shared_ptr<Asset> makeRamp(const nlohmann::ordered_json& spec) {
    ColorRamp ramp;
    if (spec.is_object()) {
        ramp.red = readCurve(spec, "red");
        ramp.green = readCurve(spec, "green");
        ramp.blue = readCurve(spec, "blue");
    }
    return ramp.bake();
}

std::shared_ptr<Asset> makeRenderTarget(const nlohmann::ordered_json& spec) {
    auto t = std::make_shared<Texture>();
    t->makeRenderTarget(readSize(spec, "width", 256), readSize(spec, "height", 256));
    t->repeat = false;
    return t;
}

// The constant exists for its initialiser, which registers the generators as a side effect before
// they can be looked up by name.
const bool kRegistered = [] {
    AssetLibrary::allowWorkers("texture");
    AssetLibrary::registerGenerator("texture", "white",
                                    [](const nlohmann::ordered_json& s) { return makeSolid(s, Color(1)); });
    AssetLibrary::registerGenerator(
        "texture", "black", [](const nlohmann::ordered_json& s) { return makeSolid(s, Color(0, 0, 0, 1)); });
    AssetLibrary::registerGenerator("texture", "checker", makeChecker);
    AssetLibrary::registerGenerator("texture", "noise", makeNoise);
    AssetLibrary::registerGenerator("texture", "gradient", makeGradient);
    AssetLibrary::registerGenerator("texture", "ramp", makeRamp);
    AssetLibrary::registerGenerator("texture", "render", makeRenderTarget);
    return true;
}();

}  // namespace

Texture::Texture(int width, int height, const Color& fill) : m_width(width), m_height(height) {
    assert(width > 0 && height > 0 && "Texture: width and height must be positive");
    m_pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = toByte(fill.r);
        m_pixels[i + 1] = toByte(fill.g);
        m_pixels[i + 2] = toByte(fill.b);
        m_pixels[i + 3] = toByte(fill.a);
    }
}

Texture::Texture(int width, int height, std::future<std::vector<uint8_t>> pixels)
    : m_width(width), m_height(height), m_later(std::move(pixels)) {
    assert(width > 0 && height > 0 && "Texture: width and height must be positive");
}

// get() empties the future, so later calls return at once. An exception thrown by the worker
// surfaces here, in whichever method touched the pixels first. The members are mutable so that
// const readers can do this.
void Texture::settle() const {
    if (!m_later.valid()) return;
    m_pixels = m_later.get();
    const size_t count = size_t(m_width) * size_t(m_height);
    // The byte count alone tells the two formats apart: for 64 x 64, 4096 bytes are alpha only and
    // 16384 are RGBA.
    m_alphaOnly = m_pixels.size() == count;
    assert((m_alphaOnly || m_pixels.size() == count * 4) &&
           "Texture: the pixels made later hold width * height bytes, or four times as many");
}

// The format is unknown until the worker's bytes arrive, so even this query may wait.
bool Texture::alphaOnly() const {
    settle();
    return m_alphaOnly;
}

const std::vector<uint8_t>& Texture::pixels() const {
    settle();
    return m_pixels;
}

// Coordinates outside the image read the nearest edge pixel. A texture without pixels, such as a
// render target, gives Color(0.0f).
Color Texture::pixel(int x, int y) const {
    settle();
    if (m_pixels.empty()) return Color(0.0f);
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const size_t i = size_t(y) * size_t(m_width) + size_t(x);
    if (m_alphaOnly) return Color(0.0f, 0.0f, 0.0f, float(m_pixels[i]) / 255.0f);
    const uint8_t* p = &m_pixels[i * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Each call moves the version, so filling a new 64 x 64 image takes it from 1 to 4097.
void Texture::setPixel(int x, int y, const Color& c) {
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height && !m_renderTarget &&
           "Texture::setPixel: inside the image, and not on a render target");
    settle();
    if (m_alphaOnly) {
        // Zeroed colour bytes with the old alpha copied in keep every other pixel looking as it
        // did.
        std::vector<uint8_t> rgba(m_pixels.size() * 4, 0);
        for (size_t i = 0; i < m_pixels.size(); ++i) rgba[i * 4 + 3] = m_pixels[i];
        m_pixels = std::move(rgba);
        m_alphaOnly = false;
    }
    uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    ++m_version;
}

void Texture::setPixels(std::vector<uint8_t> rgba) {
    assert(rgba.size() == size_t(m_width) * size_t(m_height) * 4 &&
           "Texture::setPixels: width * height * 4 bytes");
    // The pending result must be consumed even though it is thrown away; otherwise the next reader
    // would settle and overwrite the new pixels with the old ones.
    settle();
    m_pixels = std::move(rgba);
    m_alphaOnly = false;
    ++m_version;
}

void Texture::setAlpha(std::vector<uint8_t> alpha) {
    assert(alpha.size() == size_t(m_width) * size_t(m_height) && "Texture::setAlpha: width * height bytes");
    settle();
    m_pixels = std::move(alpha);
    m_alphaOnly = true;
    ++m_version;
}

void Texture::makeRenderTarget(int width, int height) {
    m_width = width;
    m_height = height;
    m_renderTarget = true;
    settle();
    m_alphaOnly = false;
    m_pixels.clear();
    ++m_version;
}

// Inputs outside the stops take the nearest end's output, and an empty curve returns `t` itself.
// With stops (0, 0), (0.5, 0.8) and (1, 1), t = 0.75 is halfway along the second segment and gives
// 0.9. Sorting works on a copy, so the caller's curve keeps its order.
float ColorRamp::evaluate(const std::vector<Vec2>& curve, float t) {
    if (curve.empty()) return t;
    std::vector<Vec2> sorted = curve;
    std::sort(sorted.begin(), sorted.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    if (t <= sorted.front().x) return sorted.front().y;
    for (size_t i = 1; i < sorted.size(); ++i)
        if (t <= sorted[i].x) {
            float span = sorted[i].x - sorted[i - 1].x;
            return span > 0 ? lerp(sorted[i - 1].y, sorted[i].y, (t - sorted[i - 1].x) / span) : sorted[i].y;
        }
    return sorted.back().y;
}

std::shared_ptr<Texture> ColorRamp::bake() const {
    auto t = std::make_shared<Texture>(256, 1);
    for (int i = 0; i < 256; ++i) {
        // Dividing by 255 makes the first and last texels land exactly on inputs 0 and 1. Outputs
        // beyond that range are clamped when stored.
        float x = float(i) / 255.0f;
        t->setPixel(i, 0, Color(evaluate(red, x), evaluate(green, x), evaluate(blue, x), 1.0f));
    }
    t->repeat = false;
    return t;
}

}  // namespace hunt
