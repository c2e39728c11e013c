// Pointers reaching UI elements: dragging, several fingers at once, buttons that take no press, the
// topmost element taking the pointer, and the pressed element keeping it.

#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

#include <functional>

namespace hunt::testing {
namespace {

/// Moves its element with the pointer, as the layout editor's previews do.
class DragMover : public Component, public DragHandler {
public:
    // Counted rather than flagged, so a drag that broke off and began again would show as 2.
    int begins = 0;
    int ends = 0;
    void onBeginDrag(const PointerEvent&) override { ++begins; }
    void onDrag(const PointerEvent& e) override {
        RectTransform& rt = *getComponent<RectTransform>();
        // The delta is in screen pixels and the anchored position in canvas units. At scale 1.5 a
        // move of 50 pixels is 33.3 units; without the division the element would run ahead of the
        // finger. The element needs a RectTransform under a canvas, as both pointers are used
        // unchecked.
        rt.setAnchoredPosition(rt.anchoredPosition() + e.delta / rt.canvas()->scaleFactor());
    }
    void onEndDrag(const PointerEvent&) override { ++ends; }
};

Button& makeButton(SceneObject& o, int& clicks) {
    Button& b = o.addComponent<Button>();
    // The listener holds a reference to the caller's counter, so the counter must outlive any
    // click on the button.
    b.clickListeners().add([&clicks] { ++clicks; });
    return b;
}

TEST_F(UiTest, ADragMovesTheElementWithTheFinger) {
    setScreen(1920, 1080);  // canvas scale 1.5
    Canvas& canvas = makeCanvas();
    SceneObject& preview = element(canvas.object(), "Preview", {100, 100}, {80, 80});
    DragMover& mover = preview.addComponent<DragMover>();
    const Vec2 start = centre(preview);

    fingerDown(1, start);
    engine.step();
    for (int i = 1; i <= 3; ++i) {
        // Each position is measured from the start, not from the last move: (50, -30), (100, -60),
        // (150, -90). The step after each one makes it a separate delta, and the first has to
        // begin the drag and still count in full.
        fingerMove(1, start + Vec2(50, -30) * float(i));
        engine.step();
    }
    // Released where the last move ended, so the release adds no distance of its own.
    fingerUp(1, start + Vec2(150, -90));
    engine.step();

    EXPECT_EQ(mover.begins, 1);
    EXPECT_EQ(mover.ends, 1);
    // 150 x 90 pixels are 100 x 60 canvas units at scale 1.5; nothing of the move is lost.
    EXPECT_NEAR(preview.getComponent<RectTransform>()->anchoredPosition().x, 200, 1e-3f);
    // The element started at 100, and 90 pixels down are 60 units: 100 - 60 = 40.
    EXPECT_NEAR(preview.getComponent<RectTransform>()->anchoredPosition().y, 40, 1e-3f);
    // On the screen the element has moved by the finger's own 150 pixels, whatever the canvas
    // scale.
    EXPECT_NEAR(centre(preview).x, start.x + 150, 1e-3f);
}

TEST_F(UiTest, TwoFingersPressTwoButtonsAtOnce) {
    Canvas& canvas = makeCanvas();
    SceneObject& fire = element(canvas.object(), "Fire", {1100, 100}, {120, 120});
    SceneObject& aim = element(canvas.object(), "Aim", {60, 100}, {120, 120});
    int fireClicks = 0, aimClicks = 0;
    Button& fireButton = makeButton(fire, fireClicks);
    Button& aimButton = makeButton(aim, aimClicks);

    fingerDown(1, centre(fire));
    // Both fingers go down before the one step, so the two presses are handled in the same frame.
    fingerDown(2, centre(aim));
    engine.step();
    EXPECT_TRUE(fireButton.isPressed());
    EXPECT_TRUE(aimButton.isPressed());
    auto& events = scene().system<UiEventSystem>();
    // Presses are looked up by finger id, which is what keeps the two buttons apart.
    EXPECT_EQ(events.pressedObject(1), &fire);
    EXPECT_EQ(events.pressedObject(2), &aim);

    // The second finger lifts first. Fire must stay pressed and unclicked, which would fail if a
    // release ended presses other than its own finger's.
    fingerUp(2, centre(aim));
    engine.step();
    EXPECT_EQ(aimClicks, 1);
    EXPECT_EQ(fireClicks, 0);
    EXPECT_TRUE(fireButton.isPressed());
    fingerUp(1, centre(fire));
    engine.step();
    EXPECT_EQ(fireClicks, 1);
    EXPECT_FALSE(fireButton.isPressed());
}

TEST_F(UiTest, AButtonThatIsNotInteractableTakesNoPressAndShieldsWhatIsBehindIt) {
    Canvas& canvas = makeCanvas();
    SceneObject& behind = element(canvas.object(), "Behind", {0, 0}, {400, 400});
    // Front covers 100 to 200 on both axes, inside Behind's 0 to 400, and as the later sibling it
    // lies on top. Its centre (150, 150) is therefore over both buttons.
    SceneObject& front = element(canvas.object(), "Front", {100, 100}, {100, 100});
    int behindClicks = 0, frontClicks = 0;
    makeButton(behind, behindClicks);
    Button& button = makeButton(front, frontClicks);
    button.interactable = false;

    mouseClick(centre(front));
    engine.step(2);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(behindClicks, 0);
    button.click();  // the same rule when code clicks it
    EXPECT_EQ(frontClicks, 0);
    // The state shows on its image.
    EXPECT_EQ(front.getComponent<Image>()->drawColor(), button.disabledColor);

    // The same click at the same place now counts, so the flag alone stopped the earlier one and
    // not the layout.
    button.interactable = true;
    mouseClick(centre(front));
    engine.step(2);
    EXPECT_EQ(frontClicks, 1);
}

// Each case builds its own engine, so this test has no fixture.
TEST(UiTopmost, TheTopmostElementThatTakesPointersGetsThePointer) {
    struct Case {
        const char* name;
        // Makes the one change that sets a case apart; it runs once the common scene is complete.
        std::function<void(SceneObject& low, SceneObject& high, SceneObject& overlay)> arrange;
        /// Whether High has a handler of its own; without one its presses go to its parents.
        bool highHandles;
        const char* expected;
    };
    auto nothing = [](SceneObject&, SceneObject&, SceneObject&) {};
    auto underLow = [](SceneObject& low, SceneObject& high, SceneObject&) { high.setParent(&low, false); };
    const Case cases[] = {
        {"later sibling on top", nothing, true, "High"},
        {"hidden element passes",
         [](SceneObject&, SceneObject& high, SceneObject&) { high.setActive(false); }, true, "Low"},
        {"switched-off graphic passes",
         [](SceneObject&, SceneObject& high, SceneObject&) { high.getComponent<Image>()->setEnabled(false); },
         true, "Low"},
        {"no raycast target passes",
         [](SceneObject&, SceneObject& high, SceneObject&) {
             high.getComponent<Image>()->raycastTarget = false;
         },
         true, "Low"},
        {"higher canvas wins though earlier",
         [](SceneObject&, SceneObject&, SceneObject& overlay) {
             overlay.getComponent<Image>()->raycastTarget = true;
         },
         true, "Overlay"},
        {"a child draws over its parent", underLow, true, "High"},
        {"a child without a handler passes the press to its parent", underLow, false, "Low"},
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps one arrangement, such as a hidden or reparented element,
        // from leaking into the next.
        TestEngine fresh;
        fresh.emptyScene();
        Scene& s = fresh.scene();
        std::vector<std::string> journal;
        auto make = [&](SceneObject& parent, const char* name, bool record) -> SceneObject& {
            SceneObject& o = s.createObject(name, &parent);
            RectTransform& rt = o.addComponent<RectTransform>();
            // Every element gets the same size and default placement, so all of them lie under the
            // touch at (640, 360). Only order, visibility and flags can then decide who gets it.
            rt.setSizeDelta({200, 200});
            o.addComponent<Image>();
            if (record) o.addComponent<PointerRecorder>().journal = &journal;
            return o;
        };
        // The overlay canvas comes first in the hierarchy but sorts above; its image starts as no target.
        SceneObject& top = s.createObject("Top");
        top.addComponent<Canvas>().sortOrder = 5;
        SceneObject& overlay = make(top, "Overlay", true);
        // With sort order 5 the overlay would win each case if its image took pointers; only the
        // "higher canvas" case turns this back on.
        overlay.getComponent<Image>()->raycastTarget = false;
        SceneObject& base = s.createObject("Base");
        base.addComponent<Canvas>();
        SceneObject& low = make(base, "Low", true);
        SceneObject& high = make(base, "High", false);
        high.addComponent<Text>();  // a label takes no pointer of its own
        // Without a recorder High still blocks the ray with its image but has nothing to handle
        // the press, so the press climbs to its parent. In the last case that parent is Low.
        if (c.highHandles) high.addComponent<PointerRecorder>().journal = &journal;
        c.arrange(low, high, overlay);

        fresh.engine().service<Input>().touch(1, TouchPhase::Began, 640, 360);
        fresh.step();
        // Exactly one element may hear of the touch. This has to be an ASSERT, since the next line
        // reads the first entry and an empty journal has none.
        ASSERT_EQ(journal.size(), 1u) << c.name;
        EXPECT_EQ(journal[0], std::string(c.expected) + ":down") << c.name;
    }
}

TEST_F(UiTest, ThePressedElementKeepsThePointerAndClicksOnlyWhenReleasedOverIt) {
    Canvas& canvas = makeCanvas();
    SceneObject& a = element(canvas.object(), "A", {100, 100}, {100, 100});
    SceneObject& b = element(canvas.object(), "B", {400, 100}, {100, 100});
    // Both recorders write to one journal, so it shows the order of events across A and B as well
    // as who got them.
    std::vector<std::string> journal;
    a.addComponent<PointerRecorder>().journal = &journal;
    b.addComponent<PointerRecorder>().journal = &journal;

    // Off A and released over B: A gets the drag and the release, B nothing, no click.
    fingerDown(1, centre(a));
    engine.step();
    fingerMove(1, centre(b));
    engine.step();
    fingerUp(1, centre(b));
    engine.step();
    // One move past the threshold gives both the begin and the first drag. The release is reported
    // before the end of the drag.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:up", "A:end"}));

    // Off A and back: a click.
    journal.clear();
    fingerDown(1, centre(a));
    engine.step();
    fingerMove(1, centre(b));
    engine.step();
    fingerMove(1, centre(a));
    engine.step();
    fingerUp(1, centre(a));
    engine.step();
    // The click depends on where the finger is released, not on whether it strayed: back over A it
    // comes between the up and the end. A handles both the press and the drag here, so the drag
    // doesn't cost it the press.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:drag", "A:up", "A:click",
                                                 "A:end"}));

    // A cancelled touch lets go without a click.
    journal.clear();
    fingerDown(1, centre(a));
    engine.step();
    // The touch is still at A's centre, where an ordinary release would click, so only the phase
    // prevents it. The finger never moved, hence no drag entries either.
    input().touch(1, TouchPhase::Canceled, centre(a).x, centre(a).y);
    engine.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A:down", "A:up"}));
}

TEST_F(UiTest, ADragStartingOnAButtonInsideADragAreaTakesThePointerFromTheButton) {
    Canvas& canvas = makeCanvas();
    SceneObject& area = element(canvas.object(), "Area", {0, 0}, {800, 600});
    std::vector<std::string> journal;
    PointerRecorder& look = area.addComponent<PointerRecorder>();
    look.journal = &journal;
    // The button handles presses but not drags. A press on it stops there, while a drag goes on up
    // to Area, the nearest parent that handles one.
    SceneObject& button = element(area, "Button", {100, 100}, {100, 100});
    int clicks = 0;
    Button& b = makeButton(button, clicks);

    const Vec2 at = centre(button);
    fingerDown(1, at);
    engine.step();
    EXPECT_TRUE(b.isPressed());
    EXPECT_TRUE(journal.empty());    // the button took the press
    fingerMove(1, at + Vec2(3, 0));  // within the drag threshold: still a press
    engine.step();
    EXPECT_TRUE(b.isPressed());
    // At 40 pixels from its centre the finger is still over the button, which reaches 50 to each
    // side. The press ends because the drag began, not because the finger left.
    fingerMove(1, at + Vec2(40, 0));
    engine.step();
    EXPECT_FALSE(b.isPressed());
    fingerUp(1, at + Vec2(40, 0));
    engine.step();
    EXPECT_EQ(clicks, 0);
    // Area has no down or up entry, as it took over only the drag and never had the press.
    EXPECT_EQ(journal, (std::vector<std::string>{"Area:begin", "Area:drag", "Area:end"}));
    // Counted from the press, so the 3 pixels moved below the threshold are included.
    EXPECT_EQ(look.dragged, Vec2(40, 0));
}

}  // namespace
}  // namespace hunt::testing
