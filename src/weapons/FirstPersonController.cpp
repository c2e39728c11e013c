/*
 * Moves the player on foot and turns, bobs and kicks the view. Each frame update() turns the view
 * first, so that walk() moves the body along the new heading with the input last given to
 * setInput(); headBob() then shifts the camera by the distance really covered, and the breath
 * timer runs last. The flags in m_MouseLook are shared: aim() and holdbreath() set them, and head
 * bob and recoil heed the aiming one. While recoil() runs, recoiling keeps the look from
 * overwriting the kicked angles.
 */
#include "weapons/FirstPersonController.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Water.h"

#include <cmath>

namespace hunt {

namespace {
const Vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kBreathHoldSeconds = 6.8f;
constexpr float kBreathRestSeconds = 2.0f;
}  // namespace

HUNT_REGISTER_COMPONENT(FirstPersonController) {
    t.field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed);
    t.field("m_RunSpeed", &FirstPersonController::m_RunSpeed);
    t.field("m_JumpSpeed", &FirstPersonController::m_JumpSpeed);
    t.field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier);
    t.field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce);
    t.field("m_StepInterval", &FirstPersonController::m_StepInterval);
    t.field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten);
    t.field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob);
    t.field("m_HeadBobRange", &FirstPersonController::m_HeadBobRange);
    t.field("m_WadeDepth", &FirstPersonController::m_WadeDepth);
    t.field("m_MouseLook", &FirstPersonController::m_MouseLook);
    t.field("breath", &FirstPersonController::breath);
    t.field("breathout", &FirstPersonController::breathout);
    t.field("breathstart", &FirstPersonController::breathstart);
    t.field("breathend", &FirstPersonController::breathend);
    t.state("breathholdtime", &FirstPersonController::breathholdtime);
    t.state("breathholdwait", &FirstPersonController::breathholdwait);
    t.state("recoiling", &FirstPersonController::recoiling);
    t.state("recoilrot", &FirstPersonController::recoilrot);
    t.state("recoilrotcam", &FirstPersonController::recoilrotcam);
    t.state("m_MouseLook", &FirstPersonController::lookState);
    t.state("m_Camera", &FirstPersonController::m_Camera);
    t.state("m_AudioSource", &FirstPersonController::m_AudioSource);
    t.state("m_CharacterController", &FirstPersonController::m_CharacterController);
    t.state("m_Input", &FirstPersonController::m_Input);
    t.state("m_IsWalking", &FirstPersonController::m_IsWalking);
    t.state("m_Jumping", &FirstPersonController::m_Jumping);
    t.state("m_VerticalSpeed", &FirstPersonController::m_VerticalSpeed);
    t.state("m_StepCycle", &FirstPersonController::m_StepCycle);
    t.method("aim", &FirstPersonController::aim);
    t.method("holdbreath", &FirstPersonController::holdbreath);
    t.method("jump", &FirstPersonController::jump);
}

void FirstPersonController::awake() {
    m_CharacterController = getComponent<CharacterController>();
    if (!m_CharacterController) {
        log::warn("FPS", object().path() + ": no CharacterController; walking on one of the default size");
        m_CharacterController = &object().addComponent<CharacterController>();
    }
}

void FirstPersonController::start() {
    m_Camera = Camera::main(scene());
    m_AudioSource = getComponent<AudioSource>();
    if (m_Camera) {
        // The camera's resting position, to which headBob() adds its offset, so it must be read
        // before the first bob.
        m_OriginalCameraPosition = m_Camera->transform().localPosition();
        m_MouseLook.Init(*this, transform(), m_Camera->transform());
    }
    // Collected once: water added to the scene later is not considered when wading.
    for (Water* water : scene().findObjectsOfType<Water>()) m_Waters.emplace_back(water);
}

void FirstPersonController::update() {
    const float dt = time().deltaTime();
    if (!recoiling && m_Camera) m_MouseLook.LookRotation(*this, transform(), m_Camera->transform());
    walk(dt);
    breathHoldTimer(dt);
}

Json FirstPersonController::lookState() const {
    return TypeRegistry::writeState(*TypeRegistry::instance().of<MouseLook>(), &m_MouseLook);
}

// [SECTION] Walking

void FirstPersonController::setInput(Vec2 move, bool run) {
    m_Input = move;
    m_IsWalking = !run;
}

void FirstPersonController::walk(float dt) {
    CharacterController* body = m_CharacterController.get();
    if (!body) return;
    if (dt <= 0.0f) {
        // Frozen: nothing moves, but a character placed meanwhile still lands on its feet.
        body->move(Vec3(0.0f));
        m_Jump = false;
        return;
    }
    Vec3 forward = transform().forward(), right = transform().right();
    forward.y = right.y = 0.0f;
    // Flattened so that a tilted body still walks level. A direction pointing straight up or down
    // has no flat part to normalize, so a fixed axis stands in.
    forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : Vec3(0, 0, 1);
    right = glm::length(right) > 1e-5f ? glm::normalize(right) : Vec3(1, 0, 0);
    Vec2 in = m_Input;
    // A diagonal (1, 1) has length 1.41 and is cut to about (0.71, 0.71), so it is no faster than
    // straight ahead; shorter input keeps its slower pace.
    if (glm::length(in) > 1.0f) in = glm::normalize(in);
    const float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    const Vec3 move = (forward * in.y + right * in.x) * speed;

    if (body->isGrounded()) {
        m_Jumping = m_Jump;
        // On the ground the vertical speed is set anew each frame: the jump speed, or a downward
        // push that keeps the body in contact where the ground falls away.
        m_VerticalSpeed = m_Jump ? m_JumpSpeed : -m_StickToGroundForce;
    } else {
        const PhysicsWorld* world = physics::world(scene());
        const float gravity = world ? world->gravity().y : -9.81f;
        m_VerticalSpeed += gravity * m_GravityMultiplier * dt;
    }
    // Cleared whether or not it was used, so a jump asked for in the air is not stored until
    // landing.
    m_Jump = false;

    const Vec3 from = transform().position();
    const unsigned flags = body->move(keepOutOfDeepWater((move + kUp * m_VerticalSpeed) * dt));
    if ((flags & kCollidedAbove) && m_VerticalSpeed > 0.0f) m_VerticalSpeed = 0.0f;
    if (body->isGrounded()) m_Jumping = false;
    // The bob uses the distance really covered, so pushing against a wall gives hardly any speed
    // and no bob.
    Vec3 moved = transform().position() - from;
    moved.y = 0.0f;
    headBob(dt, glm::length(moved) / dt, body->isGrounded() && glm::length(in) > 0.0f);
}

// Filters a step before the body takes it. One that ends in shallow water passes unchanged; one
// that ends too deep is cut to its x part, or else its z part. If neither will do, only the
// vertical part is left, so the body can still fall or jump.
Vec3 FirstPersonController::keepOutOfDeepWater(const Vec3& motion) const {
    const Vec3 foot = transform().position();
    const Vec3 sideways(motion.x, 0.0f, motion.z);
    if (m_Waters.empty() || glm::length(sideways) < 1e-6f || !tooDeep(foot + sideways)) return motion;
    // Along the shore: keep whichever part of the step stays in shallow water.
    for (const Vec3 part : {Vec3(motion.x, 0.0f, 0.0f), Vec3(0.0f, 0.0f, motion.z)})
        if (glm::length(part) > 1e-6f && !tooDeep(foot + part)) return part + Vec3(0.0f, motion.y, 0.0f);
    // Already out too deep (placed there): any step towards the shore is taken.
    if (tooDeep(foot)) return motion;
    return {0.0f, motion.y, 0.0f};
}

bool FirstPersonController::tooDeep(const Vec3& foot) const {
    const CharacterController& body = *m_CharacterController;
    for (const Ref<Water>& water : m_Waters) {
        if (!water || !water->isActiveAndEnabled()) continue;
        const Vec3 local = water->transform().inverseTransformPoint(foot);
        if (std::abs(local.x) > water->size.x * 0.5f || std::abs(local.z) > water->size.y * 0.5f) continue;
        RaycastHit ground;
        // The ray starts one body height above the foot, so that a bank rising ahead is still
        // found. Where it meets no ground, this water is skipped.
        if (!physics::raycast(scene(), foot + kUp * body.height, -kUp, 1000.0f, ground, body.collisionMask))
            continue;
        if (water->height() - ground.point.y > m_WadeDepth) return true;
    }
    return false;
}

void FirstPersonController::headBob(float dt, float speed, bool moving) {
    if (!m_Camera) return;
    Transform& eye = m_Camera->transform();
    Vec3 offset(0.0f);
    if (m_UseHeadBob && moving && speed > 0.1f) {
        const float stride = m_StepInterval * (m_IsWalking ? 1.0f : 1.0f + m_RunstepLenghten);
        // The cycle counts strides: at speed 4, with dt 0.02 and a stride of 2, it grows by 0.04.
        // The lower limit of 0.1 keeps a zero stride from dividing by zero.
        m_StepCycle += speed * dt / std::max(stride, 0.1f);
        // The head sways to one side per step and dips at every footfall.
        offset = {m_HeadBobRange.x * std::sin(kPi * m_StepCycle),
                  -m_HeadBobRange.y * 0.5f * (1.0f - std::cos(2.0f * kPi * m_StepCycle)), 0.0f};
    }
    // Aiming steadies the head.
    if (m_MouseLook.aiming) offset = Vec3(0.0f);
    // Eased from where the camera is now, so that stopping or aiming brings it back to rest
    // gradually.
    const Vec3 current = eye.localPosition() - m_OriginalCameraPosition;
    eye.setLocalPosition(m_OriginalCameraPosition + lerp(current, offset, 12.0f * dt));
}

// [SECTION] Aim, breath and recoil

void FirstPersonController::aim(bool aiming) {
    m_MouseLook.aiming = aiming;
    m_MouseLook.ydefpos = transform().localEulerAngles().y;
    if (m_Camera) m_MouseLook.xdefpos = m_Camera->transform().localEulerAngles().x;
}

void FirstPersonController::holdbreath(bool start) {
    // Presses and releases alike are ignored during the rest or when not aiming; a hold already
    // begun then runs until its time is up.
    if (breathholdwait > 0.0f || !m_MouseLook.aiming) return;
    if (start) {
        m_MouseLook.holdingbreath = true;
        if (m_AudioSource) m_AudioSource->playOneShot(breathstart);
        breathholdtime = kBreathHoldSeconds;
        return;
    }
    if (m_MouseLook.holdingbreath && m_AudioSource) {
        m_AudioSource->stop();
        m_AudioSource->playOneShot(breathout);
    }
    m_MouseLook.holdingbreath = false;
    breathholdtime = 0.0f;
    // A release starts the 2 second rest even if the hold had already run out, though no sound
    // plays then.
    breathholdwait = kBreathRestSeconds;
}

void FirstPersonController::breathHoldTimer(float dt) {
    // The frame that takes the time to zero or below still counts as held; the next one clears the
    // flag and plays the ending sound.
    if (breathholdtime > 0.0f) {
        breathholdtime -= dt;
        // One breath after another for as long as the hold lasts.
        if (m_AudioSource && !m_AudioSource->isPlaying()) m_AudioSource->playOneShot(breath);
    } else if (m_MouseLook.holdingbreath) {
        // The hold ran out by itself.
        m_MouseLook.holdingbreath = false;
        if (m_AudioSource) {
            m_AudioSource->stop();
            m_AudioSource->playOneShot(breathend);
        }
    }
    if (breathholdwait > 0.0f) breathholdwait -= dt;
}

void FirstPersonController::gunrecoil(float recx, float recy) {
    if (!m_Camera) return;
    const Vec3 e = transform().eulerAngles();
    const Vec3 c = m_Camera->transform().localEulerAngles();
    // Aiming cuts the kick to a third: a recy of 3 turns the body by 1 degree.
    if (m_MouseLook.aiming) {
        recx /= 3.0f;
        recy /= 3.0f;
    }
    // Yaw goes to the body and pitch to the camera, the same split that lookTowards() uses.
    recoilrot = {e.x, e.y + recy, e.z};
    recoilrotcam = {c.x + recx, c.y, c.z};
    // A shot during the last one's kick starts the sequence afresh.
    if (m_recoilRoutine) stopRoutine(m_recoilRoutine);
    m_recoilRoutine = startRoutine(recoil());
}

// Holds the kicked angles for four frames, then lets the look carry on from them. The camera needs
// no test here because gunrecoil() starts this only when there is one.
Routine FirstPersonController::recoil() {
    recoiling = true;
    m_Camera->transform().setLocalEulerAngles(recoilrotcam);
    transform().setEulerAngles(recoilrot);
    for (int i = 0; i < 4; ++i) co_await endOfFrame();
    // The kicked view is the look's new target.
    m_MouseLook.Init(*this, transform(), m_Camera->transform());
    recoiling = false;
    m_recoilRoutine = 0;
}

// [SECTION] Scripted look

void FirstPersonController::lookTowards(const Vec3& point) {
    if (!m_Camera) return;
    const Vec3 d = point - m_Camera->transform().position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f) return;
    // Yaw 0 looks along +z and 90 along +x. A point 10 ahead and 10 up gives a pitch of -45; one
    // level with the camera gives 0.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Positive pitch looks down.
    const float pitch = -glm::degrees(std::atan2(d.y, flat));
    m_MouseLook.turnTo(transform(), m_Camera->transform(), yaw, pitch);
}

}  // namespace hunt
