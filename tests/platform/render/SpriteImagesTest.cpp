// The UI's sprites drawn by code: every generator gives pixels of the asked size, with the shape
// its name promises.

#include "TestEngine.h"

#include "platform/render/SpriteImages.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>

namespace hunt::testing {
namespace {

// Builds sprites from specs and reads their pixels back on the CPU, with no engine or window. The
// helper sprite passes a spec to Sprite::make and casts the result, so it gives null when the
// sprite is not a SpriteImage; alphaAt then samples the texture by fractions of its size. The
// later tests go below the sprites to Texture itself: pixels that arrive through a future, and
// masks of one byte a pixel that widen to four once a colour is written.
std::shared_ptr<SpriteImage> sprite(const nlohmann::ordered_json& spec) {
    return std::dynamic_pointer_cast<SpriteImage>(Sprite::make(spec));
}

// Fractions 0 and 1 map to the first and last pixel, and the cast rounds down: 0.5 of 256 wide
// gives 127. Nothing is clamped here, so stay within 0..1.
float alphaAt(const SpriteImage& s, float fx, float fy) {
    return s.texture->pixel(int(fx * float(s.texture->width() - 1)), int(fy * float(s.texture->height() - 1)))
        .a;
}

TEST(SpriteImages, EveryGeneratorDrawsItsShapeAtTheAskedSize) {
    const char* icons[] = {"icon_pause",     "icon_aim",  "icon_fire",     "icon_breath",
                           "icon_night",     "icon_zoom", "icon_settings", "icon_sound_on",
                           "icon_sound_off", "icon_back", "icon_lock",     "icon_star"};
    // Keyed by the whole pixel data, so two icons that look the same collapse into one entry and
    // the final count falls short.
    std::set<std::vector<uint8_t>> looks;
    for (const char* name : icons) {
        auto s = sprite({{"sprite", name}, {"width", 48}, {"height", 48}});
        ASSERT_TRUE(s && s->texture) << name;
        EXPECT_EQ(s->texture->width(), 48);
        EXPECT_EQ(s->pixelSize(), Vec2(48, 48));
        size_t covered = 0;
        // Starts at the first alpha byte and steps by four, which holds only for pixels stored as
        // RGBA. Of 2304 pixels, more than 115 and fewer than 2073 must be covered.
        for (size_t i = 3; i < s->texture->pixels().size(); i += 4) covered += s->texture->pixels()[i] > 128;
        EXPECT_GT(covered, 48u * 48u / 20) << name << " draws something";
        EXPECT_LT(covered, 48u * 48u * 9 / 10) << name << " is a shape, not a square";
        EXPECT_EQ(alphaAt(*s, 0, 0), 0.0f) << name << ": corners stay clear";
        looks.insert(s->texture->pixels());
    }
    EXPECT_EQ(looks.size(), std::size(icons)) << "every icon looks different";
}

TEST(SpriteImages, ShapesAndTheirEdges) {
    auto scope = sprite({{"sprite", "scope_mask"}, {"width", 256}, {"height", 256}});
    EXPECT_EQ(alphaAt(*scope, 0.02f, 0.02f), 1.0f) << "black outside the lens";
    EXPECT_LT(alphaAt(*scope, 0.3f, 0.3f), 0.1f) << "clear inside";
    EXPECT_EQ(alphaAt(*scope, 0.5f, 0.5f), 1.0f) << "the reticle crosses the middle";
    EXPECT_TRUE(scope->texture->alphaOnly()) << "a black mask keeps one byte a pixel";
    auto circle = sprite({{"sprite", "circle"}, {"color", {1, 0, 0, 1}}});
    EXPECT_EQ(alphaAt(*circle, 0.5f, 0.5f), 1.0f);
    EXPECT_EQ(alphaAt(*circle, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(circle->texture->pixel(32, 32), Color(1, 0, 0, 1)) << "the colour it was asked for";
    EXPECT_FALSE(circle->texture->alphaOnly());
    auto panel = sprite({{"sprite", "panel"}, {"width", 100}, {"height", 40}, {"radius", 10}});
    // One more than the radius of 10 that was asked for.
    EXPECT_EQ(panel->border, 11.0f) << "corners keep their size when stretched";
    EXPECT_EQ(alphaAt(*panel, 0.0f, 0.0f), 0.0f) << "rounded";
    // The middle of an edge is opaque right to the border; only the corners are cut.
    EXPECT_EQ(alphaAt(*panel, 0.5f, 0.0f), 1.0f);
    auto white = sprite({{"sprite", "white"}});
    EXPECT_EQ(white->texture->pixel(1, 1), Color(1.0f));
    EXPECT_TRUE(sprite({{"sprite", "coin"}}) && sprite({{"sprite", "crosshair"}}));
}

TEST(SpriteImages, ABigSpriteDrawnWhileTheLoadGoesOnIsWhole) {
    auto scope = sprite({{"sprite", "scope_mask"}, {"width", 1024}, {"height", 768}});
    ASSERT_TRUE(scope && scope->texture);
    EXPECT_EQ(scope->pixelSize(), Vec2(1024, 768)) << "known before the pixels are";
    EXPECT_EQ(alphaAt(*scope, 0.02f, 0.02f), 1.0f) << "black outside the lens";
    EXPECT_LT(alphaAt(*scope, 0.4f, 0.4f), 0.1f) << "clear inside";
    EXPECT_EQ(alphaAt(*scope, 0.5f, 0.5f), 1.0f) << "the reticle crosses the middle";
    EXPECT_TRUE(scope->texture->alphaOnly()) << "all in black: its alpha alone";
    // 786432 bytes, one a pixel, where RGBA would take four times that.
    EXPECT_EQ(scope->texture->pixels().size(), size_t(1024) * 768);
}

TEST(SpriteImages, PixelsMadeLaterReachEveryReaderAndEveryChange) {
    std::promise<std::vector<uint8_t>> made;
    // Built before its pixels exist. This same thread supplies them on the next line, so a read
    // placed in between would wait forever.
    Texture later(2, 1, made.get_future());
    made.set_value({10, 20, 30, 255, 40, 50, 60, 255});
    EXPECT_EQ(later.pixels()[4], 40);
    Texture changed(2, 1, std::async(std::launch::async, [] { return std::vector<uint8_t>(8, 255); }));
    // The write has to land on the finished pixels; if they arrived after it, they would cover it
    // with white.
    changed.setPixel(0, 0, Color(0, 0, 0, 1));
    EXPECT_EQ(changed.pixel(0, 0), Color(0, 0, 0, 1)) << "the change stays";
    EXPECT_EQ(changed.pixel(1, 0), Color(1.0f)) << "over the pixels made later";
    // Two bytes for two pixels make a mask, where the eight bytes above made RGBA: the amount of
    // data decides the format.
    Texture mask(2, 1, std::async(std::launch::async, [] { return std::vector<uint8_t>{0, 255}; }));
    EXPECT_TRUE(mask.alphaOnly()) << "a byte a pixel: the alpha of black";
    EXPECT_EQ(mask.pixel(1, 0), Color(0, 0, 0, 1));
}

TEST(SpriteImages, AMaskTakesColourOnlyOnceAColourIsSetOnIt) {
    auto scope = sprite({{"sprite", "scope_mask"}, {"width", 64}, {"height", 64}});
    Texture& t = *scope->texture;
    ASSERT_TRUE(t.alphaOnly());
    EXPECT_EQ(t.pixels().size(), 64u * 64u);
    // Copied as values before the write below changes how the pixels are stored.
    const Color corner = t.pixel(0, 0), middle = t.pixel(20, 24);
    EXPECT_EQ(corner, Color(0, 0, 0, 1)) << "black, opaque";
    const uint64_t version = t.version();
    // Red cannot be held in a mask of black, so this write widens the storage from 4096 to 16384
    // bytes.
    t.setPixel(40, 40, Color(1, 0, 0, 1));
    EXPECT_FALSE(t.alphaOnly());
    EXPECT_EQ(t.pixels().size(), 64u * 64u * 4);
    EXPECT_EQ(t.pixel(40, 40), Color(1, 0, 0, 1));
    EXPECT_EQ(t.pixel(0, 0), corner) << "the others keep their alpha over black";
    EXPECT_EQ(t.pixel(20, 24), middle);
    EXPECT_GT(t.version(), version) << "the backend uploads it again";
}

TEST(SpriteImages, TextureSpriteShowsATextureAndUnknownNamesStayPlain) {
    auto feed =
        sprite({{"sprite", "texture"}, {"texture", {{"texture", "render"}, {"width", 64}, {"height", 32}}}});
    ASSERT_TRUE(feed && feed->texture);
    EXPECT_TRUE(feed->texture->isRenderTarget());
    EXPECT_EQ(feed->pixelSize(), Vec2(64, 32));
    // Calls Sprite::make directly, because the helper's cast would turn a plain sprite into null
    // and hide whether one was made.
    auto plain = Sprite::make({{"sprite", "no_such_sprite"}, {"width", 10}});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<SpriteImage>(plain))
        << "the UI's plain sprite: a coloured rectangle";
    // A zero width is refused with an exception, not turned into an empty texture.
    EXPECT_THROW(Sprite::make({{"sprite", "panel"}, {"width", 0}}), std::runtime_error);
}

}  // namespace
}  // namespace hunt::testing
