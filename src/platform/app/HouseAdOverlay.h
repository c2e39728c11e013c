#pragma once
// HouseAdOverlay: what a player sees while an ad of the stand-in networks is open in a window: the
// game's own house ad over the game, with a close button. Closing it ends the interstitial or the
// video, which tells the game as a real network would. Headless runs need none: there the ads close
// by themselves.

#include "platform/core/SceneSystem.h"

namespace hunt {
class Engine;
}

namespace hunt::app {

class HouseAdOverlay : public FrameHook {
public:
    explicit HouseAdOverlay(Engine& engine) : m_engine(engine) {}
    void onPhase(FramePhase phase, float deltaTime) override;
    /// Before the UI closes the frame's immediate-mode drawing.
    int order() const override { return -10; }

private:
    Engine& m_engine;
};

}  // namespace hunt::app
