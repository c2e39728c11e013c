// The UI over the 3D picture: a canvas's images (with their sprites, nine-sliced or filled) and
// text, drawn in order after the cameras.

#include "RenderFixture.h"

#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace hunt::testing {
namespace {

const char* const kCanvas = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": 1,
                                                          "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [320, 180]}], "children": [
    {"name": "Button", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 50], "sizeDelta": [90, 80]},
      {"type": "Image", "sprite": {"sprite": "button"}}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [110, 50], "sizeDelta": [100, 80]},
      {"type": "Text", "text": "Hunt", "fontSize": 40, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]},
    {"name": "Dial", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [220, 50], "sizeDelta": [80, 80]},
      {"type": "Image", "sprite": {"sprite": "circle"}, "color": [1, 0, 0, 1], "fillMethod": "Radial360",
       "fillAmount": 0.5, "fillOrigin": 0, "fillClockwise": true}]},
    {"name": "Kanji", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [110, 135], "sizeDelta": [100, 40]},
      {"type": "Text", "text": "狩り", "fontSize": 30, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 10], "sizeDelta": [300, 20]},
      {"type": "Image", "color": [0, 1, 0, 1], "fillMethod": "Horizontal", "fillAmount": 0.25}]}
  ]}]})";

TEST_F(RenderTest, CanvasImagesAndTextDrawWithTheirSprites) {
    test().loadSceneJson(kCanvas);
    render();
    // New glyphs in a later frame make the glyph atlas change under textures already drawn.
    test().get<Text>("Canvas/Label").text = "Охота";
    Frame f = render();
    auto px = [&](float x, float y) { return f.at(x / 320.0f, y / 180.0f); };

    // The button's sprite: light, with rounded corners left dark.
    Vec3 button = px(55, 90);
    EXPECT_GT(button.r, 0.7f) << "the sprite's pixels, not a black box";
    EXPECT_LT(px(10.5f, 129.5f).r, button.r * 0.8f) << "a rounded corner";
    // Text between them: some lit pixels, mostly dark.
    auto mask = f.brightMask(110 / 320.0f, 50 / 180.0f, 210 / 320.0f, 130 / 180.0f, 0.5f);
    size_t lit = size_t(std::count(mask.begin(), mask.end(), true));
    EXPECT_GT(lit, 150u);
    EXPECT_LT(lit, mask.size() / 2);
    // Half a dial, filled clockwise from the bottom: the left half.
    EXPECT_GT(px(240, 90).r, 0.8f);
    EXPECT_LT(px(280, 90).r, 0.2f);
    mask = f.brightMask(110 / 320.0f, 135 / 180.0f, 210 / 320.0f, 175 / 180.0f, 0.5f);
    EXPECT_GT(size_t(std::count(mask.begin(), mask.end(), true)), 60u) << "text laid out after other images";
    // A quarter of a bar, from the left.
    EXPECT_GT(px(40, 20).g, 0.8f);
    EXPECT_LT(px(150, 20).g, 0.2f);
}

TEST_F(RenderTest, AnEdgeFilledImageCoversAScreenOfAnyShapeAroundItsRoundSprite) {
    test().loadSceneJson(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": 1,
                                                              "backgroundColor": [1, 1, 1, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [320, 180]}], "children": [
        {"name": "Mask", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "sprite": {"sprite": "scope_mask", "width": 256, "height": 256},
           "preserveAspect": true, "edgeFill": true}]}]}]})");
    Frame f = render();
    EXPECT_GT(f.at(0.46f, 0.42f).r, 0.8f) << "the scope's clear circle in the middle";
    for (float x : {0.02f, 0.98f})
        for (float y : {0.05f, 0.5f, 0.95f})
            EXPECT_LT(f.at(x, y).r, 0.1f) << "black out to the edge " << x << "," << y;
    // Still round: as far across as it is high, in pixels.
    const float aspect = 16.0f / 9.0f;
    EXPECT_LT(f.at(0.5f + 0.5f / aspect, 0.4f).r, 0.3f) << "the circle ends where the mask's height does";
    EXPECT_GT(f.at(0.5f + 0.36f / aspect, 0.4f).r, 0.6f);
}

}  // namespace
}  // namespace hunt::testing
