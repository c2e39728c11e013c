// Text in the three scripts the game speaks: UTF-8 decoding, glyphs from Noto Sans CJK, layout in
// a rectangle, and labels drawn on the screen by the immediate-mode Gui.

#include "RenderFixture.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/Font.h"
#include "platform/ui/Gui.h"

namespace hunt::testing {
namespace {

// The position in this array is also the screen band in ThreeLabels and the mask number in the
// last test, so both loops there count on exactly three words.
const char* const kHunt[] = {"Hunt", "Охота", "狩り"};

TEST(Utf8, DecodesEveryLengthAndReplacesBrokenBytes) {
    EXPECT_EQ(render::decodeUtf8("Hunt"), U"Hunt");
    EXPECT_EQ(render::decodeUtf8("Охота"), U"Охота");
    EXPECT_EQ(render::decodeUtf8("狩り"), U"狩り");
    // Four bytes make one character: the payload bits 0, 1F, 26 and 0C (hex) join six at a time
    // into 1F98C.
    EXPECT_EQ(render::decodeUtf8("\xF0\x9F\xA6\x8C"), U"\U0001F98C");
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(render::decodeUtf8("a\xFF"
                                 "b"),
              U"a\uFFFDb");
    // E7 opens a three-byte sequence, but only one continuation byte follows. Each of the two
    // bytes gets its own replacement character, rather than one for the whole fragment.
    EXPECT_EQ(render::decodeUtf8("\xE7\x8B"), U"\uFFFD\uFFFD") << "cut short";
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests may use the pointer
        // without checking it.
        font = render::Font::openDefault();
        if (!font) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    }
    std::unique_ptr<render::Font> font;
};

TEST_F(FontTest, EveryScriptHasItsGlyphs) {
    for (const char* word : kHunt) {
        for (char32_t c : render::decodeUtf8(word)) {
            const render::GlyphInfo& g = font->glyph(c, 32);
            EXPECT_TRUE(g.present) << word;
            // A non-empty bitmap can be asked of every character because none of the words
            // contains a space.
            EXPECT_GT(g.width * g.height, 0) << word;
            EXPECT_GT(g.advance, 0.0f) << word;
        }
        EXPECT_EQ(font->layout(word, Rect(0, 0, 400, 50), {32}).size(), render::decodeUtf8(word).size())
            << word;
    }
}

TEST_F(FontTest, LayoutAlignsInsideTheRectangle) {
    const Rect box(100, 100, 400, 200);
    struct Case {
        int horizontal, vertical;
    };
    // The pairs run along the diagonal, so three cases cover left, centre and right as well as
    // upper, middle and lower.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        render::TextStyle style{24, c.horizontal, c.vertical, false};
        auto quads = font->layout("Hunt", box, style);
        ASSERT_FALSE(quads.empty());
        Vec2 lo = quads.front().min, hi = quads.front().max;
        // Grows lo and hi into the box around all glyph quads. Here y points up, so lo.y is the
        // bottom of the text.
        for (auto& q : quads) lo = glm::min(lo, q.min), hi = glm::max(hi, q.max);
        EXPECT_GE(lo.x, box.x - 1);
        EXPECT_LE(hi.x, box.x + box.width + 1);
        EXPECT_GE(lo.y, box.y - 8) << "descenders may reach a little below";
        EXPECT_LE(hi.y, box.y + box.height);
        float mid = (lo.x + hi.x) * 0.5f;
        // The midpoints are 140, 300 and 460. Text starting at the left edge, 100, has its middle
        // at 100 plus half its width, so the tolerance of 30 admits words about 20 to 140 wide.
        const float expectedMid[] = {box.x + 40, box.center().x, box.x + box.width - 40};
        EXPECT_NEAR(mid, expectedMid[c.horizontal], 30) << c.horizontal;
        if (c.vertical == 0) {
            EXPECT_GT(lo.y, box.center().y) << "upper";
        } else if (c.vertical == 2) {
            EXPECT_LT(hi.y, box.center().y) << "lower";
        }
    }
}

TEST_F(FontTest, WrapsAtSpacesAndBetweenJapaneseCharacters) {
    auto latin = font->breakLines(U"the wolf ran away", 90, 20, true);
    ASSERT_GE(latin.size(), 2u);
    for (auto& line : latin) {
        EXPECT_LE(font->measure(line, 20), 90.0f);
        // The space at which a line breaks must not be carried over to the start of the next one.
        EXPECT_NE(line.front(), U' ');
    }
    auto japanese = font->breakLines(U"オオカミに逃げられた", 60, 20, true);
    // If a full-width character advances about the font size, 20, three fit into 60 and these ten
    // characters need four lines.
    EXPECT_GE(japanese.size(), 3u) << "no spaces needed";
    // The widths move the break about. At roughly 20 per character, 40 and 100 would both break
    // after the tenth character, just before the exclamation mark, unless the rule for punctuation
    // steps in.
    for (float width : {40.0f, 60.0f, 80.0f, 100.0f})
        for (auto& line : font->breakLines(U"オオカミに逃げられた！まて。", width, 20, true))
            EXPECT_TRUE(line.front() != U'！' && line.front() != U'。') << "punctuation never starts a line";
    EXPECT_EQ(font->breakLines(U"the wolf ran away", 90, 20, false).size(), 1u) << "no wrapping asked";
    // Wrapping is off and the width is ample, so only the newline can make the second line.
    EXPECT_EQ(font->breakLines(U"one\ntwo", 1000, 20, false).size(), 2u);
}

constexpr float kScreenW = 320, kScreenH = 180;

/// Draws the three words, one per band of the screen.
struct ThreeLabels : Component {
    void onGUI() override {
        GuiStyle style;
        style.fontSize = 40;
        style.normal.textColor = Color(1.0f);
        style.alignment = TextAnchor::MiddleCenter;
        const float w = kScreenW / 3.0f;
        for (int i = 0; i < 3; ++i) Gui::label(Rect(float(i) * w, 0, w, kScreenH), kHunt[i], style);
    }
};

TEST_F(RenderTest, TextInEveryScriptReachesTheScreen) {
    addCamera({0, 0, 0}).getComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    test().scene().createObject("Labels").addComponent<ThreeLabels>();
    Frame f = render(2);
    std::vector<bool> masks[3];
    for (int i = 0; i < 3; ++i) {
        // The fractions match the label rectangles, a third of the width each, so each mask holds
        // one word only.
        masks[i] = f.brightMask(float(i) / 3.0f, 0.0f, float(i + 1) / 3.0f, 1.0f, 0.5f);
        size_t lit = size_t(std::count(masks[i].begin(), masks[i].end(), true));
        EXPECT_GT(lit, 100u) << kHunt[i] << " drew glyphs";
        EXPECT_LT(lit, masks[i].size() / 3) << kHunt[i] << " is text, not a filled box";
    }
    // Placeholder boxes for missing glyphs would light pixels too, so the pictures of the words
    // must also differ from each other.
    EXPECT_NE(masks[0], masks[1]);
    EXPECT_NE(masks[1], masks[2]);
    EXPECT_NE(masks[0], masks[2]);
}

}  // namespace
}  // namespace hunt::testing
