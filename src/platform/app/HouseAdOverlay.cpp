/*
 * Draws a full-screen house ad at the GuiEnd phase while the ad network or the video service
 * reports an ad showing, and draws nothing otherwise. The services are asked afresh each time, so
 * the overlay keeps no state of its own. Pressing the close button tells whichever service is
 * showing that its ad is over.
 */
#include "platform/app/HouseAdOverlay.h"

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/VideoAds.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

namespace hunt::app {

void HouseAdOverlay::onPhase(FramePhase phase, float) {
    if (phase != FramePhase::GuiEnd) return;
    AdNetwork* network = m_engine.findService<AdNetwork>();
    VideoAds* video = m_engine.findService<VideoAds>();
    // Either service may be absent. These flags are true only when the pointer is set, so the
    // close button below can use it without another check.
    const bool interstitial = network && !network->showingInterstitial().empty();
    const bool playing = video && !video->showing().empty();
    if (!interstitial && !playing) return;

    const Screen& screen = m_engine.service<Screen>();
    const float w = float(screen.width());
    const float h = float(screen.height());
    // Looked up on the first ad and then kept for the rest of the program; the cast gives null if
    // the asset is not a Sprite.
    static const auto white = std::dynamic_pointer_cast<Sprite>(AssetLibrary::get("sprite", "white"));
    static const auto panelSprite = std::dynamic_pointer_cast<Sprite>(AssetLibrary::get("sprite", "panel"));
    // Clears any matrix left by earlier GUI drawing, so the rectangles below are in plain screen
    // pixels.
    Gui::setMatrix(Mat4(1.0f));
    Gui::setColor({0.02f, 0.03f, 0.02f, 1.0f});
    Gui::drawTexture(Rect(0, 0, w, h), white);
    // On a 1000 by 500 screen the panel starts at 200, 100 and measures 600 by 300.
    const Rect panel(w * 0.2f, h * 0.2f, w * 0.6f, h * 0.6f);
    Gui::setColor({0.2f, 0.27f, 0.14f, 1.0f});
    Gui::drawTexture(panel, panelSprite);

    GuiStyle title = Gui::skin().label;
    title.fontSize = int(h * 0.07f);
    title.alignment = TextAnchor::MiddleCenter;
    title.normal.textColor = {0.96f, 0.78f, 0.38f, 1.0f};
    GuiStyle line = title;
    line.fontSize = int(h * 0.035f);
    line.wordWrap = true;
    line.normal.textColor = {0.95f, 0.92f, 0.84f, 1.0f};
    // Back to white, so the panel's green does not carry over to the text and the button.
    Gui::setColor({1, 1, 1, 1});
    Gui::label(Rect(panel.x, panel.y + panel.height * 0.12f, panel.width, panel.height * 0.25f), "HUNT",
               title);
    Gui::label(Rect(panel.x + panel.width * 0.1f, panel.y + panel.height * 0.4f, panel.width * 0.8f,
                    panel.height * 0.3f),
               playing ? "The second season waits in the snow: new grounds, new rifles."
                       : "More missions, more rifles: the gun shop is open.",
               line);

    GuiStyle button = Gui::skin().button;
    button.fontSize = int(h * 0.035f);
    button.alignment = TextAnchor::MiddleCenter;
    const Rect close(panel.x + panel.width * 0.35f, panel.y + panel.height * 0.75f, panel.width * 0.3f,
                     panel.height * 0.14f);
    // If both kinds are open, the video's text is the one shown, and a single press closes both.
    if (Gui::button(close, "Close", button)) {
        if (interstitial) network->closeInterstitial();
        if (playing) video->finishShowing();
    }
}

}  // namespace hunt::app
