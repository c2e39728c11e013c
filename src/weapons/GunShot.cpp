// Gun: the shot (one ray, the surface's effect, damage, the bullet camera, recoil, the magazine)
// and the calls of the reload clip.

#include "hunt/gameHandler.h"
#include "weapons/BulletHit.h"
#include "weapons/FirstPersonController.h"
#include "weapons/Gun.h"
#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace hunt {

namespace {

/// A rotation drawn uniformly from all rotations.
Quat randomRotation(Random& random) {
    const float u1 = random.value(), u2 = random.value() * 2.0f * kPi, u3 = random.value() * 2.0f * kPi;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace

// [SECTION] The shot

void Gun::Shoot() {
    // The view is the bullet's while its camera runs; the rifle waits for the player's view.
    if (bulletCameraRunning()) return;
    if (cooldowntime > 0.0f || (anm && anm->getBool("reload"))) return;
    if (crosshairShown()) crossairanm->play("shoot");
    const size_t slot = poolSlot();
    // Heard before the ray is resolved: a lethal head shot hides the rifle, and its source with it.
    if (audiosource && SoundGunFire) audiosource->playOneShot(SoundGunFire);
    if (shootpoint) {
        RaycastHit hit;
        const Transform& from = shootpoint->transform();
        if (physics::raycast(scene(), from.position(), from.forward(), shootrange, hit, ~ignorelayers))
            impact(hit, slot);
    }
    cooldowntime = FireRate;
    const bool shown = object().activeInHierarchy();
    if (shown && anm) anm->play("Shoot");
    if (const Ref<SceneObject>& flashAt = Zooming ? muzzlepointaim : muzzlepoint; flashAt && muzzleflash)
        scene().instantiate(*muzzleflash, flashAt->transform().position(), flashAt->transform().rotation());
    const float rx = random().range(-MaxRecoilX, MaxRecoilX);
    const float ry = random().range(-MaxRecoilY, MaxRecoilY);
    if (fps) fps->gunrecoil(rx, ry);
    bullets -= 1;
    if (bullets <= 0) {
        if (shown && anm) anm->setBool("reload", true);
        bullets = bulletsmax;
    }
}

size_t Gun::poolSlot() {
    for (size_t i = 0; i < shooteffs.size(); ++i)
        if (!shooteffs[i]) return i;
    // Every slot holds a live effect: the oldest place gives way.
    if (!shooteffs.empty() && shooteffs[0]) scene().remove(*shooteffs[0]);
    return 0;
}

void Gun::spawnEffect(const Ref<SceneObject>& effect, const Vec3& point, const Quat& rotation, size_t slot) {
    if (!effect || slot >= shooteffs.size()) return;
    shooteffs[slot] = &scene().instantiate(*effect, point, rotation);
}

void Gun::impact(const RaycastHit& hit, size_t slot) {
    const Quat none(1, 0, 0, 0);
    const SceneObject& surface = *hit.object;
    if (surface.compareTag("rock")) {
        // The normal's components taken as angles: the dust stands within a degree of upright.
        spawnEffect(rock, hit.point, quatFromEuler(hit.normal), slot);
    } else if (surface.compareTag("wood")) {
        spawnEffect(wood, hit.point, none, slot);
    } else if (surface.compareTag("leaves")) {
        spawnEffect(leaves, hit.point, none, slot);
    } else if (surface.compareTag("metal")) {
        spawnEffect(metal, hit.point, none, slot);
    } else if (surface.compareTag("animal")) {
        spawnEffect(blood, hit.point, none, slot);
        if (animalHealth* health = surface.getComponentInParent<animalHealth>()) bodyHit(hit, *health);
    } else if (surface.compareTag("animalhead")) {
        if (animalHealth* health = surface.getComponentInParent<animalHealth>())
            headHit(hit, *health, slot);
        else
            spawnEffect(blood, hit.point, none, slot);
    } else if (surface.compareTag("water")) {
        spawnEffect(water, hit.point, none, slot);
    } else {
        spawnEffect(dirt, hit.point, lookRotation(hit.normal), slot);
    }
}

void Gun::bodyHit(const RaycastHit&, animalHealth& health) {
    // A body already dead is hit, but a kill pays once.
    if (health.health <= 0) return;
    health.health -= damage;
    health.check();
    if (health.health <= 0 && health.oneshotkl)
        if (gameHandler* handler = huntController()) handler->oneshotkill += 1;
}

void Gun::headHit(const RaycastHit& hit, animalHealth& health, size_t slot) {
    if (health.health <= 0) {
        spawnEffect(blood, hit.point, Quat(1, 0, 0, 0), slot);
        return;
    }
    const bool lethal = health.health < 2 * damage;
    if (lethal && bullet && bullet->getComponent<BulletHit>()) {
        startBulletCamera(hit);
        return;
    }
    spawnEffect(blood, hit.point, Quat(1, 0, 0, 0), slot);
    if (lethal) {
        // No bullet camera to show it: the lethal head shot lands at once and is paid as one.
        if (gameHandler* handler = huntController()) {
            handler->headshotcount += 1;
            if (health.oneshotkl) handler->oneshotkill += 1;
        }
    }
    health.health -= 2 * damage;
    health.check();
}

void Gun::startBulletCamera(const RaycastHit& hit) {
    const Vec3 origin = shootpoint->transform().position();
    const float distance = glm::length(hit.point - origin);
    const Vec3 along = distance > 0.0f ? (hit.point - origin) / distance : shootpoint->transform().forward();
    SceneObject& flying = *bullet;
    flying.transform().setRotation(shootpoint->transform().rotation());
    // Always 10 m short of the hit: behind the rifle when the target is nearer than that.
    flying.transform().setPosition(origin + along * (distance - 10.0f));
    BulletHit& camera = *flying.getComponent<BulletHit>();
    Transform* struck = hit.transform();
    camera.target = struck ? &struck->object() : hit.object;
    camera.targetpos = hit.point;
    camera.damage = damage;
    if (camera.cam)
        if (auto* listener = camera.cam->getComponentInChildren<AudioListener>(true))
            listener->setEnabled(false);
    // Shown first: its set-up looks for the gun camera among the shown objects.
    flying.setActive(true);
    if (fpscam) fpscam->object().setActive(false);
    camera.init();
}

bool Gun::bulletCameraRunning() const {
    const BulletHit* camera = bullet ? bullet->getComponent<BulletHit>() : nullptr;
    return camera && camera->running();
}

gameHandler* Gun::huntController() const { return getComponentInParent<gameHandler>(); }

Json Gun::sight() const {
    if (!shootpoint || !object().scene()) return nullptr;
    RaycastHit hit;
    const Transform& from = shootpoint->transform();
    if (!physics::raycast(*object().scene(), from.position(), from.forward(), shootrange, hit, ~ignorelayers))
        return nullptr;
    return Json{{"object", hit.object->path()},
                {"tag", hit.object->tag()},
                {"distance", hit.distance},
                {"point", {hit.point.x, hit.point.y, hit.point.z}}};
}

// [SECTION] The reload clip's calls

void Gun::playsound(std::shared_ptr<AudioClip> clip) {
    if (audiosource && clip) audiosource->playOneShot(clip);
}

void Gun::shellout() {
    if (!Shell || !ShellSpawn) return;
    const Transform& spawn = ShellSpawn->transform();
    SceneObject& shell = scene().instantiate(*Shell, spawn.position(), spawn.localRotation());
    if (auto* body = shell.getComponentInChildren<Rigidbody>()) {
        body->addForce(spawn.right() * 2.0f);
        body->addTorque(eulerFromQuat(randomRotation(random())) * 10.0f);
    }
}

void Gun::sniperreload() {
    if (!Zooming || !aimmask || !aimmask->enabled()) return;
    if (auto* animator = aimmask->getComponent<Animator>()) animator->play("aimreload");
}

void Gun::sniperreloadcomplete() {
    if (anm) anm->setBool("reload", false);
}

}  // namespace hunt
