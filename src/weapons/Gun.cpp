// Gun: set-up, the zoom toggle and the per-frame aim, zoom and sway. The shot and the reload
// clip's calls are in GunShot.cpp.

#include "weapons/Gun.h"

#include "hunt/gameHandler.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "weapons/FirstPersonController.h"
#include "weapons/FixedTouchField.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <string>

namespace hunt {

namespace {

// Does nothing for an empty reference, so callers can pass parts the scene left out.
void show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// Needs both the source and the clip; with either one empty the sound is skipped.
void play(const Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip) {
    if (source && clip) source->playOneShot(clip);
}

// Works on any component type that has setEnabled, which lets bloom and tone mapping share it; an
// empty reference is skipped.
template <class E>
void switchEffect(const Ref<E>& effect, bool on) {
    if (effect) effect->setEnabled(on);
}

/// The camera of the nearest object at or above `object` that carries a lens-flare layer.
Camera* gunCameraAbove(SceneObject& object) {
    // The walk starts at the rifle itself and stops at the first flare layer. If that object has
    // no Camera the result is null; objects higher up are not tried.
    for (SceneObject* o = &object; o; o = o->parent())
        if (o->getComponent<LensFlareLayer>()) return o->getComponent<Camera>();
    return nullptr;
}

}  // namespace

// [SECTION] Set-up

void Gun::awake() {
    // Read first, because the effect pool's size, the frame rate and the bloom switching below all
    // depend on it.
    graphic = saveStore().loadInt(keys::graphics);
    // Taken before any zoom or sway has moved the rifle; resting and swaying both return to this
    // position.
    positionTemp = transform().localPosition();
    // A saved level outside 0 to 3 still gets a pool of a sensible size.
    shooteffs.assign(size_t(std::clamp(graphic, 0, 3) + 2), Ref<SceneObject>());
    time().setTargetFrameRate(graphic > 2 ? 90 : 60);
    // The scene's value is kept as the full magazine before any shot lowers bullets.
    bulletsmax = bullets;
    zoomsliderr = zoomslider ? zoomslider->getComponent<Slider>() : nullptr;
    fpscam = gunCameraAbove(object());
    SceneObject* player = scene().findWithTag("Player");
    fps = player ? player->getComponent<FirstPersonController>() : nullptr;
    maincam = Camera::main(scene());
    camtonemap = maincam ? maincam->getComponent<ToneMapping>() : nullptr;
    anm = getComponent<Animator>();
    // Without a main camera fovTemp keeps its default, and fieldOfView() then reports that value.
    if (maincam) fovTemp = maincam->fieldOfView;
    audioSource2 = shootpoint ? shootpoint->getComponent<AudioSource>() : nullptr;
    if (zoomsliderr) {
        // The slider runs from the narrowest view to the widest, so moving it up widens the view.
        zoomsliderr->maxValue = minzoom;
        zoomsliderr->minValue = maxzoom;
        // Starts at the narrow end, which is where a zoom-in stops, so slider and view agree when
        // the slider first appears.
        zoomsliderr->setValue(zoomsliderr->minValue);
    }
    Zooming = false;
    if (aimmask) aimmask->sprite = aimsprite;
    audiosource = getComponent<AudioSource>();
    bloomcam = maincam ? maincam->getComponent<Bloom>() : nullptr;
    bloomgun = fpscam ? fpscam->getComponent<Bloom>() : nullptr;
    blom = graphic > 2;
    // Comes last because it also tests the references looked up above.
    checkParts();
}

// Gathers the absent parts into one comma-separated string and logs a single warning, or nothing
// when all are present.
void Gun::checkParts() const {
    std::string missing;
    auto need = [&missing](bool present, const char* part) {
        if (!present) missing += (missing.empty() ? "" : ", ") + std::string(part);
    };
    need(bool(shootpoint), "shootpoint");
    need(bool(muzzlepoint), "muzzlepoint");
    need(bool(muzzlepointaim), "muzzlepointaim");
    need(bool(muzzleflash), "muzzleflash");
    need(bool(zoomsliderr), "zoomslider (with a Slider)");
    need(aim1 && aim2, "aim1, aim2");
    need(bool(bullet), "bullet");
    need(bool(slomocam), "slomocam");
    need(rock && wood && leaves && metal && blood && dirt && water, "an impact effect");
    // The button counts as missing only on a rifle that has night vision.
    need(!night || nightbtn, "nightbtn");
    need(bool(aimmask), "aimmask");
    need(bool(crossairanm), "crossairanm");
    need(Shell && ShellSpawn, "Shell, ShellSpawn");
    need(bool(anm), "anm (an Animator)");
    need(bool(maincam), "maincam (a main camera)");
    need(bool(fpscam), "fpscam (a LensFlareLayer camera above it)");
    need(bool(fps), "fps (the Player's FirstPersonController)");
    if (!missing.empty())
        log::warn("WEAPONS",
                  object().path() + "/Gun: missing " + missing + "; the rifle works on without them");
}

// [SECTION] Selection and zoom

void Gun::SetActive(bool active) {
    // Clears Zooming directly instead of going through Zoom(), so no zoom-out sound plays on a
    // change of rifle; the next update() takes the resting path.
    Active = active;
    object().setActive(active);
    Zooming = false;
}

// Makes only the immediate changes: flag, overlays, sounds and bloom. The gradual ones, such as
// position, field of view and mask, follow in update(), which picks its path by Zooming.
void Gun::Zoom() {
    // Both directions measure their move with temptime, so each toggle starts it again from zero.
    temptime = 0.0f;
    if (zoomsliderr) zoomsliderr->setValue(zoomsliderr->minValue);
    Zooming = !Zooming;
    if (!Zooming) {
        show(aim1, false);
        show(aim2, false);
        play(audioSource2, zoomout);
        if (night) {
            show(nightbtn, false);
            // Night vision lives only in the scope: leaving it switches it off.
            NightVision* vision = maincam ? maincam->getComponent<NightVision>() : nullptr;
            // The enabled check means the handler, searched for from the main camera upwards, is
            // called only when night vision is really on.
            if (vision && vision->enabled())
                if (gameHandler* handler = maincam->getComponentInParent<gameHandler>()) handler->nightvs();
        }
        // Bloom sits on the gun camera in rifle view and on the main camera while zooming; below
        // graphics level 3 neither is touched.
        if (blom) {
            switchEffect(bloomcam, false);
            switchEffect(bloomgun, true);
        }
    } else {
        play(audioSource2, zoomin);
        show(aim1, true);
        show(aim2, true);
        if (night) show(nightbtn, true);
        if (blom) {
            switchEffect(bloomcam, true);
            switchEffect(bloomgun, false);
        }
    }
}

void Gun::ZoomDelta() {
    // A rifle that is not selected ignores the slider, so it cannot change the main camera's view.
    if (Active && zoomsliderr) setFieldOfView(zoomsliderr->value());
}

void Gun::Reload() {}

// [SECTION] Each frame

float Gun::fieldOfView() const { return maincam ? maincam->fieldOfView : fovTemp; }

void Gun::setFieldOfView(float fov) {
    if (maincam) maincam->fieldOfView = fov;
}

// Halfway between the narrowest and the unzoomed view, less 5 degrees. With maxzoom 40 and fovTemp
// 80 that is 40 + 20 - 5 = 55. The two must lie more than 10 degrees apart for the threshold to be
// above maxzoom.
float Gun::scopeThreshold() const { return maxzoom + (fovTemp - maxzoom) * 0.5f - 5.0f; }

bool Gun::crosshairShown() const { return crossairanm && crossairanm->object().activeInHierarchy(); }

void Gun::update() {
    const float dt = time().deltaTime();
    if (Zooming)
        zoomingStep(dt);
    else
        restingStep(dt);
    // Counts down in both paths, so zooming does not hold up the next shot.
    if (cooldowntime > 0.0f) cooldowntime -= dt;
}

void Gun::zoomingStep(float dt) {
    cansway = false;
    // The blend starts from the current position, not a fixed start, while its factor grows, so
    // the rifle closes in faster each frame. The factor reaches 1 after about 0.18 s.
    temptime += 5.5f * dt;
    transform().setLocalPosition(lerp(transform().localPosition(), aimpos, temptime));
    // Runs only until maxzoom is reached; after that this step leaves the field of view alone, or
    // it would overwrite the slider's value each frame.
    if (!cancontrolzoom) {
        // The factor is capped at 1, so a frame longer than about 0.07 s lands on maxzoom instead
        // of overshooting it.
        float fov = lerp(fieldOfView(), maxzoom, std::min(14.0f * dt, 1.0f));
        // A blend towards a target only creeps closer, so the last 2 degrees are snapped. The
        // exact comparison below relies on this: with maxzoom 40, a view of 41.5 becomes 40.
        if (fov < maxzoom + 2.0f) fov = maxzoom;
        setFieldOfView(fov);
        if (fieldOfView() == maxzoom) {
            // Happens once per zoom-in, since cancontrolzoom, set next, closes this block.
            if (fps) fps->aim(true);
            cancontrolzoom = true;
            if (crossairanm) crossairanm->object().setActive(false);
        }
    }
    // Only x is compared, within 0.02, to decide that the rifle is close enough to its aim
    // position for the mask to fade in.
    const float x = transform().localPosition().x;
    if (x > aimpos.x - 0.02f && x < aimpos.x + 0.02f) {
        if (aimmask && aimmask->color.a < 1.0f)
            aimmask->color = Color(1.0f, 1.0f, 1.0f, std::min(aimmask->color.a + 6.0f * dt, 1.0f));
        // The gun camera goes off only once the view is narrow enough; its disabled state is what
        // later tells restingStep() that scope view was entered.
        if (fieldOfView() < scopeThreshold()) {
            if (fpscam) fpscam->setEnabled(false);
            if (camtonemap && !camtonemap->enabled() && graphic > 0) camtonemap->setEnabled(true);
            show(zoomslider, true);
        }
    }
}

void Gun::restingStep(float dt) {
    // Eases back to the unzoomed view with the same cap at 1 as the zoom-in.
    setFieldOfView(lerp(fieldOfView(), fovTemp, std::min(10.0f * dt, 1.0f)));
    if (aimmask && aimmask->color.a > 0.0f)
        aimmask->color = Color(1.0f, 1.0f, 1.0f, std::max(aimmask->color.a - 5.0f * dt, 0.0f));
    // Until the view has widened past the threshold, scope view stays and the rifle does not move;
    // only the view and the mask change.
    if (fieldOfView() <= scopeThreshold()) return;
    // A disabled gun camera marks scope view, so this block runs once, on the first frame past the
    // threshold. A zoom given up before scope view skips it.
    if (fpscam && !fpscam->enabled()) {
        // Scope view is ending.
        if (crossairanm) crossairanm->object().setActive(true);
        if (fps) fps->aim(false);
        fpscam->setEnabled(true);
        switchEffect(camtonemap, false);
        cancontrolzoom = false;
        show(zoomslider, false);
        // The rifle's way back is timed from here, when the gun camera draws it again.
        temptime = 0.0f;
    }
    if (cansway) {
        sway(dt);
        return;
    }
    // Unlike the zoom-in, this blends between two fixed points, so the rifle moves at an even pace
    // and arrives after about a third of a second.
    temptime += 3.0f * dt;
    transform().setLocalPosition(lerp(aimpos, positionTemp, temptime));
    // From the next frame on, sway moves the rifle instead of this blend.
    if (approximately(transform().localPosition(), positionTemp)) cansway = true;
}

// The two sources differ in unit, pixels for touch and axis values for the mouse, so swayrate and
// max act differently on each. Without a touch field the input is zero.
Vec2 Gun::lookInput() const {
    if (!mobile) {
        const Input& input = engine().service<Input>();
        return {input.getAxis("Mouse X"), input.getAxis("Mouse Y")};
    }
    return touchField ? touchField->TouchDist : Vec2(0.0f);
}

// Clamps the scaled input to max on each axis and eases towards that offset from rest. With
// swayrate and max both 1, a 30-pixel drag gives an offset of 1. With no input the target is the
// rest position, so the rifle settles back.
void Gun::sway(float dt) {
    const Vec2 look = lookInput();
    const float sx = std::clamp(look.x * swayrate, -max, max);
    const float sy = std::clamp(look.y * swayrate, -max, max);
    transform().setLocalPosition(
        lerp(transform().localPosition(), positionTemp + Vec3(sx, sy, 0.0f), smoothamt * dt));
}

// [SECTION] Registration

HUNT_REGISTER_COMPONENT(Gun) {
    // Members set in the scene are registered with field; those found or computed at run time use
    // state.
    t.field("muzzlepoint", &Gun::muzzlepoint);
    t.field("shootpoint", &Gun::shootpoint);
    t.field("muzzlepointaim", &Gun::muzzlepointaim);
    t.field("ignorelayers", &Gun::ignorelayers);
    t.field("aimsprite", &Gun::aimsprite);
    t.field("muzzleflash", &Gun::muzzleflash);
    t.field("zoomslider", &Gun::zoomslider);
    t.field("aim1", &Gun::aim1);
    t.field("aim2", &Gun::aim2);
    t.field("bullet", &Gun::bullet);
    t.field("slomocam", &Gun::slomocam);
    t.field("rock", &Gun::rock);
    t.field("wood", &Gun::wood);
    t.field("leaves", &Gun::leaves);
    t.field("metal", &Gun::metal);
    t.field("blood", &Gun::blood);
    t.field("dirt", &Gun::dirt);
    t.field("water", &Gun::water);
    t.field("nightbtn", &Gun::nightbtn);
    t.field("aimmask", &Gun::aimmask);
    t.field("aimpos", &Gun::aimpos);
    t.field("crossairanm", &Gun::crossairanm);
    t.field("mobile", &Gun::mobile);
    t.field("touchField", &Gun::touchField);
    t.state("Active", &Gun::Active);
    t.field("Shell", &Gun::Shell);
    t.field("ShellSpawn", &Gun::ShellSpawn);
    t.field("FireRate", &Gun::FireRate);
    t.field("shootrange", &Gun::shootrange);
    t.field("swayrate", &Gun::swayrate);
    t.field("smoothamt", &Gun::smoothamt);
    t.field("max", &Gun::max);
    t.field("MaxRecoilX", &Gun::MaxRecoilX);
    t.field("MaxRecoilY", &Gun::MaxRecoilY);
    t.field("minzoom", &Gun::minzoom);
    t.field("maxzoom", &Gun::maxzoom);
    t.field("night", &Gun::night);
    t.field("SoundGunFire", &Gun::SoundGunFire);
    t.field("zoomout", &Gun::zoomout);
    t.field("zoomin", &Gun::zoomin);
    t.state("Zooming", &Gun::Zooming);
    t.state("cancontrolzoom", &Gun::cancontrolzoom);
    t.field("damage", &Gun::damage);
    t.state("audiosource", &Gun::audiosource);
    t.state("audioSource2", &Gun::audioSource2);
    t.state("fovTemp", &Gun::fovTemp);
    t.state("cooldowntime", &Gun::cooldowntime);
    t.state("positionTemp", &Gun::positionTemp);
    t.state("zoomsliderr", &Gun::zoomsliderr);
    t.state("fps", &Gun::fps);
    t.state("cansway", &Gun::cansway);
    t.state("blom", &Gun::blom);
    t.state("anm", &Gun::anm);
    t.state("fpscam", &Gun::fpscam);
    t.state("maincam", &Gun::maincam);
    t.field("bullets", &Gun::bullets);
    t.state("bulletsmax", &Gun::bulletsmax);
    t.state("temptime", &Gun::temptime);
    t.state("shooteffs", &Gun::shooteffs);
    t.state("camtonemap", &Gun::camtonemap);
    t.state("bloomcam", &Gun::bloomcam);
    t.state("bloomgun", &Gun::bloomgun);
    t.state("graphic", &Gun::graphic);
    // A method rather than a stored member: the value is worked out from the shot ray when asked
    // for.
    t.state("sight", &Gun::sight);
    t.method("SetActive", &Gun::SetActive);
    t.method("Zoom", &Gun::Zoom);
    t.method("ZoomDelta", &Gun::ZoomDelta);
    t.method("Shoot", &Gun::Shoot);
    // Remains callable by name although its body is empty.
    t.method("Reload", &Gun::Reload);
    t.method("playsound", &Gun::playsound);
    t.method("shellout", &Gun::shellout);
    t.method("sniperreload", &Gun::sniperreload);
    t.method("sniperreloadcomplete", &Gun::sniperreloadcomplete);
}

}  // namespace hunt
