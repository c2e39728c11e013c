/*
 * Runs the slow-motion bullet camera as a small state machine on m_running and done. init() takes
 * the view from the player's cameras and slows time; update() then moves the bullet until it
 * reaches targetpos, calls impact() once, and afterwards calls afterImpact() each frame. impact()
 * starts back(), which waits and then calls restore(), the common exit that update() also takes
 * early when a hunt panel is up. The target, hit point and damage must be set before init().
 */
#include "weapons/BulletHit.h"

#include "hunt/gameHandler.h"
#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace hunt {

namespace {

void switchListener(SceneObject* object, bool on) {
    if (!object) return;
    if (auto* listener = object->getComponent<AudioListener>()) listener->setEnabled(on);
}

void show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void BulletHit::awake() {
    // The bullet flies through the world: carried by the player it would swing with the look.
    if (object().parent()) object().setParent(nullptr, true);
    audios = getComponent<AudioSource>();
    maincam = Camera::main(scene());
    // The rifle hides the gun camera only after showing this object, so it is still found here.
    auto* flare = maincam ? maincam->object().getComponentInChildren<LensFlareLayer>() : nullptr;
    secondcam = flare ? flare->getComponent<Camera>() : nullptr;
}

void BulletHit::init() {
    m_running = true;
    // Parented before the pose is set, because the pose is relative to the bullet; an earlier
    // impact() will have detached the camera.
    if (cam) cam->setParent(&object(), true);
    speed = 0.1f;
    // With no poses the index is -1 and the camera keeps its place; with three poses it is 0, 1 or
    // 2.
    const int pose = Posit.empty() ? -1 : random().range(0, int(Posit.size()) - 1);
    if (maincam) {
        maincam->setEnabled(false);
        switchListener(&maincam->object(), false);
    }
    if (cam && pose >= 0) {
        cam->transform().setLocalPosition(Posit[size_t(pose)]);
        if (size_t(pose) < rots.size()) cam->transform().setLocalEulerAngles(rots[size_t(pose)]);
    }
    show(cam, true);
    if (secondcam) secondcam->setEnabled(false);
    // restore() leaves the bullet camera's listener off, so each run must switch it on again,
    // after the player's own has been switched off.
    if (auto* listener = getComponentInChildren<AudioListener>()) listener->setEnabled(true);
    show(canvas, false);
    time().setTimeScale(0.05f);
    if (Animator* animator = targetAnimator()) animator->speed = 0.05f;
    if (gameHandler* handler = huntController()) {
        handler->headshotcount += 1;
        if (animalHealth* health = targetHealth(); health && health->oneshotkl) handler->oneshotkill += 1;
    }
    if (audios && silence) audios->playOneShot(silence);
}

void BulletHit::update() {
    if (!m_running) return;
    // Tested before the pause check below, because a hunt that ends with time frozen would
    // otherwise never give the view back.
    if (huntOver()) {
        // The panel must be seen, over the frozen hunt: no more slow motion, no time ramp.
        if (m_back) stopRoutine(m_back);
        restore(false);
        return;
    }
    // A frozen game (a pause) holds the bullet where it is.
    if (time().timeScale() == 0.0f) return;
    if (done) {
        afterImpact();
        return;
    }
    const Vec3 p = transform().position();
    // Only x and z count, height does not. Each step covers a share of what is left, so the bullet
    // need not land exactly and 0.01 either side counts as arrival.
    if (p.x >= targetpos.x - 0.01f && p.x <= targetpos.x + 0.01f && p.z >= targetpos.z - 0.01f &&
        p.z <= targetpos.z + 0.01f) {
        impact();
        return;
    }
    // The share shrinks by the frame time and returns to 0.1 once it is below 0.01, so the glide
    // slows and then surges. From 10 m away a share of 0.1 moves the bullet 1 m; the next frame
    // takes a slightly smaller share of the remaining 9 m.
    if (speed >= 0.01f)
        speed -= time().deltaTime();
    else
        speed = 0.1f;
    transform().setPosition(lerp(p, targetpos, speed));
}

void BulletHit::impact() {
    time().setTimeScale(0.6f);
    SceneObject* hit = target.get();
    animalHealth* health = targetHealth();
    if (hit && headshot)
        scene().instantiate(*headshot, hit->transform().position(), hit->transform().rotation());
    if (health && health->headbloodpoint && headblood) {
        SceneObject& point = *health->headbloodpoint;
        scene().instantiate(*headblood, point.transform().position(), Quat(1, 0, 0, 0), &point);
    }
    if (hit) hit->transform().setLocalScale(Vec3(0.05f));
    if (health) {
        // With damage 40 this takes off 80. check() follows the subtraction so that it sees the
        // new health.
        health->health -= 2 * damage;
        health->check();
    }
    if (Animator* animator = targetAnimator()) animator->speed = 1.0f;
    if (audios && !bulletsounds.empty()) {
        const auto& clip = bulletsounds[size_t(random().range(0, int(bulletsounds.size()) - 1))];
        if (clip) audios->playOneShot(clip);
    }
    // The camera stays where it is while the bullet flies on.
    if (cam) cam->setParent(nullptr, true);
    // The handle is kept so that update() can cancel the wait if the hunt ends meanwhile.
    m_back = startRoutine(back());
    done = true;
}

void BulletHit::afterImpact() {
    Time& clock = time();
    // The steps are per frame, not per second: from 0.6 it takes about 80 frames to reach 1, and
    // the bullet flies on after about 20, once the scale passes 0.7.
    if (clock.timeScale() < 1.0f) clock.setTimeScale(std::min(clock.timeScale() + 0.005f, 1.0f));
    if (clock.timeScale() > 0.7f) transform().translate(Vec3(0.0f, 0.0f, 1.0f));
}

Routine BulletHit::back() {
    if (target) target->transform().setLocalScale(Vec3(0.05f));
    co_await waitSeconds(4);
    switchListener(cam.get(), false);
    show(canvas, true);
    if (maincam) switchListener(&maincam->object(), true);
    co_await endOfFrame();
    m_back = 0;
    restore(true);
}

void BulletHit::restore(bool normalTime) {
    m_running = false;
    switchListener(cam.get(), false);
    show(canvas, true);
    if (secondcam) secondcam->object().setActive(true);
    if (maincam) {
        switchListener(&maincam->object(), true);
        maincam->setEnabled(true);
    }
    done = false;
    if (secondcam) secondcam->setEnabled(true);
    if (normalTime) time().setTimeScale(1.0f);
    if (Animator* animator = targetAnimator()) animator->speed = 1.0f;
    show(cam, false);
    object().setActive(false);
}

bool BulletHit::huntOver() const {
    const gameHandler* handler = huntController();
    if (!handler) return false;
    auto up = [](const Ref<SceneObject>& panel) { return panel && panel->activeSelf(); };
    return up(handler->completemenu) || up(handler->gameovermenu);
}

// The controller is sought from the main camera upwards; without either, nothing is counted and
// huntOver() answers false.
gameHandler* BulletHit::huntController() const {
    return maincam ? maincam->getComponentInParent<gameHandler>() : nullptr;
}

animalHealth* BulletHit::targetHealth() const {
    return target ? target->getComponentInParent<animalHealth>() : nullptr;
}

Animator* BulletHit::targetAnimator() const {
    return target ? target->getComponentInParent<Animator>() : nullptr;
}

HUNT_REGISTER_COMPONENT(BulletHit) {
    t.field("canvas", &BulletHit::canvas);
    t.field("headshot", &BulletHit::headshot);
    t.field("headblood", &BulletHit::headblood);
    t.field("cam", &BulletHit::cam);
    t.field("silence", &BulletHit::silence);
    t.field("bulletsounds", &BulletHit::bulletsounds);
    t.field("Posit", &BulletHit::Posit);
    t.field("rots", &BulletHit::rots);
    t.field("damage", &BulletHit::damage);
    t.field("target", &BulletHit::target);
    t.field("targetpos", &BulletHit::targetpos);
    t.state("maincam", &BulletHit::maincam);
    t.state("secondcam", &BulletHit::secondcam);
    t.state("done", &BulletHit::done);
    t.state("audios", &BulletHit::audios);
    t.state("speed", &BulletHit::speed);
    t.state("running", &BulletHit::running);
    t.method("init", &BulletHit::init);
}

}  // namespace hunt
