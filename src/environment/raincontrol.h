#pragma once
// raincontrol: the rain of the rain mission (19), on the rain object beside the rain effect, its
// particles and its sound. When created it shows the mist and the rainy sky and starts the rain,
// or, on every other mission, hides the mist and itself (the rain with it) and shows the clear
// sky. While it rains, the rain's strength drifts towards a target and holds it 6 to 9 seconds
// before it draws the next, between 0.3 and 1.
//
// The rain effect's intensity comes from the scene; one outside [0, 1] is bad data, logged under
// "WEATHER" with the scene and the field, and clamped.

#include "platform/core/Component.h"

#include <memory>

namespace hunt {

class Material;
class RainEffect;

class raincontrol : public Component {
public:
    /// The rain effect on this object (set at creation).
    Ref<RainEffect> rain;
    /// Seconds the current target is held before the next is drawn (set at creation).
    float tim = 0.0f;
    /// The target intensity.
    float rainint = 1.0f;
    /// The target-change sequence is running.
    bool started = false;
    /// Shown only in the rain mission.
    Ref<SceneObject> mist;
    /// Skies of the rain mission and of every other.
    std::shared_ptr<Material> skyrain;
    std::shared_ptr<Material> skynonrain;

    void awake() override;
    void update() override;
    /// Starts the target-change sequence: hold for `tim` seconds, then draw a new target and hold.
    void rainchange();

private:
    Routine rainchangeSequence();
    /// The rain effect's intensity from the scene, clamped into [0, 1] (logged when it was not).
    void checkIntensity(RainEffect& effect) const;
};

/// The mission played in the rain.
inline constexpr int kRainMission = 19;

}  // namespace hunt
