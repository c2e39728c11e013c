/*
 * Counts lateUpdate calls and turns the count into a rate whenever a period runs out; onGUI draws
 * the latest result on its own schedule, sharing only fps with the counting.
 */
#include "environment/FpsDisplay.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

namespace hunt {

void FpsDisplay::lateUpdate() {
    const float now = float(time().gameTime());
    const float elapsed = now - startTime;
    ++flameCnt;
    if (elapsed >= interval) {
        // Divides by the time that really passed, not by interval, since a period ends late by
        // part of a frame: 13 frames in 0.25 s give 52. Fractions are cut off.
        fps = int(float(flameCnt) / elapsed);
        flameCnt = 0;
        startTime = now;
    }
}

void FpsDisplay::onGUI() {
    const Screen& screen = engine().service<Screen>();
    // Integer tenth of the height: 1080 gives 108, so the label starts at y = 972.
    const int w = screen.width(), h = screen.height(), h10 = h / 10;
    GuiStyle style;
    style.normal.textColor = Color(1.0f);
    style.fontSize = h10;
    style.alignment = TextAnchor::UpperLeft;
    Gui::label(Rect(0.0f, float(h - h10), float(w), float(h10)), "FPS:" + std::to_string(fps), style);
}

HUNT_REGISTER_COMPONENT(FpsDisplay) {
    t.state("interval", &FpsDisplay::interval);
    t.state("startTime", &FpsDisplay::startTime);
    t.state("flameCnt", &FpsDisplay::flameCnt);
    t.state("fps", &FpsDisplay::fps);
}

}  // namespace hunt
