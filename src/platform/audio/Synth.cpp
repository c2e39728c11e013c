/*
 * Builds sound sample by sample. Noise, oscillators and filters keep state between calls, so each
 * sample drawn or filtered moves them one step on, while the envelope and curve functions depend
 * only on their arguments. The buffer functions at the end rework a whole clip in place.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace hunt::audio::synth {

float Noise::next() { return unit() * 2.0f - 1.0f; }

// The state can't become zero: xorshift maps nonzero to nonzero and the constructor replaces a
// zero seed. The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, just
// under 1.
float Noise::unit() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return float(m_state >> 8) / float(1u << 24);
}

// Subtracting the floor keeps the phase in [0, 1), for negative frequencies too. The wave
// functions read the phase before stepping, so a new frequency bends the wave from the next sample
// without a jump in phase.
void Osc::step(float hz) {
    m_phase += double(hz) / double(m_rate);
    m_phase -= std::floor(m_phase);
}

float Osc::sine(float hz) {
    const float out = std::sin(kTwoPi * float(m_phase));
    step(hz);
    return out;
}

float Osc::saw(float hz) {
    const float out = 2.0f * float(m_phase) - 1.0f;
    step(hz);
    return out;
}

float Osc::square(float hz) {
    const float out = m_phase < 0.5 ? 1.0f : -1.0f;
    step(hz);
    return out;
}

float Osc::triangle(float hz) {
    const float out = 1.0f - 4.0f * std::fabs(float(m_phase) - 0.5f);
    step(hz);
    return out;
}

// The coefficient is the share of the gap to the input closed per sample: 1000 Hz at 44100 gives
// about 0.133. The 1 Hz floor keeps it above zero, so the filter can't freeze.
void OnePole::setCutoff(float cutoffHz, float rate) {
    m_a = 1.0f - std::exp(-kTwoPi * std::max(cutoffHz, 1.0f) / rate);
}

// highpass goes through here as well, so calling both for one input sample advances the filter
// twice.
float OnePole::lowpass(float x) {
    m_z += m_a * (x - m_z);
    return m_z;
}

// Replaces the coefficients but keeps the history, which lets the centre move mid-sound. The clamp
// holds the centre below half the sample rate, where sin(w) stays positive and the filter stable.
void Bandpass::tune(float centreHz, float q) {
    // The cookbook band-pass with 0 dB peak gain.
    const float w = kTwoPi * std::clamp(centreHz, 20.0f, m_rate * 0.45f) / m_rate;
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
    const float a0 = 1.0f + alpha;
    m_b0 = alpha / a0;
    m_b2 = -alpha / a0;
    m_a1 = -2.0f * std::cos(w) / a0;
    m_a2 = (1.0f - alpha) / a0;
}

float Bandpass::process(float x) {
    const float y = m_b0 * x + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

float decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

float strike(float t, float start, float attack, float tau) {
    const float local = t - start;
    if (local < 0.0f) return 0.0f;
    // An attack of 0 never reaches this division, and the decay branch then starts at 1.
    if (local < attack) return local / attack;
    return std::exp(-(local - attack) / tau);
}

float hump(float t, float start, float length) {
    const float x = (t - start) / length;
    if (x <= 0.0f || x >= 1.0f) return 0.0f;
    const float s = std::sin(0.5f * kTwoPi * x);
    return s * s;
}

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float ramp(float a, float b, float x) { return a + (b - a) * std::clamp(x, 0.0f, 1.0f); }

// Equal steps of x multiply by equal ratios: 200 to 800 at 0.5 gives 400, where ramp gives 500.
// Both ends must be nonzero and of the same sign.
float glide(float a, float b, float x) { return a * std::pow(b / a, std::clamp(x, 0.0f, 1.0f)); }

void fadeEdges(std::vector<float>& samples, float rate, float seconds) {
    // Capping at half the clip keeps the two fades from overlapping; 0.004 s at 44100 Hz is 176
    // samples.
    const size_t n = std::min(samples.size() / 2, size_t(seconds * rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

// With 1000 samples and a fade of 100, sample 0 becomes old sample 900, which followed 899, the
// new last one. Square-root gains keep the summed power level when head and tail are unrelated.
// The clip comes out shorter by the fade.
void makeLoopable(std::vector<float>& samples, float rate, float seconds) {
    const size_t fade = std::min(samples.size() / 2, size_t(seconds * rate));
    if (fade == 0) return;
    const size_t body = samples.size() - fade;
    // The tail fades out over the head as the head fades in, so sample body-1 runs into sample 0.
    for (size_t i = 0; i < fade; ++i) {
        const float in = float(i) / float(fade);
        const float headGain = std::sqrt(in);
        const float tailGain = std::sqrt(1.0f - in);
        samples[i] = samples[i] * headGain + samples[body + i] * tailGain;
    }
    samples.resize(body);
}

void normalise(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0f) return;
    const float g = peak / largest;
    for (float& s : samples) s *= g;
}

}  // namespace hunt::audio::synth
