// The slider's value: clamped to its range, rounded with whole numbers, and told to listeners only
// when the stored value changed; its fill and handle follow it, and a drag along it sets it.

#include "UiTestSupport.h"

#include "platform/core/BoundCall.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"

namespace hunt::testing {

/// Takes a slider's value through a dynamic bound call, as a menu's handler would.
class SliderProbe : public Component {
public:
    // Keeps every value in order, so a call too many shows as well as a wrong value.
    std::vector<float> got;
    void take(float v) { got.push_back(v); }
};

// The bound call finds its method by this string, so it must match the "take" given in the
// SliderTest constructor.
HUNT_REGISTER_COMPONENT(SliderProbe) { t.method("take", &SliderProbe::take); }

namespace {

// Hooks two listeners to one slider, a bound call into the probe and a plain function filling
// heard, so that tests can check that both are told the same. The slider covers x 100 to 500 and y
// 100 to 140.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        Canvas& canvas = makeCanvas();
        SceneObject& o = element(canvas.object(), "Slider", {100, 100}, {400, 40});
        slider = &o.addComponent<Slider>();
        probe = &scene().createObject("Probe").addComponent<SliderProbe>();
        // The final true makes the call pass on the slider's value in place of the empty argument.
        slider->onValueChanged.push_back(BoundCall{probe, "take", CallArg{}, true});
        slider->valueListeners().add([this](float v) { heard.push_back(v); });
    }

    Slider* slider = nullptr;
    SliderProbe* probe = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, SettingTheValueNotifiesOnlyWhenTheStoredValueChanges) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float start, set, stored;
        bool notified;
    };
    const Case cases[] = {
        {"same value", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
        {"a new value", 0, 1, false, 0.5f, 0.7f, 0.7f, true},
        {"above the range, at the top already", 0, 1, false, 1, 3, 1, false},
        {"below the range, at the bottom already", 0, 1, false, 0, -2, 0, false},
        {"above the range", 0, 1, false, 0.5f, 2, 1, true},
        {"below the range", 5, 15, false, 10, -1, 5, true},
        {"rounds to the same whole number", 0, 10, true, 3, 3.4f, 3, false},
        {"rounds to another whole number", 0, 10, true, 3, 3.6f, 4, true},
        {"a half rounds away from zero", 0, 10, true, 2, 2.5f, 3, true},
        {"clamped, then rounded", 0, 10, true, 10, 12.7f, 10, false},
    };
    for (const Case& c : cases) {
        // The range and rounding go in before the start value, which is meant for them: the 10 of
        // the 5 to 15 case lies outside the 0 to 1 of the case before it.
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->setValueWithoutNotify(c.start);
        probe->got.clear();
        heard.clear();

        // The comparison uses the value after clamping and rounding. From 3, setting 3.4 stores 3
        // again and tells nobody, while 3.6 stores 4 and does.
        EXPECT_EQ(slider->setValue(c.set), c.notified) << c.name;
        EXPECT_FLOAT_EQ(slider->value(), c.stored) << c.name;
        // Listeners get the stored value, not the one asked for, and get it once: setting 2 in a 0
        // to 1 range reports 1.
        const std::vector<float> expected = c.notified ? std::vector<float>{c.stored} : std::vector<float>{};
        EXPECT_EQ(probe->got, expected) << c.name;
        EXPECT_EQ(heard, expected) << c.name;
    }
}

TEST_F(SliderTest, TheFillAndTheHandleFollowTheValue) {
    // Area stretches over the whole slider, so the fill and handle positions below can be worked
    // out from the slider's own rectangle.
    SceneObject& area = scene().createObject("Area", &slider->object());
    RectTransform& areaRt = area.addComponent<RectTransform>();
    areaRt.setAnchors({0, 0}, {1, 1});
    areaRt.setSizeDelta({0, 0});
    RectTransform& fill = scene().createObject("Fill", &area).addComponent<RectTransform>();
    fill.setAnchors({0, 0}, {1, 1});
    fill.setSizeDelta({0, 0});
    RectTransform& handle = scene().createObject("Handle", &area).addComponent<RectTransform>();
    handle.setSizeDelta({20, 0});
    slider->fillRect = &fill;
    slider->handleRect = &handle;
    slider->minValue = 0;
    slider->maxValue = 200;

    slider->setValue(50);
    EXPECT_EQ(fill.anchorMax().x, 0.25f);
    // 50 of 200 is a quarter, so the fill takes 100 of the 400 pixels and the handle stands at 100
    // + 100 = 200, halfway up.
    EXPECT_EQ(fill.screenRect(), Rect(100, 100, 100, 40));
    EXPECT_EQ(handle.worldPosition(), Vec2(200, 120));

    slider->direction = SliderDirection::RightToLeft;
    slider->setValue(150);
    // 150 of 200 is 300 pixels, now measured from the right end at 500. The fill starts at 200,
    // and the handle sits at that left edge.
    EXPECT_EQ(fill.screenRect(), Rect(200, 100, 300, 40));
    EXPECT_EQ(handle.worldPosition(), Vec2(200, 120));
}

TEST_F(SliderTest, PressingAndDraggingAlongTheSliderSetsTheValue) {
    slider->minValue = 10;
    slider->maxValue = 50;
    slider->wholeNumbers = true;
    slider->setValueWithoutNotify(10);

    // A quarter along the 400-pixel slider.
    fingerDown(1, {200, 120});
    engine.step();
    // (200 - 100) / 400 is 0.25, and 10 + 0.25 * 40 = 20. The press alone sets the value, before
    // any drag.
    EXPECT_EQ(slider->value(), 20);
    fingerMove(1, {300, 130});
    engine.step();
    EXPECT_EQ(slider->value(), 30);
    fingerMove(1, {900, 130});  // past the end: the top of the range
    engine.step();
    EXPECT_EQ(slider->value(), 50);
    fingerUp(1, {900, 130});
    engine.step();
    // One entry per change: the silent starting 10 is missing, and the release adds nothing.
    EXPECT_EQ(probe->got, (std::vector<float>{20, 30, 50}));

    slider->interactable = false;
    fingerDown(2, {200, 120});
    // The same press gave 20 before; switched off, the slider keeps its 50.
    engine.step();
    EXPECT_EQ(slider->value(), 50);
}

TEST_F(UiTest, ASliderFromContentTakesItsRangeWhateverTheOrderOfItsFields) {
    engine.loadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Size", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Slider", "value": 3.6, "wholeNumbers": true, "minValue": 1, "maxValue": 10}]}]}]})");
    // In the content the value comes before the whole-number flag and the range. It must still end
    // as 3.6 rounded to 4 within 1 to 10, so it can't be settled against limits that haven't been
    // read yet.
    EXPECT_EQ(engine.get<Slider>("Canvas/Size").value(), 4);
}

}  // namespace
}  // namespace hunt::testing
