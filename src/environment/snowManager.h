#pragma once
// snowManager: the snow of the snow missions, on the snow emitter's object. Before its first frame
// it sets the emitter and the scene's fog by the mission: 13 snows densely, 22 very densely with a
// thick fog and the ground fog shown; every other mission keeps the scene's own snow and fog.

#include "platform/core/Component.h"

namespace hunt {

class snowManager : public Component {
public:
    /// Ground fog, shown in the very dense snow.
    Ref<SceneObject> groundfog;

    void start() override;
};

/// How one mission snows: the emitter's largest particle count and emission per second, the
/// scene's linear fog start and end (metres), and whether the ground fog shows.
struct SnowfallRow {
    int mission;
    int maxParticles;
    float emissionRate;
    float fogStart, fogEnd;
    bool groundfog;
};

/// The missions that snow; null for one that keeps the scene's snow.
const SnowfallRow* snowfallFor(int mission);

}  // namespace hunt
