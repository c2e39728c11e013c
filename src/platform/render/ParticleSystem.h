#pragma once
// ParticleSystem: camera-facing particles simulated on the CPU, on scaled time (headless too; only
// the drawing needs a screen). A preset names a look and gives every field its default; fields
// set in content override the preset whatever their order:
//
//   {"type": "ParticleSystem", "preset": "snow", "maxParticles": 1500, "emissionRate": 300}
//
// Presets: "rain" and "snow" (a box of falling particles that follows the main camera), "blood",
// "dust", "splash", "muzzleflash" (one-shot bursts), "smoke". One-shot effect templates carry a
// core Lifetime component that removes them when they are done.
//
// The quality level caps the particles one system keeps alive (QualitySettings::maxParticles).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hunt {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    /// Random number in [0, 1) fixed per particle (phase of the snow's sway, size variation).
    float seed = 0.0f;
    Color color{1.0f};
};

class ParticleSystem : public Component {
public:
    /// Most particles alive at once.
    int maxParticles = 1000;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    /// Seconds one cycle lasts; a system that does not loop stops emitting after it.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    /// Metres per second along the shape's direction.
    float startSpeed = 5.0f;
    /// Metres across.
    float startSize = 1.0f;
    Color startColor{1.0f};
    /// Multiple of the world's gravity (9.81 m/s² down); negative rises (smoke).
    float gravity = 0.0f;
    /// Seconds a particle lives.
    float lifetime = 5.0f;
    /// Radius of the emitting sphere, cone base or disc, metres.
    float shapeRadius = 1.0f;

    /// "sphere" (outwards), "hemisphere" (outwards and up), "cone" (along forward), "box" (falling).
    std::string shape = "cone";
    /// Half-angle of the cone, degrees.
    float coneAngle = 25.0f;
    /// Size of the falling box (metres; it sits `boxSize.y` above the emitter).
    Vec3 boxSize{30.0f, 15.0f, 30.0f};
    /// Particles emitted at once when the system starts playing.
    int burst = 0;
    /// Size at the end of life as a multiple of the start size.
    float endSize = 1.0f;
    /// Share of the colour's alpha left at the end of life.
    float endAlpha = 0.0f;
    /// Random spread of speed and size, 0 to 1.
    float randomness = 0.2f;
    /// Slowing per second, 0 none.
    float drag = 0.0f;
    /// Sideways sway (snow), metres per second.
    float turbulence = 0.0f;
    /// Streak length per metre per second of speed (rain); 0: round particles.
    float stretch = 0.0f;
    /// Adds light instead of covering (muzzle flash).
    bool additive = false;
    /// Emits around the main camera instead of the object (rain, snow).
    bool followCamera = false;

    /// A named look; setting it gives every field not set in content the preset's value.
    std::string preset() const { return m_preset; }
    void setPreset(std::string name);

    void play();
    /// Stops emitting; particles alive live out their time.
    void stop();
    /// Stops and removes every particle at once.
    void clear();
    /// True from play() until stop(), or until a one-shot system's last particle has died.
    bool isPlaying() const { return m_playing; }
    /// Still emitting (playing, and within the duration or looping).
    bool isEmitting() const;
    int particleCount() const { return int(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    /// Most particles alive at once under the quality level in force.
    int effectiveMaxParticles() const;
    /// Emits `count` particles now (a burst on demand).
    void emit(int count);
    /// Bounds of the particles alive, world space.
    const Bounds& bounds() const { return m_bounds; }

    /// Advances the simulation by `dt` seconds (update() does this with the frame time).
    void simulate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Content sets the preset-able fields through these, so the preset never undoes them.
    template <auto Member>
    auto presetGet() const {
        return this->*Member;
    }
    template <auto Member, int Bit>
    void presetSet(std::decay_t<decltype(std::declval<ParticleSystem>().*Member)> value) {
        this->*Member = value;
        m_explicit |= uint64_t(1) << Bit;
    }

private:
    template <class T>
    friend class RenderList;
    void emitOne(const Vec3& origin, const Quat& rotation);
    float random01();
    Vec3 randomInSphere();

    int m_renderSlot = -1;
    std::string m_preset;
    uint64_t m_explicit = 0;
    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;
    uint64_t m_rng = 0;
    Bounds m_bounds;
};

}  // namespace hunt
