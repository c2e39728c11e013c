#pragma once
// RiflePoser: poses a rifle in the hand from its Animator's state, after the animators have run
// (lateUpdate). In "Shoot" the model (the child "Model") kicks back and up and settles; in
// "reload" its bolt (the mesh part "bolt" of the Model's SkinnedMeshRenderer) turns up, draws
// back, pushes home and turns down while the rifle cants a little towards the shooter. In any other
// state the model is at rest. The rifle's own object is never moved: the weapon code owns it.
//
//   {"type": "RiflePoser", "kick": 0.05, "kickPitch": 6, "boltTurn": 65, "boltTravel": 0.09}

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hunt {

class Animator;
class SkinnedMeshRenderer;

class RiflePoser : public Component {
public:
    /// Metres the model kicks back at a shot, and degrees it rises.
    float kick = 0.05f;
    float kickPitch = 6.0f;
    /// Degrees the bolt handle turns up, and metres the bolt draws back.
    float boltTurn = 65.0f;
    float boltTravel = 0.09f;
    /// Degrees the rifle cants while the bolt is worked.
    float reloadCant = 12.0f;

    void awake() override;
    void lateUpdate() override;

private:
    Ref<Animator> m_animator;
    Ref<SceneObject> m_model;
    Ref<SkinnedMeshRenderer> m_skin;
    Vec3 m_restPosition{0.0f};
    Quat m_restRotation{1, 0, 0, 0};
    int m_bolt = -1;
};

}  // namespace hunt
