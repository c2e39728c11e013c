// What the renderer gets: every shown graphic in draw order with its place on the screen, its
// colour with the state tint, its fill and its text at pixel size.

#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace hunt::testing {
namespace {

TEST_F(UiTest, TheDrawListHoldsTheShownGraphicsBottomFirst) {
    setScreen(1920, 1080);  // scale 1.5
    Canvas& over = makeCanvas("Over", 2);
    Canvas& base = makeCanvas("Base", 0);
    SceneObject& panel = element(base.object(), "Panel", {0, 0}, {400, 200});
    Image& bar = *element(panel, "Bar", {10, 10}, {100, 20}).getComponent<Image>();
    bar.fillAmount = 1.7f;
    bar.fillMethod = FillMethod::Vertical;
    SceneObject& label = scene().createObject("Label", &panel);
    label.addComponent<RectTransform>().setSizeDelta({200, 40});
    Text& text = label.addComponent<Text>();
    text.text = "Coins";
    text.fontSize = 20;
    text.alignment = TextAnchor::MiddleRight;
    element(panel, "Hidden", {0, 0}, {10, 10}).setActive(false);
    element(panel, "Off", {0, 0}, {10, 10}).getComponent<Image>()->setEnabled(false);
    SceneObject& badge = element(over.object(), "Badge", {0, 0}, {50, 50});
    Button& button = badge.addComponent<Button>();
    button.interactable = false;
    badge.getComponent<Image>()->color = Color(1, 0.4f, 0.4f, 1);
    engine.step();  // tints follow the buttons' states

    const std::vector<UiDrawItem> list = ui::collectDrawList(scene());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(&list[0].graphic->object(), &panel);
    EXPECT_EQ(list[0].rect, Rect(0, 0, 600, 300));

    EXPECT_EQ(list[1].rect, Rect(15, 15, 150, 30));
    EXPECT_EQ(list[1].fillAmount, 1.0f);
    EXPECT_EQ(list[1].fillMethod, FillMethod::Vertical);

    EXPECT_EQ(list[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(list[2].text, "Coins");
    EXPECT_EQ(list[2].fontSize, 30.0f);
    EXPECT_EQ(list[2].alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(list[2].rect, Rect(150, 120, 300, 60));

    // The higher canvas draws last; a disabled button's image keeps its colour under the tint.
    EXPECT_EQ(&list[3].graphic->object(), &badge);
    EXPECT_EQ(list[3].color, Color(1, 0.4f, 0.4f, 1) * button.disabledColor);
    EXPECT_EQ(badge.getComponent<Image>()->color, Color(1, 0.4f, 0.4f, 1));
}

}  // namespace
}  // namespace hunt::testing
