/*
 * Moves an object forward and casts a ray over each stretch before covering it, so a thin collider
 * is not jumped over between frames.
 */
#include "weapons/Projectile.h"

#include "weapons/BulletHitReceiver.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace hunt {

void Projectile::update() {
    // At 300 m/s, a frame of 0.02 s gives a ray 6 m long.
    const float step = speed * time().deltaTime();
    if (step <= 0.0f) return;
    RaycastHit hit;
    const Vec3 from = transform().position(), along = transform().forward();
    if (physics::raycast(scene(), from, along, step, hit, ~ignorelayers)) {
        if (auto* receiver = hit.object->getComponentInParent<BulletHitReceiver>())
            receiver->OnHit(hit, object());
        // Removal follows OnHit because the receiver is handed this object.
        scene().remove(object());
        return;
    }
    transform().setPosition(from + along * step);
    flown += step;
    if (flown >= range) scene().remove(object());
}

HUNT_REGISTER_COMPONENT(Projectile) {
    t.field("speed", &Projectile::speed);
    t.field("range", &Projectile::range);
    t.field("ignorelayers", &Projectile::ignorelayers);
    t.state("flown", &Projectile::flown);
}

}  // namespace hunt
