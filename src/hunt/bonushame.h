#pragma once
// bonushame: the timed bonus mode, a free hunt against a countdown. When created it looks for the
// saved mission among `levelstoactivate`; on any other mission it hides its own object and does
// nothing more. On a bonus mission it shows the countdown and counts it down in scaled time; the
// frame after it reaches zero the mission completes through the hunt controller, with the usual
// reward lines (headshots and one-shot kills count). The bonus animals (animalHealth.bonusgame)
// neither fail the hunt when they escape nor end it when they die.
//
// A mission named twice, in one list or by two bonus components of the scene, is bad data: logged
// under "HUNT" with the scene and the field, and it counts once (the first component in the scene
// runs it), so one countdown completes the mission once.

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class Text;
class gameHandler;

class bonushame : public Component {
public:
    /// Seconds left of the countdown; the scene sets where it starts.
    float timee = 0.0f;
    /// Mission numbers that use the bonus mode.
    std::vector<int> levelstoactivate;
    /// The countdown label.
    Ref<Text> timetext;
    /// The hunt controller.
    Ref<gameHandler> handler;

    void awake() override;
    void update() override;

    /// The countdown runs on this mission.
    bool active() const { return m_active; }

private:
    /// Whether an earlier bonus component of the scene already runs `mission`.
    bool claimedEarlier(int mission) const;
    void reportTwice(int mission, const std::string& how) const;
    void showCountdown();

    bool m_active = false;
};

}  // namespace hunt
