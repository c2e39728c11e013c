#pragma once
// FirstPersonController: the hunter, on the player object (tagged "Player"), whose child camera is
// the main camera. It walks (run with left Shift), jumps and falls on the object's
// CharacterController, bobs the camera with its steps and never wades into water deeper than
// m_WadeDepth; it makes no footstep, jump or landing sounds. Its look is m_MouseLook.
//
// For the rifle it adds: aim(true/false) when the scope view begins and ends (the look slows and
// sways), gunrecoil(recx, recy) for a shot's kick, and holdbreath(true/false) from the hold-breath
// button: up to 6.8 s without sway, with its sounds, then a 2 s rest from the release on.
//
// Each frame: the look (unless a recoil is being shown), the movement the input controller handed
// over (setInput, jump), the breath-hold timer, the rest timer. Timers count scaled time.

#include "weapons/MouseLook.h"

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/input/ScriptedLook.h"

#include <memory>
#include <vector>

namespace hunt {

class AudioClip;
class AudioSource;
class Camera;
class CharacterController;
class Water;

class FirstPersonController : public Component, public ScriptedLook {
public:
    /// Metres per second walking and running.
    float m_WalkSpeed = 3.0f;
    float m_RunSpeed = 6.0f;
    /// Upward speed of a jump, metres per second.
    float m_JumpSpeed = 4.5f;
    /// Gravity's pull, times the world's.
    float m_GravityMultiplier = 2.0f;
    /// Downward speed kept while on the ground, so it follows the ground down slopes.
    float m_StickToGroundForce = 8.0f;
    /// Metres walked per step; running lengthens the step by m_RunstepLenghten.
    float m_StepInterval = 1.4f;
    float m_RunstepLenghten = 0.7f;
    bool m_UseHeadBob = true;
    /// Largest sideways and vertical camera bob, metres.
    Vec2 m_HeadBobRange{0.035f, 0.05f};
    /// Deepest water it walks into, metres above the ground.
    float m_WadeDepth = 0.4f;
    MouseLook m_MouseLook;
    /// Breathing sounds of the breath-hold: repeated while held, at an early release, at the start,
    /// when the 6.8 s run out.
    std::shared_ptr<AudioClip> breath;
    std::shared_ptr<AudioClip> breathout;
    std::shared_ptr<AudioClip> breathstart;
    std::shared_ptr<AudioClip> breathend;
    /// Seconds of breath-hold left.
    float breathholdtime = 0.0f;
    /// Seconds until the next breath-hold may start.
    float breathholdwait = 0.0f;
    /// A recoil kick is being shown: the look waits.
    bool recoiling = false;
    /// The player object's world Euler angles and the camera's local ones after the kick.
    Vec3 recoilrot{0.0f};
    Vec3 recoilrotcam{0.0f};

    // ---- Runtime state ----
    Ref<Camera> m_Camera;
    Ref<AudioSource> m_AudioSource;
    Ref<CharacterController> m_CharacterController;
    /// This frame's walking input, each axis in [-1, 1] (x right, y forward).
    Vec2 m_Input{0.0f};
    bool m_IsWalking = true;
    bool m_Jump = false;
    bool m_Jumping = false;
    /// Vertical speed, metres per second (up positive).
    float m_VerticalSpeed = 0.0f;
    float m_StepCycle = 0.0f;

    void awake() override;
    void start() override;
    void update() override;

    /// The scope view began (true) or ended (false).
    void aim(bool aiming);
    /// Starts (true) or ends (false) a breath-hold.
    void holdbreath(bool start);
    /// Kicks the view by `recx` degrees of pitch (positive down) and `recy` of yaw (positive right);
    /// a third of that while aiming.
    void gunrecoil(float recx, float recy);

    /// The input controller's hand-over for this frame: walking axes and whether Shift runs.
    void setInput(Vec2 move, bool run);
    /// Jumps at the next frame it stands on the ground.
    void jump() { m_Jump = true; }

    void lookTowards(const Vec3& point) override;
    /// m_MouseLook's runtime state, for dumps.
    Json lookState() const;

private:
    Routine recoil();
    void breathHoldTimer(float dt);
    void walk(float dt);
    Vec3 keepOutOfDeepWater(const Vec3& motion) const;
    bool tooDeep(const Vec3& foot) const;
    void headBob(float dt, float speed, bool moving);

    Vec3 m_OriginalCameraPosition{0.0f};
    std::vector<Ref<Water>> m_Waters;
    RoutineId m_recoilRoutine = 0;
};

}  // namespace hunt
