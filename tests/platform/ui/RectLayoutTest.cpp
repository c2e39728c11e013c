// Anchored layout: where an element lands on the screen for its anchors, pivot, anchored position
// and size, at canvas scales 1 and 1.5; children inside their parents; the canvas scale factor.

#include "UiTestSupport.h"

#include <cmath>

namespace hunt::testing {
namespace {

// Compares with a small tolerance, because scaled anchors and sizes pick up float rounding. The
// text names the case, since many cases fail on these same lines.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// One placement and its result. The size is the anchor span times the parent plus the size delta,
// and the pivot lands at the anchor point plus the position. For "top bar" the width is 1280 + 0
// and the height 0 + 40; the pivot, on the top edge, is at 720 - 5 = 715, so the bottom is at 715
// - 40 = 675.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    /// In canvas units on a 1280 x 720 canvas; the screen rect is this times the scale.
    Rect expected;
};

// clang-format off
const LayoutCase kCases[] = {
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
    {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1170, 610, 100, 100}},
    {"bottom-right anchor, centre pivot", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-60, 60}, {80, 80}, {1180, 20, 80, 80}},
    {"pivot apart from the anchor", {0, 0}, {0, 0}, {1, 1}, {300, 200}, {100, 40}, {200, 160, 100, 40}},
    {"stretched, inset by the size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
    {"stretched, moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -10}, {0, 0}, {30, -10, 1280, 720}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 40}, {0, 675, 1280, 40}},
    {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {60, -100}, {20, 50, 60, 620}},
};
// clang-format on

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<float> {};

TEST_P(RectLayoutTest, AnchorsPivotPositionAndSizePlaceTheElement) {
    const float scale = GetParam();
    setScreen(int(1280 * scale), int(720 * scale));
    Canvas& canvas = makeCanvas();
    // Every expected value below is multiplied by this scale, so the test stops here if the canvas
    // disagrees.
    ASSERT_FLOAT_EQ(canvas.scaleFactor(), scale);
    for (const LayoutCase& c : kCases) {
        // Elements of earlier cases stay under the canvas. That does no harm, as each one is laid
        // out against the canvas and not against its siblings.
        SceneObject& o = scene().createObject(c.name, &canvas.object());
        RectTransform& rt = o.addComponent<RectTransform>();
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.position);
        rt.setSizeDelta(c.size);

        const Rect& e = c.expected;
        expectRect(rt.screenRect(), Rect(e.x * scale, e.y * scale, e.width * scale, e.height * scale),
                   c.name);
        // The laid-out rectangle is in canvas units around the pivot; the world position is the pivot.
        expectRect(rt.rect(), Rect(-c.pivot.x * e.width, -c.pivot.y * e.height, e.width, e.height), c.name);
        // For "centre" at scale 1.5 this is (540 + 100, 310 + 50) * 1.5 = (960, 540), the middle
        // of a 1920 x 1080 screen.
        const Vec2 pivotAt = (e.position() + e.size() * c.pivot) * scale;
        EXPECT_NEAR(rt.worldPosition().x, pivotAt.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt.worldPosition().y, pivotAt.y, 1e-3f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(CanvasScales, RectLayoutTest, ::testing::Values(1.0f, 1.5f));

TEST_F(UiTest, ChildrenLayOutInsideTheirParentsThroughPlainObjectsAndScales) {
    setScreen(1920, 1080);  // scale 1.5
    Canvas& canvas = makeCanvas();
    SceneObject& panel = element(canvas.object(), "Panel", {100, 100}, {400, 200});
    // An object without a RectTransform passes its parent's rectangle on.
    SceneObject& group = scene().createObject("Group", &panel);
    SceneObject& corner = element(group, "Corner", {0, 0}, {50, 50}, {1, 1});
    SceneObject& fill = scene().createObject("Fill", &panel);
    RectTransform& fillRt = fill.addComponent<RectTransform>();
    fillRt.setAnchors({0, 0}, {1, 1});
    fillRt.setSizeDelta({0, 0});

    // The panel is (150, 150, 600, 300) in pixels, so its upper right corner is at (750, 450). The
    // element hangs from that corner with 75 x 75 pixels and starts at (675, 375), just as if
    // Group were not in between.
    expectRect(corner.getComponent<RectTransform>()->screenRect(), Rect(675, 375, 75, 75), "corner");
    expectRect(fillRt.screenRect(), Rect(150, 150, 600, 300), "fill");

    // Scaling the panel about its pivot (its lower left corner) scales what it holds with it.
    panel.transform().setLocalScale(Vec3(2, 2, 1));
    expectRect(panel.getComponent<RectTransform>()->screenRect(), Rect(150, 150, 1200, 600), "scaled panel");
    // The doubled panel has its upper right corner at (1350, 750), and the 150 x 150 element still
    // touches it: 1350 - 150 = 1200 and 750 - 150 = 600.
    expectRect(corner.getComponent<RectTransform>()->screenRect(), Rect(1200, 600, 150, 150),
               "scaled corner");
    // The layout rectangle itself keeps its canvas units.
    EXPECT_EQ(panel.getComponent<RectTransform>()->size(), Vec2(400, 200));
}

TEST_F(UiTest, SettingTheWorldPositionPutsThePivotThereInCanvasUnits) {
    setScreen(1920, 1080);
    Canvas& canvas = makeCanvas();
    SceneObject& panel = element(canvas.object(), "Panel", {200, 100}, {400, 300});
    SceneObject& button = element(panel, "Button", {10, 10}, {80, 80}, {0.5f, 0.5f});
    RectTransform& rt = *button.getComponent<RectTransform>();

    // Takes screen pixels and replaces the {10, 10} the button was made with.
    rt.setWorldPosition(Vec2(900, 600));
    EXPECT_NEAR(rt.worldPosition().x, 900, 1e-3f);
    EXPECT_NEAR(rt.worldPosition().y, 600, 1e-3f);
    // Panel centre on the screen: (200 + 200, 100 + 150) * 1.5 = (600, 375).
    EXPECT_NEAR(rt.anchoredPosition().x, (900 - 600) / 1.5f, 1e-3f);
    // 225 pixels above the panel's centre are 150 canvas units; the x above is 300 / 1.5 = 200.
    EXPECT_NEAR(rt.anchoredPosition().y, (600 - 375) / 1.5f, 1e-3f);
}

TEST_F(UiTest, TheCanvasScaleFollowsTheScreenAgainstTheReferenceResolution) {
    struct Case {
        int width, height;
        float match;
        bool withScreen;
        float expected;
    };
    // The reference is 1280 x 720. Match 0 takes the width ratio, 640 / 1280 = 0.5, and match 1
    // the height ratio, 720 / 720 = 1. Halfway, the ratios 2 and 1 blend to their geometric mean,
    // the root of 2, and not to 1.5.
    const Case cases[] = {
        {1280, 720, 0, true, 1.0f},
        {1920, 1080, 0, true, 1.5f},
        {640, 720, 0, true, 0.5f},
        {640, 720, 1, true, 1.0f},
        {2560, 720, 0.5f, true, std::sqrt(2.0f)},
        {1920, 1080, 0, false, 2.0f},
    };
    Canvas& canvas = makeCanvas();
    // Set for all cases, yet only the last one, which doesn't scale with the screen, may show it.
    canvas.pixelScale = 2.0f;
    for (const Case& c : cases) {
        setScreen(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        canvas.scaleWithScreenSize = c.withScreen;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // Whatever the scale, the canvas in its own units must span the full screen width: at 640
        // pixels and scale 0.5 it is 1280 units wide.
        EXPECT_NEAR(canvas.rect().width * canvas.scaleFactor(), float(c.width), 1e-2f);
    }
}

}  // namespace
}  // namespace hunt::testing
