/*
 * Synthesises sound effects from a JSON description instead of loading recordings. makeClip()
 * finds the named row in kGenerators, readParams() turns the description into ClipParams, and a
 * job, normally on its own thread, runs the row's render function. The buffer is sized before
 * rendering, and render functions that need the clip's duration take it from that size. They may
 * leave whatever peak level they like, because the job treats the edges and normalises afterwards.
 * Noise is seeded from the name, the variant and an optional seed, so equal descriptions give
 * equal samples.
 */
#include "platform/audio/ClipGenerators.h"

#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <initializer_list>
#include <iterator>
#include <semaphore>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace hunt::audio {

using namespace synth;

namespace {

// ---- Parameters ----------------------------------------------------------------------------

struct ClipParams {
    float rate = 44100.0f;
    float pitch = 1.0f;
    /// Seconds.
    float length = 1.0f;
    float volume = 0.8f;
    int variant = 0;
    uint32_t seed = 1;
};

using Render = void (*)(const ClipParams& p, std::vector<float>& out);

// One row of the table. Render functions use the variant without checking it, so a row must not
// list more lengths than its function has variants.
struct Generator {
    const char* name;
    Render render;
    /// Default length per variant, seconds; unused entries are 0.
    std::array<float, 4> lengths;
    float volume;
    bool loop = false;

    // Counts the positive lengths, which must therefore fill the array from the front: {0.06,
    // 0.12} is stored as {0.06, 0.12, 0, 0} and gives two variants, 0 and 1.
    int variants() const {
        return int(std::count_if(lengths.begin(), lengths.end(), [](float l) { return l > 0; }));
    }
};

/// The time of sample `i`.
float at(size_t i, const ClipParams& p) { return float(i) / p.rate; }

/// A struck piece of metal: decaying partials from `start`, frequencies scaled by the pitch.
float metal(float t, float start, std::initializer_list<std::pair<float, float>> partials, float pitch) {
    // Before the strike there must be silence: with a negative time the exponential would exceed 1
    // and grow the further back it went.
    const float local = t - start;
    if (local < 0.0f) return 0.0f;
    float sum = 0.0f;
    // Each partial starts at phase zero, so the strike begins without a step, and falls to about
    // 37 % of its level after `tau` seconds.
    for (auto [hz, tau] : partials) sum += std::sin(kTwoPi * hz * pitch * local) * std::exp(-local / tau);
    return sum;
}

// ---- Weapons -------------------------------------------------------------------------------

void gunshot(const ClipParams& p, std::vector<float>& out) {
    struct Kind {
        float crack, boomCutoff, boomTau, thumpHigh, thumpLow, thumpTau, tail, tailTau, echoDelay;
    };
    // Indexed by the variant, so the rows must keep the order of the four gunshot lengths in
    // kGenerators.
    static constexpr Kind kKinds[] = {
        {1.0f, 900.0f, 0.09f, 110.0f, 45.0f, 0.08f, 0.35f, 0.30f, 0.0f},   // rifle
        {0.8f, 600.0f, 0.14f, 80.0f, 35.0f, 0.12f, 0.45f, 0.45f, 0.0f},    // heavy rifle
        {0.0f, 1600.0f, 0.025f, 150.0f, 90.0f, 0.03f, 0.1f, 0.06f, 0.0f},  // suppressed
        {0.0f, 300.0f, 0.20f, 60.0f, 40.0f, 0.15f, 0.6f, 0.5f, 0.22f},     // distant
    };
    const Kind& k = kKinds[p.variant];
    Noise noise(p.seed);
    OnePole crack(2500.0f * p.pitch, p.rate), boom(k.boomCutoff * p.pitch, p.rate),
        tail(400.0f * p.pitch, p.rate);
    Osc thump(p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        // One noise value per sample feeds the crack, the boom and the tail, so the three are
        // differently filtered views of the same burst.
        const float n = noise.next();
        float s = crack.highpass(n) * decay(t, 0.004f) * k.crack;
        s += 1.2f * boom.lowpass(n) * strike(t, 0.0f, 0.001f, k.boomTau);
        // The thump falls from its high to its low frequency in the first 0.15 s, for the rifle
        // from 110 to 45 Hz.
        s += 0.8f * thump.sine(glide(k.thumpHigh, k.thumpLow, t / 0.15f) * p.pitch) * decay(t, k.thumpTau);
        s += k.tail * tail.lowpass(n) * decay(t, k.tailTau);
        // The action cycling behind a suppressor is what is left to hear.
        if (p.variant == 2) s += 0.15f * metal(t, 0.05f, {{2200, 0.008f}, {4100, 0.005f}}, p.pitch);
        out[i] = s;
    }
    if (k.echoDelay > 0.0f) {
        const size_t delay = size_t(k.echoDelay * p.rate);
        // The echo reads from a copy. Reading `out` itself would pick up echoes already added and
        // repeat them every 0.22 s. At 44100 Hz the delay is 9702 samples; a clip shorter than
        // that skips the loop and has no echo.
        const std::vector<float> dry = out;
        for (size_t i = delay; i < out.size(); ++i) out[i] += 0.45f * dry[i - delay];
    }
}

void click(const ClipParams& p, std::vector<float>& out) {
    Noise noise(p.seed);
    OnePole bright(3000.0f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float n = bright.highpass(noise.next());
        float s;
        if (p.variant == 0) {
            s = std::sin(kTwoPi * 2400.0f * p.pitch * t) * decay(t, 0.006f) +
                0.3f * std::sin(kTwoPi * 1200.0f * p.pitch * t) * decay(t, 0.01f) +
                0.5f * n * decay(t, 0.0015f);
        } else {
            // Hammer falling, then the trigger's catch.
            s = metal(t, 0.0f, {{1800, 0.012f}, {3900, 0.008f}, {5200, 0.006f}}, p.pitch) +
                n * decay(t, 0.002f) + 0.6f * metal(t, 0.03f, {{2100, 0.01f}, {4600, 0.006f}}, p.pitch) +
                0.5f * n * decay(t - 0.03f, 0.002f);
        }
        out[i] = s;
    }
}

void reload(const ClipParams& p, std::vector<float>& out) {
    Noise noise(p.seed);
    // The times below are fixed seconds, not shares of the length: a clack at 0, a slide from
    // 0.08, a second clack at 0.35, a slide from 0.38 and a light tick at 0.55. A length of 0.5
    // would therefore cut off the tick.
    Bandpass clack(2500.0f * p.pitch, 1.2f, p.rate), slide(3500.0f * p.pitch, 2.0f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float n = noise.next();
        float s = 0.8f * metal(t, 0.0f, {{1200, 0.02f}, {2700, 0.012f}, {4100, 0.008f}}, p.pitch);
        s += 1.5f * clack.process(n) * (strike(t, 0.0f, 0.001f, 0.01f) + strike(t, 0.35f, 0.001f, 0.012f));
        s += 0.5f * slide.process(n) * (hump(t, 0.08f, 0.22f) + hump(t, 0.38f, 0.12f));
        s += metal(t, 0.35f, {{1000, 0.025f}, {2300, 0.015f}, {3700, 0.01f}}, p.pitch);
        s += 0.5f * metal(t, 0.55f, {{3000, 0.006f}, {5200, 0.005f}}, p.pitch);
        out[i] = s;
    }
}

void shell(const ClipParams& p, std::vector<float>& out) {
    // Paired by index with kLevels, so both need the same number of entries. The gaps shrink from
    // 0.11 s to 0.025 s while the levels drop, as the case bounces lower each time.
    static constexpr float kBounces[] = {0.0f, 0.11f, 0.19f, 0.245f, 0.285f, 0.31f};
    static constexpr float kLevels[] = {1.0f, 0.55f, 0.35f, 0.22f, 0.14f, 0.08f};
    Noise noise(p.seed);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        float s = 0.0f;
        for (size_t b = 0; b < std::size(kBounces); ++b) {
            // Brass rings at inharmonic partials.
            s += kLevels[b] * metal(t, kBounces[b],
                                    {{3150, 0.05f}, {4720, 0.035f}, {6980, 0.025f}, {8400, 0.015f}}, p.pitch);
            // Draws a fresh noise value for every bounce, six per sample, so changing the number
            // of bounces also changes the noise the others receive.
            s += 0.3f * kLevels[b] * noise.next() * decay(t - kBounces[b], 0.0008f);
        }
        out[i] = s;
    }
}

void zoom(const ClipParams& p, std::vector<float>& out) {
    const float from = p.variant == 0 ? 150.0f : 260.0f;
    const float to = p.variant == 0 ? 260.0f : 150.0f;
    // Sweep and fades run on `x`, the share of the clip played, so a longer clip stretches the
    // whole movement instead of leaving silence after it.
    const float length = float(out.size()) / p.rate;
    Noise noise(p.seed);
    Osc motor(p.rate), gear(p.rate);
    Bandpass body(1200.0f * p.pitch, 1.0f, p.rate), hiss(3000.0f * p.pitch, 1.5f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float x = t / length;
        const float hz = glide(from, to, x) * p.pitch;
        float s = body.process(motor.saw(hz)) + 0.2f * gear.square(hz * 0.25f) * 0.5f +
                  0.2f * hiss.process(noise.next());
        // A 45 Hz tremolo moves the gain between 0.4 and 1.0 to give the motor its rattle; the
        // sound fades in over the first tenth and out over the last fifth.
        s *= (0.7f + 0.3f * std::sin(kTwoPi * 45.0f * t)) * smoothstep(0.0f, 0.1f, x) *
             (1.0f - smoothstep(0.8f, 1.0f, x));
        out[i] = s;
    }
}

void bulletWhoosh(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    Noise noise(p.seed);
    Bandpass air(3800.0f, 2.5f, p.rate);
    Osc whine(p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float x = t / length;
        // Falling pitch as it passes: the Doppler shift.
        air.tune(glide(3800.0f, 700.0f, x) * p.pitch, 2.5f);
        // Peaks at 40 % of the clip. Squaring sharpens the pass: at x = 0.2 the rise is 0.5 before
        // squaring and 0.25 after, so most of the energy sits close to the peak.
        float env = smoothstep(0.0f, 0.4f, x) * (1.0f - smoothstep(0.4f, 1.0f, x));
        env *= env;
        out[i] = env * (air.process(noise.next()) + 0.15f * whine.sine(glide(1400.0f, 650.0f, x) * p.pitch));
    }
}

// ---- Impacts -------------------------------------------------------------------------------

void impactFlesh(const ClipParams& p, std::vector<float>& out) {
    Noise noise(p.seed);
    Osc thud(p.rate);
    OnePole dull(700.0f * p.pitch, p.rate);
    Bandpass wet(450.0f * p.pitch, 1.5f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float n = noise.next();
        // Three layers: a thud sliding from 95 to 50 Hz within 0.1 s, a dull slap of low-passed
        // noise, and a wet band of noise whose strike starts 10 ms late so that it follows the
        // blow.
        out[i] = thud.sine(glide(95.0f, 50.0f, t / 0.1f) * p.pitch) * decay(t, 0.045f) +
                 0.8f * dull.lowpass(n) * decay(t, 0.03f) +
                 1.5f * wet.process(n) * strike(t, 0.01f, 0.005f, 0.05f);
    }
}

void impactGround(const ClipParams& p, std::vector<float>& out) {
    // The grains have a noise stream of their own because they draw a varying number of values,
    // which would otherwise shift the noise of the dirt. A chance of 0.004 per sample is about 176
    // a second at 44100 Hz and half that at 22050, before the decay thins it.
    Noise noise(p.seed), scatter(p.seed * 7u + 3u);
    Osc thud(p.rate);
    OnePole dirt(1800.0f * p.pitch, p.rate), grit(1500.0f * p.pitch, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float n = noise.next();
        // Grains falling back: sparse ticks, thinning out.
        const float tick = scatter.unit() < 0.004f * decay(t, 0.12f) ? scatter.next() : 0.0f;
        // The thud follows the first crack of contact by a few milliseconds.
        const float body = t < 0.004f ? 0.0f : thud.sine(glide(65.0f, 40.0f, (t - 0.004f) / 0.12f) * p.pitch);
        // `body` is exactly 0 during the first 4 ms, so what the decay gives for a negative time
        // has no effect there.
        out[i] = body * decay(t - 0.004f, 0.06f) + dirt.lowpass(n) * decay(t, 0.04f) * 1.2f +
                 3.0f * grit.highpass(tick) * decay(t, 0.12f);
    }
}

void splash(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    // A second stream places the bubbles, so drawing their times takes nothing from the water's
    // noise.
    Noise noise(p.seed), placement(p.seed + 11u);
    OnePole water(5000.0f, p.rate);
    float bubbleAt[7];
    // Start times are spread from 0.05 s over a span that scales with the length: up to 0.60 s for
    // the default 0.8 s clip, up to 0.325 s for one of 0.4 s.
    for (float& b : bubbleAt) b = 0.05f + placement.unit() * 0.55f * length / 0.8f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        // The filter closes from 5000 to 600 Hz over the clip, so the bright slap of the surface
        // turns into a dull wash.
        water.setCutoff(glide(5000.0f, 600.0f, t / length) * p.pitch, p.rate);
        float s = water.lowpass(noise.next()) * strike(t, 0.0f, 0.008f, 0.18f) * 2.0f;
        for (float b : bubbleAt) {
            // A bubble sounds for 40 ms after its start while its tone rises; outside that window
            // it adds nothing.
            const float local = t - b;
            if (local > 0.0f && local < 0.04f)
                s += 0.3f * std::sin(kTwoPi * glide(400.0f, 1400.0f, local / 0.04f) * p.pitch * local) *
                     hump(local, 0.0f, 0.04f);
        }
        out[i] = s;
    }
}

// ---- The menus -----------------------------------------------------------------------------

/// A neon sign struggling to light: mains hum that cuts in and out, with the arc's crackle.
void flicker(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    Noise noise(p.seed), gate(p.seed + 5u);
    Osc hum(p.rate), buzz(p.rate);
    OnePole crackle(4000.0f, p.rate);
    float level = 0.0f;
    float target = 1.0f;
    // 1323 samples at 44100 Hz. readParams() allows no rate below 22050, so the step is never 0
    // and the modulo below stays defined. Sample 0 already draws a new target, replacing the
    // initial one.
    const size_t step = size_t(p.rate * 0.03f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        // Every 30 ms the arc may drop out, less often as the sign warms up.
        if (i % step == 0) target = gate.unit() < 0.35f + 0.6f * (t / length) ? 1.0f : 0.0f;
        // Closes 2 % of the gap per sample, a time constant of about 50 samples or 1 ms, so
        // switching the hum on or off makes no hard step.
        level += (target - level) * 0.02f;
        const float tone = 0.6f * hum.saw(100.0f * p.pitch) + 0.25f * buzz.square(200.0f * p.pitch) * 0.5f;
        // `level` nears 1 without reaching it, so the crackle stays loud as long as the target is
        // 1 and drops to 0.15 while the arc is out.
        const float arc = crackle.highpass(noise.next()) * (target > level ? 1.2f : 0.15f);
        out[i] = (tone * level + arc * 0.5f) * (1.0f - smoothstep(0.85f, 1.0f, t / length));
    }
}

// ---- The player ----------------------------------------------------------------------------

void breath(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    Noise noise(p.seed);
    Bandpass throat(900.0f, 0.8f, p.rate);
    OnePole soft(2500.0f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = at(i, p) / length;
        // Variant 2 breathes in over the first 47 % and out over the second half.
        bool inhale = p.variant == 0;
        // Progress within the current phase. In variant 2 the inhale is divided by 0.47 but lasts
        // until x = 0.5, so u passes 1 and the envelope holds at 0: x = 0.48 gives u = 1.02, a
        // short pause before the exhale. The exhale's clamp keeps the base of the power from going
        // negative, which would give NaN.
        float u = x;
        if (p.variant == 2) {
            inhale = x < 0.5f;
            u = inhale ? x / 0.47f : (x - 0.5f) / 0.5f;
        }
        // An inhale rises and stops short; an exhale pushes, then fades.
        const float env = inhale
                              ? smoothstep(0.0f, 0.6f, u) * (1.0f - smoothstep(0.85f, 1.0f, u))
                              : smoothstep(0.0f, 0.08f, u) * std::pow(1.0f - std::clamp(u, 0.0f, 1.0f), 1.5f);
        // Inhaling moves the band up from 700 to 1300 Hz, exhaling down from 900 to 500, which is
        // what tells the two directions apart by ear.
        throat.tune((inhale ? ramp(700.0f, 1300.0f, u) : ramp(900.0f, 500.0f, u)) * p.pitch, 0.8f);
        const float n = noise.next();
        out[i] = env * (throat.process(n) * 1.5f + 0.2f * soft.lowpass(n));
    }
}

void heartbeat(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    // Only the gap between the beats scales with the length: 0.26 s at the default 0.8 s, 0.52 s
    // at 1.6 s. The beats keep their own durations, so on a looping source the length sets the
    // pulse, 0.8 s giving 75 a minute.
    const float dub = 0.26f * length / 0.8f;
    Noise noise(p.seed);
    OnePole body(120.0f, p.rate);
    Osc lub(p.rate), second(p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        out[i] = lub.sine(glide(60.0f, 45.0f, t / 0.12f) * p.pitch) * hump(t, 0.0f, 0.12f) +
                 0.7f * second.sine(glide(70.0f, 50.0f, (t - dub) / 0.1f) * p.pitch) * hump(t, dub, 0.1f) +
                 0.5f * body.lowpass(noise.next()) * (hump(t, 0.0f, 0.12f) + hump(t, dub, 0.1f));
    }
}

// ---- Animals -------------------------------------------------------------------------------

void wolfHowl(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    Noise noise(p.seed);
    Osc f1(p.rate), f2(p.rate), f3(p.rate);
    Bandpass breathy(1000.0f, 1.0f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float x = t / length;
        // The pitch climbs from 330 to 560 Hz by 30 % of the clip, creeps to 600 by 70 % and sinks
        // to 420 at the end, all before the pitch factor.
        float hz = 330.0f + 230.0f * smoothstep(0.0f, 0.3f, x) + 40.0f * smoothstep(0.3f, 0.7f, x) -
                   180.0f * smoothstep(0.7f, 1.0f, x);
        // A vibrato of 1.2 % at 5.5 Hz, which comes in gradually between 20 % and 60 % of the howl
        // so that the opening rise stays steady.
        hz *= p.pitch * (1.0f + 0.012f * smoothstep(0.2f, 0.6f, x) * std::sin(kTwoPi * 5.5f * t));
        const float env = smoothstep(0.0f, 0.12f, x) * (1.0f - smoothstep(0.8f, 1.0f, x));
        // Each harmonic has its own oscillator, because sine() is given only a frequency and the
        // oscillator must carry the phase from sample to sample.
        out[i] = env * (f1.sine(hz) + 0.35f * f2.sine(2.0f * hz) + 0.12f * f3.sine(3.0f * hz) +
                        0.3f * breathy.process(noise.next()));
    }
}

void boarGrunt(const ClipParams& p, std::vector<float>& out) {
    static constexpr float kStarts[] = {0.0f, 0.24f, 0.46f};
    static constexpr float kLengths[] = {0.16f, 0.14f, 0.2f};
    // 1 at the default 0.75 s. Starts and lengths of the grunts both scale by it, so all three fit
    // any length: the last ends at 0.66 of 0.75.
    const float scale = float(out.size()) / p.rate / 0.75f;
    Noise noise(p.seed), jitter(p.seed + 5u);
    Osc voice(p.rate);
    OnePole throat(600.0f * p.pitch, p.rate), snort(400.0f * p.pitch, p.rate);
    float wobble = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        float env = 0.0f;
        for (size_t g = 0; g < std::size(kStarts); ++g)
            env += hump(t, kStarts[g] * scale, kLengths[g] * scale);
        // Noise smoothed by moving 0.2 % of the way per sample, a time constant of 500 samples or
        // about 11 ms at 44100 Hz. It makes the voice drift instead of hiss: a wobble of 0.05
        // raises the 90 Hz tone by 30 Hz.
        wobble += 0.002f * (jitter.next() - wobble);
        const float source =
            voice.saw((90.0f + 600.0f * wobble) * p.pitch) * (0.6f + 0.4f * std::sin(kTwoPi * 28.0f * t));
        out[i] = env * (throat.lowpass(source) * 2.0f + 0.5f * snort.lowpass(noise.next()));
    }
}

void foxBark(const ClipParams& p, std::vector<float>& out) {
    const float scale = float(out.size()) / p.rate / 0.6f;
    // Only the second bark's start scales with the length; each bark keeps its 0.13 s.
    const float barks[] = {0.0f, 0.26f * scale};
    Noise noise(p.seed);
    Osc voice(p.rate);
    Bandpass mouth(1300.0f * p.pitch, 1.0f, p.rate), rasp(2000.0f * p.pitch, 1.0f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        float env = 0.0f;
        // Equals the frequency at which a bark ends, so the oscillator holds its pitch through the
        // silence after it.
        float hz = 520.0f;
        for (float b : barks) {
            const float local = t - b;
            if (local < 0.0f || local > 0.13f) continue;
            // Assigned, not added: where a short clip makes the barks overlap, the later one takes
            // over.
            env = strike(local, 0.0f, 0.005f, 0.05f);
            hz = glide(950.0f, 520.0f, local / 0.13f);
        }
        // The tanh flattens the peaks of the sine and so adds odd harmonics, which give the mouth
        // filter something to shape. Oscillator and filters also run between barks, where the
        // envelope mutes them.
        const float s = mouth.process(std::tanh(2.5f * voice.sine(hz * p.pitch))) * 2.0f +
                        0.3f * rasp.process(noise.next());
        out[i] = env * s;
    }
}

void stagRoar(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    Noise noise(p.seed), jitter(p.seed + 9u);
    Osc voice(p.rate);
    // Two narrow bands at 450 and 1100 Hz act as the resonances of the throat and turn the plain
    // sawtooth into a voice.
    Bandpass low(450.0f * p.pitch, 3.0f, p.rate), high(1100.0f * p.pitch, 4.0f, p.rate);
    OnePole chest(800.0f * p.pitch, p.rate);
    float wobble = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float x = t / length;
        // Half the boar's smoothing step, so the pitch drifts more slowly, over about 1000
        // samples. A wobble of 0.01 shifts it by 4 %.
        wobble += 0.001f * (jitter.next() - wobble);
        const float source = voice.saw(glide(120.0f, 75.0f, x) * p.pitch * (1.0f + 4.0f * wobble));
        // Swings the gain between 0.1 and 1.0 thirty times a second, the growl in the roar. The
        // breath noise is left out of it.
        const float rough = 0.55f + 0.45f * std::sin(kTwoPi * 30.0f * t);
        const float env = smoothstep(0.0f, 0.15f, x) * (1.0f - smoothstep(0.7f, 1.0f, x));
        out[i] = env * (rough * (low.process(source) * 2.0f + high.process(source)) +
                        0.5f * chest.lowpass(noise.next()));
    }
}

void rabbitSqueak(const ClipParams& p, std::vector<float>& out) {
    const float scale = float(out.size()) / p.rate / 0.3f;
    const float chirps[] = {0.0f, 0.15f * scale};
    // Both chirps scale with the clip. At the default 0.3 s they run from 0 to 0.1 s and from 0.15
    // to 0.25 s. No noise is used, so the seed does not change this sound.
    const float chirpLength = 0.1f * scale;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        float s = 0.0f;
        for (float c : chirps) {
            const float local = t - c;
            if (local <= 0.0f || local >= chirpLength) continue;
            // Phase of a linear sweep 2000 -> 2900 Hz, integrated so it stays continuous.
            const float f0 = 2000.0f * p.pitch, f1 = 2900.0f * p.pitch;
            // A whole chirp covers 245 cycles, 0.1 s at the mean of 2450 Hz. Multiplying the
            // current frequency by the time instead would sweep twice as far, to 3800 Hz.
            const float phase = kTwoPi * (f0 * local + 0.5f * (f1 - f0) * local * local / chirpLength);
            s += (std::sin(phase) + 0.2f * std::sin(2.0f * phase)) * hump(local, 0.0f, chirpLength);
        }
        out[i] = s;
    }
}

void eagleCry(const ClipParams& p, std::vector<float>& out) {
    const float length = float(out.size()) / p.rate;
    Noise noise(p.seed);
    Osc f1(p.rate), f2(p.rate);
    Bandpass hiss(3500.0f * p.pitch, 1.5f, p.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        const float x = t / length;
        // A falling screech with a fast trill in it.
        const float hz = p.pitch * (2500.0f - 900.0f * smoothstep(0.05f, 1.0f, x)) *
                         (1.0f + 0.04f * std::sin(kTwoPi * 35.0f * t));
        // The decay time is a share of the length, so a longer cry dies away more slowly instead
        // of ending in silence; the last 15 % fade to zero.
        const float env = strike(t, 0.0f, 0.02f, 0.35f * length) * (1.0f - smoothstep(0.85f, 1.0f, x));
        out[i] = env * (f1.sine(hz) + 0.3f * f2.sine(2.0f * hz) + 0.4f * hiss.process(noise.next()));
    }
}

// ---- Weather -------------------------------------------------------------------------------

void rain(const ClipParams& p, std::vector<float>& out) {
    // A ringing drop. A negative start marks a slot not used yet, which the mixing loop skips.
    struct Drop {
        float start = -1.0f, hz = 0.0f, level = 0.0f;
    };
    // Separate streams for patter, hiss and drops, so that the varying number of draws for the
    // drops does not disturb the other two.
    Noise noise(p.seed), hiss(p.seed + 1u), drops(p.seed + 2u);
    OnePole body(3000.0f * p.pitch, p.rate), air(6000.0f, p.rate);
    std::array<Drop, 8> active;
    size_t next = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, p);
        // About 60 distinct drops a second over the steady patter.
        if (drops.unit() < 60.0f / p.rate) {
            active[next] = {t, (2500.0f + 3500.0f * drops.unit()) * p.pitch, 0.2f + 0.4f * drops.unit()};
            // Replaces the oldest drop. Eight slots at 60 drops a second last about 0.13 s on
            // average, many times the 4 ms decay, so a replaced drop has normally faded out.
            next = (next + 1) % active.size();
        }
        float s = 0.6f * body.lowpass(noise.next()) + 0.15f * air.highpass(hiss.next());
        for (const Drop& d : active)
            if (d.start >= 0.0f)
                s += d.level * std::sin(kTwoPi * d.hz * (t - d.start)) * decay(t - d.start, 0.004f);
        out[i] = s;
    }
}

// ---- The table -----------------------------------------------------------------------------

constexpr float kLoopFade = 0.25f;

// Columns: name, render function, length of each variant, peak level, and whether it loops. The
// name also feeds the seed, so renaming a row changes its noise. A new variant needs a length here
// and a matching case in the render function.
const Generator kGenerators[] = {
    {"gunshot", gunshot, {1.2f, 1.4f, 0.5f, 1.6f}, 0.95f},
    {"click", click, {0.06f, 0.12f}, 0.5f},
    {"breath", breath, {1.0f, 0.9f, 1.8f}, 0.5f},
    {"wolf_howl", wolfHowl, {1.8f}, 0.8f},
    {"boar_grunt", boarGrunt, {0.75f}, 0.8f},
    {"fox_bark", foxBark, {0.6f}, 0.8f},
    {"stag_roar", stagRoar, {1.6f}, 0.85f},
    {"rabbit_squeak", rabbitSqueak, {0.3f}, 0.6f},
    {"eagle_cry", eagleCry, {1.0f}, 0.8f},
    {"rain", rain, {2.0f}, 0.4f, true},
    {"zoom", zoom, {0.35f, 0.35f}, 0.5f},
    {"reload", reload, {0.75f}, 0.7f},
    {"shell", shell, {0.6f}, 0.45f},
    {"splash", splash, {0.8f}, 0.8f},
    {"flicker", flicker, {1.8f}, 0.5f},
    {"bullet_whoosh", bulletWhoosh, {0.5f}, 0.7f},
    {"impact_flesh", impactFlesh, {0.25f}, 0.8f},
    {"impact_ground", impactGround, {0.35f}, 0.8f},
    {"heartbeat", heartbeat, {0.8f}, 0.8f},
};

// The result points into the static table and so stays valid for jobs on other threads. An unknown
// or empty name gives null.
const Generator* findGenerator(const std::string& name) {
    for (const Generator& g : kGenerators)
        if (name == g.name) return &g;
    return nullptr;
}

uint32_t nameSeed(const std::string& name, int variant) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast to uint8_t keeps characters above 127 from being sign-extended. The multiplication
    // wraps modulo 2^32, as unsigned arithmetic does.
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    // Folds in the variant plus one, so variant 0 also alters the hash and no two variants of a
    // name share a seed.
    return (h ^ uint32_t(variant + 1)) * 16777619u;
}

// Stream formatting keeps the messages short: 0.25 prints as "0.25", where std::to_string would
// print "0.250000".
std::string text(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}

/// Reads the asset description's parameters over the generator's defaults, logging what cannot be used.
ClipParams readParams(const Generator& g, const nlohmann::ordered_json& spec) {
    ClipParams p;
    auto refuse = [&](const std::string& key, const std::string& expected) {
        log::warn("AUDIO",
                  "clip " + spec.dump() + ": '" + key + "' must be " + expected + "; using the default");
    };
    // `into` must already hold the default, since a missing or refused value leaves it untouched.
    // The type is tested first because get() throws on a string. Both bounds are included.
    auto number = [&](const char* key, float min, float max, float& into) {
        if (!spec.contains(key)) return;
        const auto& v = spec[key];
        if (v.is_number() && v.get<double>() >= min && v.get<double>() <= max)
            into = v.get<float>();
        else
            refuse(key, "a number from " + text(min) + " to " + text(max));
    };
    // The variant comes first, because the default length and the seed both depend on it.
    if (spec.contains("variant")) {
        const auto& v = spec["variant"];
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < g.variants())
            p.variant = v.get<int>();
        else
            refuse("variant", "a whole number from 0 to " + std::to_string(g.variants() - 1));
    }
    // In range because only a checked variant is stored above. Click variant 1, for example,
    // starts from 0.12 s, which "length" may then replace.
    p.length = g.lengths[size_t(p.variant)];
    p.volume = g.volume;
    number("pitch", 0.25f, 4.0f, p.pitch);
    number("length", 0.01f, 10.0f, p.length);
    number("volume", 0.0f, 1.0f, p.volume);
    p.seed = nameSeed(g.name, p.variant);
    if (spec.contains("seed")) {
        const auto& v = spec["seed"];
        // One is added before the multiplication so that an explicit seed of 0 does not yield 0,
        // which would leave the XOR without effect and sound the same as giving no seed.
        if (v.is_number_integer() && v.get<int64_t>() >= 0)
            p.seed = nameSeed(g.name, p.variant) ^ uint32_t(uint64_t(v.get<int64_t>() + 1) * 2654435761u);
        else
            refuse("seed", "a whole number, 0 or more");
    }
    if (spec.contains("rate")) {
        const auto& v = spec["rate"];
        // Only JSON integers pass, so 44100.0 is refused as well.
        if (v.is_number_integer() && (v.get<int>() == 44100 || v.get<int>() == 22050))
            p.rate = v.get<float>();
        else
            refuse("rate", "44100 or 22050");
    }
    // Catches misspelt keys, which would otherwise go unnoticed. A new parameter must be added to
    // this list too; "clip" is in it because makeClip() reads it.
    for (auto& [key, value] : spec.items()) {
        static const char* kKnown[] = {"clip", "variant", "pitch", "length", "volume", "seed", "rate"};
        if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return key == k; }))
            log::warn("AUDIO", "clip " + spec.dump() + ": unknown parameter '" + key + "'");
    }
    return p;
}

// Registered for every name; makeClip() picks the row again from the "clip" key.
std::shared_ptr<Asset> makeClipAsset(const nlohmann::ordered_json& spec) { return makeClip(spec); }

// The initialiser runs for its side effect during static initialisation. It stands below
// kGenerators because variables in one source file are initialised from top to bottom.
[[maybe_unused]] const bool kRegistered = [] {
    for (const Generator& g : kGenerators)
        AssetLibrary::registerGenerator(AudioClip::kKind, g.name, makeClipAsset);
    return true;
}();

}  // namespace

std::vector<std::string> clipGeneratorNames() {
    std::vector<std::string> out;
    for (const Generator& g : kGenerators) out.emplace_back(g.name);
    return out;
}

int clipVariantCount(const std::string& generator) {
    const Generator* g = findGenerator(generator);
    return g ? g->variants() : 0;
}

// The tests run in this order because indexing a const object by a missing key is not allowed. A
// description that is no object, or whose "clip" is missing or not a string, gives an empty name
// and ends in the exception.
std::shared_ptr<AudioClip> makeClip(const nlohmann::ordered_json& spec) {
    const std::string name = spec.is_object() && spec.contains("clip") && spec["clip"].is_string()
                                 ? spec["clip"].get<std::string>()
                                 : std::string();
    const Generator* g = findGenerator(name);
    if (!g) throw std::runtime_error("AUDIO: no clip generator '" + name + "'");
    const ClipParams p = readParams(*g, spec);

    // Captures copies, because the job may outlive this call and the caller's description.
    auto synthesise = [g, p] {
        // A few at a time: the scene goes on building meanwhile, and the driver's threads draw. Never
        // destroyed, so a job still running as the program ends has it to hand back.
        static auto* const workers = new std::counting_semaphore<>(4);
        // Waits while four other clips are being made.
        workers->acquire();
        // Gives the slot back on every way out, exceptions included; a slot lost to a failed clip
        // would leave fewer for all later ones.
        struct Release {
            ~Release() { workers->release(); }
        } release;
        // A loop is made a little longer, then its end is folded over its start.
        const float seconds = p.length + (g->loop ? kLoopFade : 0.0f);
        // Sized before rendering, since the render functions fill what they are given. Default
        // rain gets 2.25 s, or 99225 samples at 44100 Hz.
        std::vector<float> samples(std::max<size_t>(1, size_t(seconds * p.rate)));
        g->render(p, samples);
        if (g->loop)
            makeLoopable(samples, p.rate, kLoopFade);
        else
            fadeEdges(samples, p.rate);
        // Last, because folding or fading the edges can change the peak that is brought to the
        // requested volume.
        normalise(samples, p.volume);
        return samples;
    };
    // The parameters are read (and their problems logged) here; the samples, which depend on them
    // alone, are made on a thread of their own while the scene goes on building, so a hunt's two
    // dozen sounds cost its load a few milliseconds instead of a tenth of a second.
    try {
        // With launch::async the work starts at once on another thread, or std::async throws; the
        // default policy could put it off until someone asks for the result.
        return std::make_shared<AudioClip>(g->name, int(p.rate), std::async(std::launch::async, synthesise),
                                           g->loop);
    } catch (const std::system_error&) {
        // No thread could be started, so the same job runs here and the caller waits for it. The
        // samples are identical.
        return std::make_shared<AudioClip>(g->name, int(p.rate), synthesise(), g->loop);
    }
}

}  // namespace hunt::audio
