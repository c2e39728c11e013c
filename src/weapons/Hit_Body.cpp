/*
 * Records a bullet's hit in the receiver's own fields and in statics common to all receivers, then
 * plays the sound and calls the base handler. A receiver that starts later wipes the shared
 * record, while the others keep their own.
 */
#include "weapons/Hit_Body.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/RaycastHit.h"

namespace hunt {

bool Hit_Body::bodytext = false;
std::string Hit_Body::name;
bool Hit_Body::hitbody = false;

void Hit_Body::start() {
    bodyshoot = false;
    bodyname = "";
    name = "";
    bodytext = false;
    hitbody = false;
}

void Hit_Body::OnHit(const RaycastHit& hit, SceneObject& bullet) {
    hitbody = true;
    bodyshoot = true;
    // A hit without an object still counts, with an empty name.
    name = hit.object ? hit.object->name() : std::string();
    bodyname = name;
    playHitSound(hit.point);
    BulletHitReceiver::OnHit(hit, bullet);
}

HUNT_REGISTER_COMPONENT(Hit_Body) {
    t.base<BulletHitReceiver>();
    t.state("bodyshoot", &Hit_Body::bodyshoot);
    t.state("bodyname", &Hit_Body::bodyname);
    t.state("name", &Hit_Body::sharedName);
    t.state("hitbody", &Hit_Body::sharedHit);
    t.state("bodytext", &Hit_Body::sharedText);
}

}  // namespace hunt
