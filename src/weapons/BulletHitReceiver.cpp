/*
 * Counts bullet hits and plays the strike sound for the receivers built on it.
 */
#include "weapons/BulletHitReceiver.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

void BulletHitReceiver::awake() {
    if (!rootObject) rootObject = &object();
}

void BulletHitReceiver::OnHit(const RaycastHit&, SceneObject&) { ++hits; }

void BulletHitReceiver::playHitSound(const Vec3& point) {
    if (!hitSound) return;
    // The sound gets an object of its own, so it comes from the strike point and does not depend
    // on the receiver; the clip's length sets when that object is removed.
    SceneObject& voice = scene().createObject("HitSound");
    voice.transform().setPosition(point);
    auto& source = voice.addComponent<AudioSource>();
    source.spatialBlend = 1.0f;
    source.playOneShot(hitSound);
    scene().remove(voice, hitSound->length());
}

HUNT_REGISTER_ABSTRACT(BulletHitReceiver) {
    t.field("rootObject", &BulletHitReceiver::rootObject);
    t.field("hitSound", &BulletHitReceiver::hitSound);
    t.state("hits", &BulletHitReceiver::hits);
}

}  // namespace hunt
