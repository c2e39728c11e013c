#pragma once
// Projectile: a bullet that flies: it moves along its forward at `speed`, tests each frame's path
// with a ray, and when it meets a collider it tells the BulletHitReceiver found on that collider's
// object or its nearest ancestor (OnHit) and goes. It also goes after `range` metres. Its object is
// tagged "Bullet" by its template, so a Bulletdestroy wall removes it on contact as well.

#include "platform/core/Component.h"
#include "platform/core/Layers.h"

namespace hunt {

class Projectile : public Component {
public:
    /// Metres per second.
    float speed = 300.0f;
    /// Metres flown before it goes.
    float range = 500.0f;
    /// Layers it passes through.
    LayerMask ignorelayers = 0;

    /// Metres flown so far.
    float flown = 0.0f;

    void update() override;
};

}  // namespace hunt
