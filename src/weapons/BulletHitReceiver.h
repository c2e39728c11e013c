#pragma once
// BulletHitReceiver: the base of whatever a flying bullet (a Projectile) can hit. The bullet finds
// the receiver on the collider's object or its nearest ancestor and calls OnHit with the ray hit
// and itself; a receiver overrides OnHit and calls the base's to keep its bookkeeping.
//
// The rifle resolves its shots with a ray of its own and never calls a receiver: only Projectile
// bullets do.

#include "platform/core/Component.h"

#include <memory>

namespace hunt {

class AudioClip;
struct RaycastHit;

class BulletHitReceiver : public Component {
public:
    /// The object the hits count for; the receiver's own object when the scene sets none.
    Ref<SceneObject> rootObject;
    /// Played where a bullet strikes.
    std::shared_ptr<AudioClip> hitSound;
    /// Hits taken so far.
    int hits = 0;

    void awake() override;

    /// A bullet struck one of this receiver's colliders.
    virtual void OnHit(const RaycastHit& hit, SceneObject& bullet);
    /// Plays `hitSound` at `point` (world space), from an object that goes when the sound ends.
    void playHitSound(const Vec3& point);
};

}  // namespace hunt
