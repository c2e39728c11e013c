#pragma once
// masscareCont: the herd mode of mission 23. A second after the hunt starts it releases its herd:
// the members (hidden until then, each with its `masc` behaviour) run for their exit points. Each
// member either dies (animaldead) or escapes; when the whole herd is gone, 2 seconds of real time
// later, the kills go to the hunt controller and the mission completes, paying its base reward
// once per kill.
//
// `count` must equal the number of `animals`: a herd whose count differs from its members would
// end early or never. That is bad data, logged under "HUNT" with the scene and the field, and the
// count of the members is used.

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class gameHandler;

class masscareCont : public Component {
public:
    /// Herd members still in play; the scene sets the herd's size.
    int count = 0;
    /// The hunt controller.
    Ref<gameHandler> handle;
    /// The herd members, hidden until released.
    std::vector<Ref<SceneObject>> animals;
    /// Herd members killed.
    int killcount = 0;
    /// Seconds until the release, scaled time.
    float time = 1.0f;

    void awake() override;
    void update() override;
    /// A member has died; `killed` counts it as a kill. Called by the member's health.
    void animaldead(bool killed);

private:
    Routine endSequence();
};

}  // namespace hunt
