// The UI keeps its canvases and selectables as they come and go instead of searching the scene each
// frame: the draw order and the tints must come out as a search in hierarchy order would give them,
// whatever order things were shown, switched on, moved or removed in.

#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/UiDrawList.h"

namespace hunt::testing {
namespace {

std::vector<std::string> drawnNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : ui::collectDrawList(scene)) names.push_back(item.graphic->object().name());
    return names;
}

using Names = std::vector<std::string>;

TEST_F(UiTest, CanvasesOfOneSortOrderDrawInHierarchyOrderHoweverTheyCameToBeShown) {
    Canvas& a = makeCanvas("A");
    Canvas& b = makeCanvas("B");
    Canvas& c = makeCanvas("C");
    Canvas& top = makeCanvas("Top", 1);
    for (Canvas* canvas : {&a, &b, &c, &top})
        element(canvas->object(), canvas->object().name() + "-image", {0, 0}, {10, 10});
    a.object().setActive(false);
    b.object().setActive(false);
    engine.step();
    EXPECT_EQ(drawnNames(scene()), (Names{"C-image", "Top-image"}));

    // Shown in the opposite order to the hierarchy's.
    b.object().setActive(true);
    a.object().setActive(true);
    EXPECT_EQ(drawnNames(scene()), (Names{"A-image", "B-image", "C-image", "Top-image"}));

    // Switched off it leaves; switched on again it takes its place back.
    b.setEnabled(false);
    EXPECT_EQ(drawnNames(scene()), (Names{"A-image", "C-image", "Top-image"}));
    b.setEnabled(true);
    EXPECT_EQ(drawnNames(scene()), (Names{"A-image", "B-image", "C-image", "Top-image"}));

    // Moved below an object that comes later, it draws later; below another canvas it is no root.
    SceneObject& late = scene().createObject("Late");
    a.object().setParent(&late);
    EXPECT_EQ(drawnNames(scene()), (Names{"B-image", "C-image", "A-image", "Top-image"}));
    c.object().setParent(&b.object());
    EXPECT_EQ(drawnNames(scene()), (Names{"B-image", "C-image", "A-image", "Top-image"}))
        << "C draws inside B, after B's own image";
    b.object().setActive(false);
    EXPECT_EQ(drawnNames(scene()), (Names{"A-image", "Top-image"}));

    scene().remove(top.object());
    engine.step();
    EXPECT_EQ(drawnNames(scene()), (Names{"A-image"}));
}

TEST_F(UiTest, ASelectablesTintFollowsItsStateWhileHiddenOrSwitchedOff) {
    Canvas& canvas = makeCanvas();
    SceneObject& panel = element(canvas.object(), "Panel", {0, 0}, {400, 200});
    SceneObject& shown = element(canvas.object(), "Shown", {0, 0}, {50, 50});
    SceneObject& inPanel = element(panel, "InPanel", {0, 0}, {50, 50});
    Button& off = shown.addComponent<Button>();
    Button& hidden = inPanel.addComponent<Button>();
    engine.step();

    struct Case {
        const char* what;
        Button& button;
    };
    for (const Case& c : {Case{"switched off", off}, Case{"on a hidden panel", hidden}}) {
        SCOPED_TRACE(c.what);
        if (&c.button == &off) off.setEnabled(false);
        if (&c.button == &hidden) panel.setActive(false);
        engine.step();
        c.button.interactable = false;
        engine.step();
        panel.setActive(true);
        const Image& image = *c.button.object().getComponent<Image>();
        EXPECT_EQ(image.drawColor(), c.button.disabledColor) << "drawn with the tint of its state";
        c.button.interactable = true;
        engine.step();
        EXPECT_EQ(image.drawColor(), c.button.normalColor);
    }

    // A removed button is no longer looked after, and nothing else is disturbed.
    scene().remove(shown);
    engine.step();
    hidden.interactable = false;
    engine.step();
    EXPECT_EQ(inPanel.getComponent<Image>()->drawColor(), hidden.disabledColor);
}

}  // namespace
}  // namespace hunt::testing
