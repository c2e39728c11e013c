// UI from scene content, driven the way the headless runner drives it: bound clicks with their
// arguments, press-and-release bindings of a fire button, a dropdown with its caption, a look area
// fed by a drag, all through scripted pointer actions.

#include "UiTestSupport.h"

#include "platform/core/BoundCall.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

namespace hunt::testing {

// The receiving end of the bindings in kMenu. It keeps each argument in order of arrival, so a
// test can tell a missing, doubled or misplaced call from a right one, not just see the last
// value.
class MenuProbe : public Component {
public:
    std::vector<int> graphics;
    std::vector<int> languages;
    int fireDowns = 0;
    int fireUps = 0;
    void graphicchange(int level) { graphics.push_back(level); }
    void language(int index) { languages.push_back(index); }
    void fireDown() { ++fireDowns; }
    void fireUp() { ++fireUps; }
};

// The scene text finds these methods by string, so a name here must match the "method" entries of
// kMenu; the compiler cannot check that.
HUNT_REGISTER_COMPONENT(MenuProbe) {
    t.method("graphicchange", &MenuProbe::graphicchange);
    t.method("language", &MenuProbe::language);
    t.method("fireDown", &MenuProbe::fireDown);
    t.method("fireUp", &MenuProbe::fireUp);
}

/// Turns the view by the drag, as the hunt's touch-look area does.
class LookArea : public Component, public DragHandler {
public:
    // The sum of the deltas, so it equals the whole drag however many moves it was cut into.
    Vec2 turned{0.0f};
    int drags = 0;
    bool ended = false;
    void onDrag(const PointerEvent& e) override {
        turned += e.delta;
        ++drags;
    }
    void onEndDrag(const PointerEvent&) override { ended = true; }
};

// The empty body still registers the type, which lets kMenu name "LookArea"; no binding calls a
// method of it.
HUNT_REGISTER_COMPONENT(LookArea) {}

namespace {

/// Arguments here are plain numbers; nothing to resolve.
struct NoReferences : LoadContext {
    SceneObject* resolveObject(std::string_view) override { return nullptr; }
    SceneObject* resolveTemplate(std::string_view) override { return nullptr; }
};

// Sibling order matters: Look covers the whole canvas and comes first, so the elements after it
// lie on top and take the pointer where they overlap. Targets and the caption are given as paths
// from the root, so renaming an object means changing those strings too.
const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MenuProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Look", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0]},
      {"type": "LookArea"}]},
    {"name": "High", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
      {"type": "Image", "color": [1, 0.4, 0.4, 1], "sprite": {"sprite": "button", "width": 64, "height": 32}},
      {"type": "Button", "onClick": [{"target": "Menu", "method": "graphicchange", "arg": 2}]}]},
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-50, 50], "sizeDelta": [150, 150]},
      {"type": "Image"},
      {"type": "EventTrigger", "pointerDown": [{"target": "Menu", "method": "fireDown"}],
                               "pointerUp": [{"target": "Menu", "method": "fireUp"}]}]},
    {"name": "Lang", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 60]},
      {"type": "Image"},
      {"type": "Dropdown", "options": ["English", "Japanese", "German"], "value": 0,
       "captionText": "Canvas/Lang/Label",
       "onValueChanged": [{"target": "Menu", "method": "language", "dynamic": true}]}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "alignment": "MiddleCenter", "fontSize": 20}]}]}
  ]}
]})";

class UiContentTest : public UiTest {
protected:
    // The base constructor has already set up the engine with an empty scene. The pointer kept
    // here belongs to the loaded scene and must not be used after another scene is loaded.
    UiContentTest() {
        engine.loadSceneJson(kMenu);
        menu = &engine.get<MenuProbe>("Menu");
    }
    MenuProbe* menu = nullptr;
};

// The tap only queues its actions. One step leaves the list empty and the second brings the call
// with 2, so a test that taps has to step twice before it looks.
TEST_F(UiContentTest, ATapClicksTheButtonWithItsBoundArgumentInTheSecondFrame) {
    ASSERT_TRUE(ui::tap(engine.find("Canvas/High")));
    engine.step();
    EXPECT_TRUE(menu->graphics.empty());
    engine.step();
    EXPECT_EQ(menu->graphics, std::vector<int>{2});
    // The tap hit the button, not the look area under it.
    EXPECT_EQ(engine.get<LookArea>("Canvas/Look").drags, 0);
}

TEST_F(UiContentTest, AFireButtonActsOnPressAndOnReleaseWhileAnotherFingerTaps) {
    SceneObject& fire = engine.find("Canvas/Fire");
    ASSERT_TRUE(ui::press(fire));
    ASSERT_TRUE(ui::tap(engine.find("Canvas/High")));
    // Two frames are enough for the tap; the third shows that a held button neither repeats its
    // press nor lets go by itself.
    engine.step(3);
    EXPECT_EQ(menu->fireDowns, 1);
    EXPECT_EQ(menu->fireUps, 0);
    EXPECT_EQ(menu->graphics, std::vector<int>{2});

    // A release needs an earlier press on the same object, here the one that has been held since
    // the start of the test.
    ASSERT_TRUE(ui::release(fire));
    engine.step();
    EXPECT_EQ(menu->fireUps, 1);
}

TEST_F(UiContentTest, TheDropdownShowsItsOptionAndAClickMovesToTheNext) {
    Dropdown& lang = engine.get<Dropdown>("Canvas/Lang");
    Text& caption = engine.get<Text>("Canvas/Lang/Label");
    // The caption already shows option 0 although this test has not stepped a frame yet.
    EXPECT_EQ(caption.text, "English");

    ui::tap(lang.object());
    engine.step(2);
    EXPECT_EQ(lang.value(), 1);
    EXPECT_EQ(caption.text, "Japanese");
    // The binding is "dynamic" and has no "arg", so the method receives the dropdown's new index,
    // here 1.
    EXPECT_EQ(menu->languages, std::vector<int>{1});

    // The runner's `call Canvas/Lang setValue 2`; the same index again tells no one.
    NoReferences context;
    // These calls act at once, so no step is needed before the checks. The first moves the index
    // from 1 to 2 and adds one entry; the second changes nothing and the list stays at 1, 2.
    callMethod(lang, "setValue", 2, context);
    callMethod(lang, "setValue", 2, context);
    EXPECT_EQ(caption.text, "German");
    EXPECT_EQ(menu->languages, (std::vector<int>{1, 2}));

    ui::tap(lang.object());  // wraps to the first option
    engine.step(2);
    EXPECT_EQ(caption.text, "English");
}

TEST_F(UiContentTest, ADragOverTheLookAreaFeedsItTheFingersMovement) {
    LookArea& look = engine.get<LookArea>("Canvas/Look");
    SceneObject& area = engine.find("Canvas/Look");
    ASSERT_TRUE(ui::drag(area, Vec2(120, -40), 4));
    engine.step(5);  // the press, then a move a frame
    EXPECT_EQ(look.drags, 4);
    // Five frames hold the press and four moves; the release comes in the sixth, so the drag must
    // still be open here.
    EXPECT_FALSE(look.ended);
    engine.step();
    EXPECT_TRUE(look.ended);
    EXPECT_EQ(look.turned, Vec2(120, -40));
}

TEST_F(UiContentTest, ActionsOnWhatCannotTakeThemSayWhy) {
    EventLog::instance().setEcho(false);
    EXPECT_FALSE(ui::release(engine.find("Canvas/Fire")));  // never pressed
    EXPECT_FALSE(ui::tap(engine.find("Menu")));             // no rectangle to aim at
    // A hidden button takes no touch: one at its place would land on the look area under it.
    SceneObject& high = engine.find("Canvas/High");
    high.setActive(false);
    EXPECT_FALSE(ui::tap(high));
    EXPECT_FALSE(ui::press(high));
    EXPECT_FALSE(ui::drag(high, Vec2(50.0f, 0.0f)));
    EventLog::instance().setEcho(true);
    int lines = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data.dump().find("\"UI\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(engine.engine().service<Input>().pendingEvents(), 0u);
    engine.step(8);
    EXPECT_EQ(engine.get<LookArea>("Canvas/Look").drags, 0);
}

}  // namespace
}  // namespace hunt::testing
