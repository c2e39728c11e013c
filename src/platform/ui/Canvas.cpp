/*
 * Works out how many screen pixels one canvas unit covers, and from that the canvas's size in
 * units. Both are computed from the current screen size on each call, so no cached value can go
 * stale after a resize. Enabling and disabling join and leave the scene's UiRegistry.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRegistry.h"

#include <cmath>

namespace hunt {

HUNT_REGISTER_COMPONENT(Canvas) {
    t.property("enabled", &Component::enabled, &Component::setEnabled);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
    t.field("pixelScale", &Canvas::pixelScale);
    t.field("sortOrder", &Canvas::sortOrder);
    t.state("scaleFactor", &Canvas::scaleFactor);
    t.state("screenSize", &Canvas::screenSize);
}

Vec2 Canvas::screenSize() const {
    Engine* engine = object().scene() ? &object().scene()->engine() : Engine::tryCurrent();
    if (!engine) return Vec2(float(Screen::kDefaultWidth), float(Screen::kDefaultHeight));
    return engine->service<Screen>().size();
}

// Settings that are zero or negative give 1, which keeps rect() from dividing by zero.
float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize) return pixelScale > 0.0f ? pixelScale : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const Vec2 screen = screenSize();
    // Geometric blend, so a screen twice as wide and half as high scales by 1 at a match of 0.5.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // With a reference of 800x600 and a screen of 1600x600 the logs are 1 and 0: a match of 0
    // gives 2, 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(lerp(logWidth, logHeight, matchWidthOrHeight));
}

Rect Canvas::rect() const {
    const Vec2 size = screenSize() / scaleFactor();
    return Rect(0.0f, 0.0f, size.x, size.y);
}

bool Canvas::isRoot() const {
    // The walk starts at the parent, so the canvas does not find itself.
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::awake() {
    // Pointers reach a scene's UI through its event system; the first canvas brings it.
    scene().system<UiEventSystem>();
}

void Canvas::onEnable() { scene().system<UiRegistry>().join(*this); }
void Canvas::onDisable() { scene().system<UiRegistry>().leave(*this); }

}  // namespace hunt
