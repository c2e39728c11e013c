/*
 * Keeps a pool of live particles per component and steps it once a frame: update() calls
 * simulate(), which ages and moves the pool, emits what is due, settles the playing flags and then
 * refits the bounds. Bursts, timed emission and direct calls all go through emit(), which applies
 * the cap, and then emitOne(), which draws start values from the component's own random stream.
 * Presets fill the fields through a bit mask that remembers which ones content has set.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace hunt {

namespace {

constexpr float kGravity = 9.81f;

// Bit positions in m_explicit. setPreset() tests the same bit that the registered setter of a
// field raises, so both must name the same entry, and the 64-bit mask limits how many there can
// be.
enum Bit {
    kMaxParticles,
    kEmissionRate,
    kDuration,
    kLooping,
    kPlayOnAwake,
    kStartSpeed,
    kStartSize,
    kStartColor,
    kGravityBit,
    kLifetime,
    kShapeRadius,
    kShape,
    kConeAngle,
    kBoxSize,
    kBurst,
    kEndSize,
    kEndAlpha,
    kRandomness,
    kDrag,
    kTurbulence,
    kStretch,
    kAdditive,
    kFollowCamera,
};

/// One preset's values, in the order of the fields.
struct Preset {
    const char* name;
    int maxParticles;
    float emissionRate, duration;
    bool looping;
    float startSpeed, startSize;
    Color startColor;
    float gravity, lifetime, shapeRadius;
    const char* shape;
    float coneAngle;
    Vec3 boxSize;
    int burst;
    float endSize, endAlpha, randomness, drag, turbulence, stretch;
    bool additive, followCamera;
};

// Rain and snow fall through a box above the camera; the others are short bursts at a hit point.
const Preset kPresets[] = {
    {"rain", 2500,  2000, 1,     true,   20,           0.025f, {0.75f, 0.80f, 0.88f, 0.55f},
     0,      1.0f,  1,    "box", 0,      {36, 14, 36}, 0,      1,
     1,      0.15f, 0,    0,     0.035f, false,        true},
    {"snow", 1000, 150,  1,    true, 1.2f, 0.07f, {1, 1, 1, 0.9f}, 0.02f, 9, 1, "box", 0, {36, 12, 36},
     0,      1,    0.6f, 0.4f, 0,    0.5f, 0,     false,           true},
    {"blood", 60,   0,     0.4f,     false, 2.5f,      0.07f, {0.45f, 0.02f, 0.02f, 1},
     1,       0.7f, 0.05f, "sphere", 0,     {1, 1, 1}, 35,    0.6f,
     0.4f,    0.5f, 0,     0,        0,     false,     false},
    {"dust", 40,        0,     0.5f,
     false,  1.5f,      0.25f, {0.55f, 0.48f, 0.38f, 0.6f},
     0.15f,  1.3f,      0.1f,  "hemisphere",
     0,      {1, 1, 1}, 24,    3,
     0,      0.5f,      2,     0,
     0,      false,     false},
    {"splash", 50,        0,     0.4f,
     false,    3.5f,      0.08f, {0.8f, 0.9f, 1, 0.8f},
     1,        0.8f,      0.1f,  "hemisphere",
     0,        {1, 1, 1}, 35,    1,
     0.2f,     0.4f,      0,     0,
     0,        false,     false},
    {"muzzleflash",
     12,
     0,
     0.1f,
     false,
     2,
     0.3f,
     {1, 0.75f, 0.35f, 1},
     0,
     0.07f,
     0.02f,
     "cone",
     15,
     {1, 1, 1},
     8,
     1.8f,
     0,
     0.3f,
     0,
     0,
     0,
     true,
     false},
    {"smoke", 80,   20,    1.5f,   false, 0.5f,      0.35f, {0.6f, 0.6f, 0.6f, 0.35f},
     -0.03f,  2.5f, 0.05f, "cone", 20,    {1, 1, 1}, 6,     4,
     0,       0.4f, 0.8f,  0.2f,   0,     false,     false},
};

// Moves on by an odd step at each awake(), so systems created one after another start from
// different states. Atomic, so awakes on different threads would still get different values.
std::atomic<uint64_t> g_seedCounter{0x9e3779b97f4a7c15ull};

}  // namespace

// An unknown name changes nothing, not even the stored preset name. A known one writes the fields
// whose bit is clear, which makes the order of keys in content irrelevant: with "snow" and
// maxParticles 1500, the 1500 stays whether it came before or after the preset.
void ParticleSystem::setPreset(std::string name) {
    const Preset* p = nullptr;
    for (const Preset& candidate : kPresets)
        if (name == candidate.name) p = &candidate;
    if (!p) {
        log::warn("RENDER", "ParticleSystem: unknown preset '" + name +
                                "' (rain, snow, blood, dust, splash, muzzleflash, smoke); fields kept");
        return;
    }
    m_preset = std::move(name);
    auto set = [this](int bit, auto& field, const auto& value) {
        if (!(m_explicit & (uint64_t(1) << bit))) field = value;
    };
    set(kMaxParticles, maxParticles, p->maxParticles);
    set(kEmissionRate, emissionRate, p->emissionRate);
    set(kDuration, duration, p->duration);
    set(kLooping, looping, p->looping);
    set(kStartSpeed, startSpeed, p->startSpeed);
    set(kStartSize, startSize, p->startSize);
    set(kStartColor, startColor, p->startColor);
    set(kGravityBit, gravity, p->gravity);
    set(kLifetime, lifetime, p->lifetime);
    set(kShapeRadius, shapeRadius, p->shapeRadius);
    set(kShape, shape, std::string(p->shape));
    set(kConeAngle, coneAngle, p->coneAngle);
    set(kBoxSize, boxSize, p->boxSize);
    set(kBurst, burst, p->burst);
    set(kEndSize, endSize, p->endSize);
    set(kEndAlpha, endAlpha, p->endAlpha);
    set(kRandomness, randomness, p->randomness);
    set(kDrag, drag, p->drag);
    set(kTurbulence, turbulence, p->turbulence);
    set(kStretch, stretch, p->stretch);
    set(kAdditive, additive, p->additive);
    set(kFollowCamera, followCamera, p->followCamera);
}

// The lower of the field and the quality level's cap: rain asks for 2500 but gets 1500 on "high".
// Without a current engine the field alone counts, and a negative value becomes 0.
int ParticleSystem::effectiveMaxParticles() const {
    int cap = maxParticles;
    if (Engine* e = Engine::tryCurrent())
        cap = std::min(cap, e->service<QualitySettings>().preset().maxParticles);
    return std::max(0, cap);
}

void ParticleSystem::awake() {
    // Its own random stream: the scene's must not depend on how many particles the quality allows.
    m_rng = g_seedCounter.fetch_add(0x9e3779b97f4a7c15ull) ^
            (uint64_t(Engine::current().seed()) * 0xbf58476d1ce4e5b9ull);
    // Xorshift maps zero to zero, so a zero state would give the same number forever.
    if (m_rng == 0) m_rng = 1;
}

// Enabling again does not restart a system that is still playing or has particles left, since
// disabling leaves both as they were.
void ParticleSystem::onEnable() {
    scene().system<RenderWorld>().particleSystems.add(this);
    if (playOnAwake && !m_playing && m_particles.empty()) play();
}

void ParticleSystem::onDisable() { scene().system<RenderWorld>().particleSystems.remove(this); }

// Restarts the clock and the fractional carry but keeps the particles already alive, so calling it
// again adds another burst on top of them.
void ParticleSystem::play() {
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    m_emitCarry = 0.0f;
    if (burst > 0) emit(burst);
}

void ParticleSystem::stop() {
    m_playing = false;
    m_emitting = false;
}

// The bounds keep their last value until the next simulate().
void ParticleSystem::clear() {
    stop();
    m_particles.clear();
}

bool ParticleSystem::isEmitting() const { return m_emitting; }

float ParticleSystem::random01() {
    // xorshift64*: cheap and good enough for sparks.
    m_rng ^= m_rng >> 12;
    m_rng ^= m_rng << 25;
    m_rng ^= m_rng >> 27;
    // The shift leaves the top 24 bits, which a float holds exactly, so the largest result is just
    // under 1 and never 1 itself.
    return float((m_rng * 0x2545F4914F6CDD1Dull) >> 40) / float(1 << 24);
}

// Draws points in a cube until one falls inside the unit ball, which keeps the density even. About
// half the draws hit; the limit of 16 bounds the loop, and the centre stands in if all miss.
Vec3 ParticleSystem::randomInSphere() {
    for (int i = 0; i < 16; ++i) {
        Vec3 p(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return Vec3(0.0f);
}

// Works whether or not the system is playing. Particles beyond the room left are dropped, not
// queued for later.
void ParticleSystem::emit(int count) {
    if (!object().scene()) return;
    Vec3 origin = transform().position();
    Quat rotation = transform().rotation();
    if (followCamera)
        if (Camera* cam = Camera::main(scene())) origin = cam->transform().position();
    // Negative when the cap falls below the number alive: 1000 alive under a cap of 300 gives
    // -700, and the loop does not run. The surplus is left to die of age.
    int room = effectiveMaxParticles() - int(m_particles.size());
    for (int i = 0; i < std::min(count, room); ++i) emitOne(origin, rotation);
}

void ParticleSystem::emitOne(const Vec3& origin, const Quat& rotation) {
    Particle p;
    float spread = std::clamp(randomness, 0.0f, 1.0f);
    // Speed varies by the full spread, lifetime and size by half of it: with randomness 0.2, a
    // speed of 5 becomes 4 to 6 and a size of 1 becomes 0.9 to 1.1.
    float speed = startSpeed * (1.0f + (random01() * 2 - 1) * spread);
    Vec3 dir(0, 0, 1);
    if (shape == "box") {
        // Centred on the origin sideways, but from 35% to 100% of the box height above it: rain
        // with a height of 14 starts 4.9 to 14 metres up.
        p.position = origin + Vec3((random01() - 0.5f) * boxSize.x, boxSize.y * (0.35f + random01() * 0.65f),
                                   (random01() - 0.5f) * boxSize.z);
        dir = Vec3(0, -1, 0);
    } else if (shape == "sphere" || shape == "hemisphere") {
        Vec3 r = randomInSphere();
        float len = glm::length(r);
        // A point at the centre has no direction to normalise, so it goes straight up.
        dir = len > 1e-4f ? r / len : Vec3(0, 1, 0);
        if (shape == "hemisphere") dir.y = std::abs(dir.y);
        p.position = origin + r * shapeRadius;
    } else {
        // Cone about the object's forward.
        float angle = glm::radians(coneAngle) * std::sqrt(random01());
        // The same angle serves direction and start point, so particles leave the base on the side
        // they lean towards and the cone opens outwards.
        float around = random01() * 2.0f * kPi;
        Vec3 local(std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle));
        dir = rotation * local;
        // The square root spreads points evenly over the disc; a plain random radius would crowd
        // them at the centre.
        float r = shapeRadius * std::sqrt(random01());
        p.position = origin + rotation * Vec3(std::cos(around) * r, std::sin(around) * r, 0.0f);
    }
    p.velocity = dir * speed;
    // The floor keeps the lifetime above zero even when the field is zero or negative.
    p.lifetime = std::max(0.001f, lifetime * (1.0f + (random01() * 2 - 1) * spread * 0.5f));
    p.size = startSize * (1.0f + (random01() * 2 - 1) * spread * 0.5f);
    p.seed = random01();
    p.color = startColor;
    m_particles.push_back(p);
}

// Existing particles move before new ones are emitted, so a new particle is first aged and moved
// in the next step. A dt of zero passes through and still refreshes the bounds.
void ParticleSystem::simulate(float dt) {
    if (dt < 0.0f) return;
    // Age and move.
    Vec3 g(0.0f, -kGravity * gravity, 0.0f);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The clamp stops a long frame from turning the
    // factor negative and reversing the motion.
    float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // Removal is cheap but does not keep the order of particles.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        Vec3 sway(0.0f);
        if (turbulence > 0.0f) {
            float phase = p.seed * 40.0f + p.age * 1.7f;
            // Added to the position step and not to the velocity, so the sway never builds up and
            // drag does not damp it. The seed shifts the phase so that neighbours do not swing
            // together.
            sway = Vec3(std::sin(phase), 0.0f, std::cos(phase * 0.8f)) * turbulence;
        }
        p.position += (p.velocity + sway) * dt;
        // Speeds and forces a script set too large overflow; such a particle is gone, not drawn at NaN.
        if (!isFinite(p.position) || !isFinite(p.velocity)) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        ++i;
    }
    // Emit.
    if (m_emitting) {
        m_time += dt;
        // The fraction carries over between frames: 10 per second at 0.016 s adds 0.16 a step, so
        // the seventh step reaches 1.12, emits one and keeps 0.12.
        m_emitCarry += emissionRate * dt;
        // More than a system ever keeps alive is as good as all of them; and an int holds it.
        const float due = std::isfinite(m_emitCarry) ? std::clamp(m_emitCarry, 0.0f, 1e6f) : 0.0f;
        int count = int(due);
        m_emitCarry = due - float(count);
        if (count > 0) emit(count);
        // Tested after emitting, so the step that crosses the duration still emits its share. A
        // looping system ignores the duration.
        if (!looping && m_time >= duration) m_emitting = false;
    }
    // A one-shot system is done once its last particle has died.
    if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;

    if (m_particles.empty()) {
        Vec3 at = transform().position();
        m_bounds = Bounds{at, at};
        return;
    }
    Vec3 lo = m_particles[0].position, hi = lo;
    float reach = 0.0f;
    for (const Particle& p : m_particles) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        reach = std::max(reach, p.size);
    }
    // Positions are centres, so the box grows by the largest size a particle can reach plus the
    // streak length. For rain the streak adds 20 * 0.035 = 0.7 metres.
    reach = reach * std::max(1.0f, endSize) + startSpeed * stretch;
    m_bounds = Bounds{lo - Vec3(reach), hi + Vec3(reach)};
}

void ParticleSystem::update() { simulate(time().deltaTime()); }

// Registers a field with a setter that also raises its bit in m_explicit. Code that assigns the
// member directly raises no bit, so a later setPreset() overwrites that value.
#define HUNT_PRESET_FIELD(name, member, bit)                              \
    t.property(name, &ParticleSystem::presetGet<&ParticleSystem::member>, \
               &ParticleSystem::presetSet<&ParticleSystem::member, bit>)

// A new field with a preset value needs a Bit entry, a place in Preset and in each table row, a
// set() call in setPreset() and a line here. The rows are positional, so the order must match.
HUNT_REGISTER_COMPONENT(ParticleSystem) {
    t.property("preset", &ParticleSystem::preset, &ParticleSystem::setPreset);
    HUNT_PRESET_FIELD("maxParticles", maxParticles, kMaxParticles);
    HUNT_PRESET_FIELD("emissionRate", emissionRate, kEmissionRate);
    HUNT_PRESET_FIELD("duration", duration, kDuration);
    HUNT_PRESET_FIELD("looping", looping, kLooping);
    HUNT_PRESET_FIELD("playOnAwake", playOnAwake, kPlayOnAwake);
    HUNT_PRESET_FIELD("startSpeed", startSpeed, kStartSpeed);
    HUNT_PRESET_FIELD("startSize", startSize, kStartSize);
    HUNT_PRESET_FIELD("startColor", startColor, kStartColor);
    HUNT_PRESET_FIELD("gravity", gravity, kGravityBit);
    HUNT_PRESET_FIELD("lifetime", lifetime, kLifetime);
    HUNT_PRESET_FIELD("shapeRadius", shapeRadius, kShapeRadius);
    HUNT_PRESET_FIELD("shape", shape, kShape);
    HUNT_PRESET_FIELD("coneAngle", coneAngle, kConeAngle);
    HUNT_PRESET_FIELD("boxSize", boxSize, kBoxSize);
    HUNT_PRESET_FIELD("burst", burst, kBurst);
    HUNT_PRESET_FIELD("endSize", endSize, kEndSize);
    HUNT_PRESET_FIELD("endAlpha", endAlpha, kEndAlpha);
    HUNT_PRESET_FIELD("randomness", randomness, kRandomness);
    HUNT_PRESET_FIELD("drag", drag, kDrag);
    HUNT_PRESET_FIELD("turbulence", turbulence, kTurbulence);
    HUNT_PRESET_FIELD("stretch", stretch, kStretch);
    HUNT_PRESET_FIELD("additive", additive, kAdditive);
    HUNT_PRESET_FIELD("followCamera", followCamera, kFollowCamera);
    t.state("isPlaying", &ParticleSystem::isPlaying);
    t.state("isEmitting", &ParticleSystem::isEmitting);
    t.state("particleCount", &ParticleSystem::particleCount);
    t.method("play", &ParticleSystem::play);
    t.method("stop", &ParticleSystem::stop);
    t.method("clear", &ParticleSystem::clear);
    t.method("emit", &ParticleSystem::emit);
}

}  // namespace hunt
