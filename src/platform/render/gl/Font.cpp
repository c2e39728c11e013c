/*
 * Turns UTF-8 text into screen quads backed by a single-channel glyph atlas. layout decodes the
 * text, breakLines splits it by summing glyph advances, and a second pass places each glyph and
 * reads its atlas position. Widths and bitmaps come through glyph, which renders a character with
 * FreeType the first time and then answers from m_glyphs. The atlas and m_glyphs must be emptied
 * together, since cached entries hold atlas coordinates. The face carries one current pixel size,
 * so setSize has to run before a glyph is loaded or metrics are read.
 */
#include "platform/render/gl/Font.h"

#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace hunt::render {

// ---- Atlas ---------------------------------------------------------------------------------------

GlyphAtlas::GlyphAtlas(int size) : m_size(size), m_pixels(size_t(size) * size_t(size), 0) {}

// Fills shelves left to right and does not go back to an earlier one. `x` and `y` are written only
// on success; the bitmap must hold `h` rows, `pitch` bytes apart.
bool GlyphAtlas::add(int w, int h, const uint8_t* bitmap, int pitch, int& x, int& y) {
    // One pixel of space around each glyph keeps bilinear sampling from reaching a neighbour.
    if (w + 2 > m_size || h + 2 > m_size) return false;
    if (m_cursorX + w + 1 > m_size) {
        // The next shelf starts below the tallest glyph of this one plus an empty row: a shelf at
        // 1 with height 20 fills rows 1 to 20, and the next begins at 22.
        m_shelfY += m_shelfHeight + 1;
        m_shelfHeight = 0;
        m_cursorX = 1;
    }
    if (m_shelfY + h + 1 > m_size) return false;
    x = m_cursorX;
    y = m_shelfY;
    for (int row = 0; row < h; ++row)
        std::memcpy(&m_pixels[size_t(y + row) * size_t(m_size) + size_t(x)], bitmap + ptrdiff_t(row) * pitch,
                    size_t(w));
    m_cursorX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    ++m_version;
    return true;
}

void GlyphAtlas::clear() {
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
    m_shelfY = 1;
    m_shelfHeight = 0;
    m_cursorX = 1;
    ++m_version;
}

float GlyphAtlas::fullness() const { return float(m_shelfY + m_shelfHeight) / float(m_size); }

// ---- UTF-8 -----------------------------------------------------------------------------------------

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes and the top bits of the code point.
        // For E3 81 82, `extra` is 2 and `cp` goes 0x3, 0xC1, 0x3042.
        size_t extra = 0;
        char32_t cp = 0;
        if ((c >> 5) == 6)
            extra = 1, cp = c & 0x1f;
        else if ((c >> 4) == 14)
            extra = 2, cp = c & 0x0f;
        else if ((c >> 3) == 30)
            extra = 3, cp = c & 0x07;
        // Checks that the last continuation byte lies inside the input before any of them is read;
        // a sequence cut off at the end fails here.
        bool ok = extra > 0 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips one byte only, so a valid character right after a broken lead byte is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// ---- Font ------------------------------------------------------------------------------------------

std::string Font::defaultFontPath() {
    if (const char* env = std::getenv("HUNT_FONT"); env && std::filesystem::exists(env)) return env;
    for (const char* p : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/opentype/noto-cjk/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

std::unique_ptr<Font> Font::openDefault() {
    std::string path = defaultFontPath();
    if (path.empty()) {
        log::error("RENDER",
                   "Noto Sans CJK is not installed (Debian package fonts-noto-cjk); text is not drawn");
        return nullptr;
    }
    auto font = std::make_unique<Font>(path, 0);
    if (!font->valid()) return nullptr;
    return font;
}

// On failure m_face stays null and valid() is false; a library that did start is kept for the
// destructor to close.
Font::Font(const std::string& path, int faceIndex) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log::error("RENDER", "FreeType could not start");
        return;
    }
    m_library = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), faceIndex, &face) != 0) {
        log::error("RENDER", "font '" + path + "' could not be read");
        return;
    }
    m_face = face;
}

Font::~Font() {
    // The face belongs to the library, so it has to go first.
    if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

// Needs a loaded face. m_currentSize starts at 0, below the clamp range, so the first request
// reaches FreeType.
void Font::setSize(int pixelSize) {
    if (pixelSize == m_currentSize) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(m_face), 0, FT_UInt(pixelSize));
    m_currentSize = pixelSize;
}

namespace {
int clampSize(int s) { return std::clamp(s, 4, 256); }
bool isWide(char32_t c) { return c >= 0x2E80; }
/// Japanese punctuation and small kana that must not begin a line.
bool noLineStart(char32_t c) {
    static const std::u32string kSet = U"、。，．！？：；」』）ー〜ぁぃぅぇぉっゃゅょァィゥェォッャュョ!?.,)";
    return kSet.find(c) != std::u32string::npos;
}
}  // namespace

FontMetrics Font::metrics(int pixelSize) {
    FontMetrics m;
    if (!m_face) return m;
    setSize(clampSize(pixelSize));
    auto* face = static_cast<FT_Face>(m_face);
    // FreeType gives these in 1/64 pixel: 832 becomes 13.0. The descender is negative for parts
    // below the baseline.
    m.ascender = float(face->size->metrics.ascender) / 64.0f;
    m.descender = float(face->size->metrics.descender) / 64.0f;
    m.lineHeight = float(face->size->metrics.height) / 64.0f;
    return m;
}

const GlyphInfo& Font::glyph(char32_t codepoint, int pixelSize) {
    pixelSize = clampSize(pixelSize);
    // Size and character share one key, so a letter takes one atlas place per size: 'A' at 14 is
    // 0x0000000E00000041.
    uint64_t key = (uint64_t(pixelSize) << 32) | uint64_t(codepoint);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
    GlyphInfo info;
    if (m_face) {
        auto* face = static_cast<FT_Face>(m_face);
        setSize(pixelSize);
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
        // Index 0 is the face's missing-character glyph; it is still loaded, so an absent
        // character can keep a shape and an advance.
        info.present = index != 0;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
            FT_GlyphSlot g = face->glyph;
            info.width = int(g->bitmap.width);
            info.height = int(g->bitmap.rows);
            info.bearingX = g->bitmap_left;
            info.bearingY = g->bitmap_top;
            info.advance = float(g->advance.x) / 64.0f;
            if (info.width > 0 && info.height > 0) {
                int x = 0, y = 0;
                if (!m_atlas.add(info.width, info.height, g->bitmap.buffer, g->bitmap.pitch, x, y)) {
                    // Full: start again. Glyphs already placed this frame are laid out anew next frame.
                    m_atlas.clear();
                    m_glyphs.clear();
                    m_atlas.add(info.width, info.height, g->bitmap.buffer, g->bitmap.pitch, x, y);
                }
                info.x = x;
                info.y = y;
            }
        }
    }
    // A failed load is cached too, as an empty entry, and not tried again. The reference survives
    // later inserts but not a clear, so use it before the next glyph call.
    return m_glyphs.emplace(key, info).first->second;
}

void Font::resetAtlas() {
    m_atlas.clear();
    m_glyphs.clear();
}

float Font::measure(std::u32string_view line, int pixelSize) {
    float w = 0.0f;
    for (char32_t c : line) w += glyph(c, pixelSize).advance;
    return w;
}

// Greedy: a line grows character by character, and on overflow is cut at the last remembered
// break. With 10-pixel characters and a width of 45, "aa bb" wraps to "aa" and "bb". The final
// flush runs even for empty text, so there is at least one line, which layout relies on.
std::vector<std::u32string> Font::breakLines(std::u32string_view text, float width, int pixelSize,
                                             bool wrap) {
    std::vector<std::u32string> lines;
    std::u32string current;
    float currentWidth = 0.0f;
    // Last place the current line may break: index into `current`, and whether a space is dropped there.
    size_t breakAt = std::u32string::npos;
    bool breakDropsSpace = false;
    auto flush = [&] {
        while (!current.empty() && current.back() == U' ') current.pop_back();
        lines.push_back(current);
        current.clear();
        currentWidth = 0.0f;
        breakAt = std::u32string::npos;
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flush();
            continue;
        }
        if (c == U'\r') continue;
        float advance = glyph(c, pixelSize).advance;
        // Punctuation that may not begin a line hangs past the edge instead.
        if (wrap && width > 0.0f && currentWidth + advance > width && c != U' ' && !noLineStart(c) &&
            !current.empty()) {
            // At the second `b` of that example breakAt is 2 and the space is dropped, so "aa" is
            // flushed and "b" carries over. A break at 0 would only give an empty line, so it
            // takes the other branch.
            if (breakAt != std::u32string::npos && breakAt > 0) {
                std::u32string rest = current.substr(breakAt + (breakDropsSpace ? 1 : 0));
                current.resize(breakAt);
                flush();
                current = rest;
                currentWidth = measure(current, pixelSize);
            } else {
                // No usable break, as in a word longer than the width: split right before this
                // character.
                flush();
            }
        }
        if (c == U' ') {
            breakAt = current.size();
            breakDropsSpace = true;
        } else if (isWide(c) && !current.empty() && !noLineStart(c)) {
            breakAt = current.size();
            breakDropsSpace = false;
        } else if (noLineStart(c) && breakAt == current.size()) {
            // Cancels the break left after a wide character, so this mark stays on that
            // character's line.
            breakAt = std::u32string::npos;
        }
        current.push_back(c);
        currentWidth += advance;
        if (isWide(c)) {
            // A break may also come right after a wide character.
            breakAt = current.size();
            breakDropsSpace = false;
        }
    }
    flush();
    return lines;
}

std::vector<TextQuad> Font::layout(std::string_view utf8, const Rect& rect, const TextStyle& style) {
    std::vector<TextQuad> quads;
    if (!m_face || utf8.empty()) return quads;
    int size = clampSize(int(std::lround(style.fontSize)));
    std::vector<std::u32string> lines = breakLines(decodeUtf8(utf8), rect.width, size, style.wrap);
    FontMetrics m = metrics(size);
    // From the top of the first line to the bottom of the last: three lines of 20 with ascender 16
    // and descender -4 give 40 + 20 = 60. In a rectangle from 0 to 100, `top` is then 100, 80 or
    // 60.
    float block = float(lines.size() - 1) * m.lineHeight + (m.ascender - m.descender);
    float top = style.vertical == 0   ? rect.y + rect.height
                : style.vertical == 1 ? rect.y + rect.height * 0.5f + block * 0.5f
                                      : rect.y + block;
    float invSize = 1.0f / float(m_atlas.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        float width = measure(line, size);
        float x = style.horizontal == 0   ? rect.x
                  : style.horizontal == 1 ? rect.x + (rect.width - width) * 0.5f
                                          : rect.x + rect.width - width;
        float pen = std::round(x);
        float baseline = std::round(top - m.ascender - float(i) * m.lineHeight);
        for (char32_t c : line) {
            const GlyphInfo& g = glyph(c, size);
            if (g.width > 0 && g.height > 0) {
                TextQuad q;
                q.min = Vec2(pen + float(g.bearingX), baseline + float(g.bearingY - g.height));
                q.max = Vec2(pen + float(g.bearingX + g.width), baseline + float(g.bearingY));
                // Atlas rows run down while screen y runs up, so the quad's lower edge takes the
                // bitmap's last row.
                q.uvMin = Vec2(float(g.x) * invSize, float(g.y + g.height) * invSize);
                q.uvMax = Vec2(float(g.x + g.width) * invSize, float(g.y) * invSize);
                quads.push_back(q);
            }
            pen += std::round(g.advance);
        }
    }
    return quads;
}

}  // namespace hunt::render
