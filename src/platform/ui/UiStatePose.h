#pragma once
// UiStatePose: poses a UI element from the state of an Animator (on its object or the nearest
// ancestor), the way characters pose from theirs: for each listed state, the element's scale and,
// where given, its graphic's alpha run from their "from" to their "to" value over the state's clip
// (its normalised time in the clip). In any other state the element is as authored. A popup that
// shrinks and fades as it closes:
//
//   {"type": "UiStatePose", "states": [{"state": "taskclose", "scaleFrom": 1, "scaleTo": 0.2,
//                                       "alphaFrom": 1, "alphaTo": 0}]}
//
// The animator decides the timing (give it unscaledTime for popups of a frozen game).

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace hunt {

class Animator;

struct UiStatePoseKey {
    std::string state;
    float scaleFrom = 1.0f;
    float scaleTo = 1.0f;
    /// Negative: the alpha is left alone.
    float alphaFrom = -1.0f;
    float alphaTo = -1.0f;
};

class UiStatePose : public Component {
public:
    std::vector<UiStatePoseKey> states;

    void awake() override;
    void lateUpdate() override;

private:
    Ref<Animator> m_animator;
    Vec3 m_scale{1.0f};
    float m_alpha = 1.0f;
    bool m_posed = false;
};

}  // namespace hunt
