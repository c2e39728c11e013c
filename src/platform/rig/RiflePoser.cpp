#include "platform/rig/RiflePoser.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace hunt {

HUNT_REGISTER_COMPONENT(RiflePoser) {
    t.field("kick", &RiflePoser::kick);
    t.field("kickPitch", &RiflePoser::kickPitch);
    t.field("boltTurn", &RiflePoser::boltTurn);
    t.field("boltTravel", &RiflePoser::boltTravel);
    t.field("reloadCant", &RiflePoser::reloadCant);
}

namespace {

/// The bolt's axis in the rifle's own space (RifleModel.h): it turns about it and slides along it.
const Vec3 kBoltAxis(0.0f, 0.012f, -0.02f);

/// 0 to 1 over [a, b], eased at both ends.
float ease(float t, float a, float b) {
    const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

void RiflePoser::awake() {
    m_animator = getComponent<Animator>();
    m_model = object().find("Model");
    if (SceneObject* model = m_model.get()) {
        m_restPosition = model->transform().localPosition();
        m_restRotation = model->transform().localRotation();
        m_skin = model->getComponent<SkinnedMeshRenderer>();
    }
    if (m_skin) m_bolt = m_skin->partIndex("bolt");
}

void RiflePoser::lateUpdate() {
    SceneObject* model = m_model.get();
    Animator* animator = m_animator.get();
    if (!model || !animator) return;
    const float t = animator->normalizedTimeInClip();
    float back = 0.0f, rise = 0.0f, cant = 0.0f, turn = 0.0f, slide = 0.0f;
    if (animator->isInState("Shoot")) {
        // A sharp kick in the first tenth, then a slow settle.
        const float k = t < 0.1f ? t / 0.1f : 1.0f - ease(t, 0.1f, 1.0f);
        back = kick * k;
        rise = kickPitch * k;
    } else if (animator->isInState("reload")) {
        cant = reloadCant * (ease(t, 0.0f, 0.12f) - ease(t, 0.85f, 1.0f));
        turn = boltTurn * (ease(t, 0.05f, 0.2f) - ease(t, 0.62f, 0.78f));
        slide = boltTravel * (ease(t, 0.2f, 0.42f) - ease(t, 0.45f, 0.62f));
    }
    model->transform().setLocalPosition(m_restPosition + Vec3(0.0f, 0.0f, -back));
    model->transform().setLocalRotation(m_restRotation * quatFromEuler(Vec3(-rise, 0.0f, -cant)));
    if (m_skin && m_bolt >= 0) {
        // Turned about its own axis (the handle rises on the right), then drawn back along it.
        const Mat4 pose = glm::translate(Mat4(1.0f), kBoltAxis + Vec3(0.0f, 0.0f, -slide)) *
                          glm::mat4_cast(angleAxis(turn, Vec3(0.0f, 0.0f, 1.0f))) *
                          glm::translate(Mat4(1.0f), -kBoltAxis);
        m_skin->setPartPose(m_bolt, pose);
    }
}

}  // namespace hunt
