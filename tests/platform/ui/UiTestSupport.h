#pragma once
// A running scene with a screen of a chosen size, and helpers to build canvases and elements in
// code and to move fingers and the mouse over them.

#include "TestEngine.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace hunt {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace hunt

namespace hunt::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() { engine.emptyScene(); }

    Scene& scene() { return engine.scene(); }
    Input& input() { return engine.engine().service<Input>(); }
    void setScreen(int width, int height) { engine.engine().service<Screen>().setSize(width, height); }

    Canvas& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Canvas& c = scene().createObject(name).addComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }

    /// An element anchored at one point with its pivot at the same fraction (a corner or the
    /// centre), carrying an Image.
    SceneObject& element(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                         Vec2 anchor = Vec2(0.0f)) {
        SceneObject& o = scene().createObject(name, &parent);
        RectTransform& rt = o.addComponent<RectTransform>();
        rt.setAnchors(anchor, anchor);
        rt.setPivot(anchor);
        rt.setAnchoredPosition(position);
        rt.setSizeDelta(size);
        o.addComponent<Image>();
        return o;
    }

    static Vec2 centre(const SceneObject& o) {
        return o.getComponent<RectTransform>()->screenRect().center();
    }

    void fingerDown(int id, Vec2 at) { input().touch(id, TouchPhase::Began, at.x, at.y); }
    void fingerMove(int id, Vec2 at) { input().touch(id, TouchPhase::Moved, at.x, at.y); }
    void fingerUp(int id, Vec2 at) { input().touch(id, TouchPhase::Ended, at.x, at.y); }
    void mouseClick(Vec2 at) {
        input().mousePosition(at.x, at.y);
        input().mouseButton(0, true);
        input().mouseButton(0, false);
    }

    TestEngine engine;
};

/// Writes down every pointer event its object gets: "NAME:down", "NAME:click", "NAME:drag", ...
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public DragHandler {
public:
    std::vector<std::string>* journal = nullptr;
    Vec2 dragged{0.0f};

    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onBeginDrag(const PointerEvent&) override { note("begin"); }
    void onDrag(const PointerEvent& e) override {
        dragged += e.delta;
        note("drag");
    }
    void onEndDrag(const PointerEvent&) override { note("end"); }

private:
    void note(const std::string& what) {
        if (journal) journal->push_back(object().name() + ":" + what);
    }
};

}  // namespace hunt::testing
