#pragma once
// Synth: the small DSP kit the clip generators are made of: seeded noise, oscillators with a
// running phase, one-pole and biquad filters, envelopes, and the finishing steps (edge fades, a
// seamless loop, peak normalisation). Everything is deterministic: the same seed and parameters
// give the same samples on every machine.

#include <cstdint>
#include <vector>

namespace hunt::audio::synth {

inline constexpr float kTwoPi = 6.28318530717958647692f;

/// White noise in [-1, 1] from a 32-bit xorshift generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    float next();
    /// Uniform in [0, 1).
    float unit();

private:
    uint32_t m_state;
};

/// An oscillator whose frequency may change every sample without clicks.
class Osc {
public:
    explicit Osc(float rate) : m_rate(rate) {}
    float sine(float hz);
    /// Band-unlimited, which is fine for the rough voices of animals.
    float saw(float hz);
    float square(float hz);
    float triangle(float hz);

private:
    void step(float hz);
    float m_rate;
    double m_phase = 0.0;  // in cycles, [0, 1)
};

/// A one-pole low-pass; `highpass` gives the rest of the signal.
class OnePole {
public:
    OnePole(float cutoffHz, float rate) { setCutoff(cutoffHz, rate); }
    void setCutoff(float cutoffHz, float rate);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

private:
    float m_a = 1.0f;
    float m_z = 0.0f;
};

/// A second-order band-pass (constant peak gain), retunable per sample.
class Bandpass {
public:
    Bandpass(float centreHz, float q, float rate) : m_rate(rate) { tune(centreHz, q); }
    void tune(float centreHz, float q);
    float process(float x);

private:
    float m_rate;
    float m_b0 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

/// e^(-t / tau) for t >= 0, 0 before.
float decay(float t, float tau);
/// 0 before `start`, a linear rise over `attack`, then e-folding decay with `tau`.
float strike(float t, float start, float attack, float tau);
/// A smooth hump over [start, start + length]: sin^2, 0 outside.
float hump(float t, float start, float length);
/// 0 to 1 between `edge0` and `edge1`, smoothly.
float smoothstep(float edge0, float edge1, float x);
/// Linear from `a` at 0 to `b` at 1, `x` clamped.
float ramp(float a, float b, float x);
/// Exponential glide from `a` at 0 to `b` at 1 (for pitch), `x` clamped.
float glide(float a, float b, float x);

/// Short fades at both ends so a clip starts and stops without a click.
void fadeEdges(std::vector<float>& samples, float rate, float seconds = 0.004f);
/// Cross-fades the last `seconds` into the start and drops them, so the clip loops seamlessly.
void makeLoopable(std::vector<float>& samples, float rate, float seconds);
/// Scales so the largest magnitude is `peak`; leaves an all-zero clip alone.
void normalise(std::vector<float>& samples, float peak);

}  // namespace hunt::audio::synth
