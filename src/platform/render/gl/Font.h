#pragma once
// Font: FreeType glyphs of Noto Sans CJK (Latin, Cyrillic and Japanese in one face) rendered on
// demand into a glyph atlas, and the layout of UTF-8 text in a rectangle: lines broken at "\n",
// wrapped at spaces (and between CJK characters) when asked, aligned on one of nine anchors.
// Works without a GL context; the UI renderer uploads the atlas when it changed.

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hunt::render {

/// A single-channel image that glyphs are packed into, row by row on shelves.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);
    int size() const { return m_size; }
    /// Coverage 0..255, rows from the top of the atlas (row 0 is v = 0).
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    /// Finds room for a w x h bitmap (rows from the top) and copies it; false when full.
    bool add(int w, int h, const uint8_t* bitmap, int pitch, int& x, int& y);
    void clear();
    /// Share of the atlas height in use, 0 to 1.
    float fullness() const;
    /// Bumped by every change.
    uint64_t version() const { return m_version; }

private:
    int m_size;
    std::vector<uint8_t> m_pixels;
    int m_shelfY = 1;
    int m_shelfHeight = 0;
    int m_cursorX = 1;
    uint64_t m_version = 1;
};

struct GlyphInfo {
    /// Place in the atlas (pixels; y from the top) and size of the bitmap.
    int x = 0, y = 0, width = 0, height = 0;
    /// From the pen position to the bitmap's left edge and top edge, pixels (y up).
    int bearingX = 0, bearingY = 0;
    float advance = 0.0f;
    /// The face has the character.
    bool present = false;
};

struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

/// One glyph placed on the screen: pixels with the origin at the bottom left, and its atlas UVs.
struct TextQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
};

struct TextStyle {
    /// Pixels.
    float fontSize = 14.0f;
    /// 0 left, 1 centre, 2 right.
    int horizontal = 0;
    /// 0 upper, 1 middle, 2 lower.
    int vertical = 0;
    bool wrap = false;
};

class Font {
public:
    /// The game's font (Noto Sans CJK, face 0), or null with a log line when it is not installed.
    static std::unique_ptr<Font> openDefault();
    /// The file of the default font, or empty when none of the known places has it.
    static std::string defaultFontPath();

    Font(const std::string& path, int faceIndex);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    bool valid() const { return m_face != nullptr; }

    /// The glyph at a pixel size (4 to 256), rendered into the atlas on first use.
    const GlyphInfo& glyph(char32_t codepoint, int pixelSize);
    FontMetrics metrics(int pixelSize);
    GlyphAtlas& atlas() { return m_atlas; }
    /// Empties the atlas; glyphs are rendered again as they are asked for.
    void resetAtlas();

    /// Width of one line of text in pixels.
    float measure(std::u32string_view line, int pixelSize);
    /// Glyph quads of `text` laid out in `rect` (screen pixels, origin bottom left).
    std::vector<TextQuad> layout(std::string_view utf8, const Rect& rect, const TextStyle& style);
    /// The lines `text` breaks into (at "\n", and at the width when wrapping).
    std::vector<std::u32string> breakLines(std::u32string_view text, float width, int pixelSize, bool wrap);

private:
    void setSize(int pixelSize);

    void* m_library = nullptr;
    void* m_face = nullptr;
    int m_currentSize = 0;
    /// A frame's text fits many times over; it starts afresh when nearly full.
    GlyphAtlas m_atlas{1024};
    std::unordered_map<uint64_t, GlyphInfo> m_glyphs;
};

/// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace hunt::render
