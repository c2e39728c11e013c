// The mixing step a device's callback runs, and the hand-over of the voice list between threads
// (driven here from one thread, in the order the two sides would meet).

#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace hunt::testing {
namespace {

using audio::AudioMixer;
using audio::MixVoice;
using audio::mixVoices;

/// A clip at 44100 Hz whose samples count 0.1, 0.2, ... so positions can be read back from them.
std::shared_ptr<const AudioClip> ramp(size_t n) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = 0.1f * float(i + 1);
    return std::make_shared<AudioClip>("ramp", 44100, std::move(s));
}

MixVoice voice(uint64_t id, std::shared_ptr<const AudioClip> clip, float left = 1.0f, float right = 1.0f) {
    MixVoice v;
    v.id = id;
    v.clip = std::move(clip);
    v.gainLeft = left;
    v.gainRight = right;
    return v;
}

TEST(MixVoices, AGlobalVolumeOfZeroMixesSilence) {
    std::vector<MixVoice> voices = {voice(1, ramp(8)), voice(2, ramp(8), 0.5f, 0.25f)};
    std::vector<float> out(16, 0.0f);
    mixVoices(voices, 0.0f, 44100, out.data(), 8);
    for (float s : out) EXPECT_EQ(s, 0.0f);
    // Time still passed for the voices.
    EXPECT_DOUBLE_EQ(voices[0].position, 8.0);

    std::vector<MixVoice> again = {voice(1, ramp(8)), voice(2, ramp(8), 0.5f, 0.25f)};
    mixVoices(again, 0.5f, 44100, out.data(), 4);
    // 0.5 x (1 + 0.5) on the left, 0.5 x (1 + 0.25) on the right, of samples 0.1 .. 0.4.
    for (int f = 0; f < 4; ++f) {
        EXPECT_NEAR(out[2 * size_t(f)], 0.75f * 0.1f * float(f + 1), 1e-6f);
        EXPECT_NEAR(out[2 * size_t(f) + 1], 0.625f * 0.1f * float(f + 1), 1e-6f);
    }
}

TEST(MixVoices, PitchAndOutputRateSetHowFastAClipIsRead) {
    std::vector<float> out(20, 0.0f);
    std::vector<MixVoice> fast = {voice(1, ramp(8))};
    fast[0].pitch = 2.0f;
    mixVoices(fast, 1.0f, 44100, out.data(), 3);
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);
    EXPECT_NEAR(out[2], 0.3f, 1e-6f);
    EXPECT_NEAR(out[4], 0.5f, 1e-6f);
    EXPECT_DOUBLE_EQ(fast[0].position, 6.0);

    // A device at twice the clip's rate reads half a sample a frame, interpolating between them.
    std::fill(out.begin(), out.end(), 0.0f);
    std::vector<MixVoice> slow = {voice(1, ramp(8))};
    mixVoices(slow, 1.0f, 88200, out.data(), 3);
    EXPECT_NEAR(out[2], 0.15f, 1e-6f);
    EXPECT_NEAR(out[4], 0.2f, 1e-6f);

    // The end: a clip that does not loop stops and says so; one that loops goes round.
    std::fill(out.begin(), out.end(), 0.0f);
    std::vector<MixVoice> ends = {voice(1, ramp(4)), voice(2, ramp(4))};
    ends[1].loop = true;
    mixVoices(ends, 1.0f, 44100, out.data(), 10);
    EXPECT_TRUE(ends[0].ended);
    EXPECT_FALSE(ends[1].ended);
    EXPECT_NEAR(out[2 * 5], 0.2f, 1e-6f);  // only the loop, at its second sample again
}

TEST(AudioMixer, KeepsItsOwnPositionsAcrossListsAndNeverRestartsAVoiceThatEnded) {
    AudioMixer mixer(44100);
    std::vector<float> out(2 * 6);

    mixer.submit({voice(1, ramp(4)), voice(2, ramp(100))}, 1.0f);
    mixer.render(out.data(), 3);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);  // both voices' first sample

    // The game's next list still holds both at position 0; the mixer goes on from where it is.
    mixer.submit({voice(1, ramp(4)), voice(2, ramp(100))}, 1.0f);
    mixer.render(out.data(), 3);
    EXPECT_NEAR(out[0], 0.4f + 0.4f, 1e-6f);
    EXPECT_NEAR(out[2], 0.5f, 1e-6f);  // voice 1 has run out

    mixer.submit({voice(1, ramp(4)), voice(2, ramp(100))}, 1.0f);
    mixer.render(out.data(), 1);
    EXPECT_NEAR(out[0], 0.7f, 1e-6f);  // voice 2 alone: 1 did not start over

    // A voice left out of the list stops; a new one starts where the list says.
    MixVoice late = voice(3, ramp(100));
    late.position = 50.0;
    mixer.submit({late}, 1.0f);
    mixer.render(out.data(), 1);
    EXPECT_NEAR(out[0], 1.0f, 1e-6f);  // its sample there is 5.1: the output is limited to 1
    mixer.submit({}, 1.0f);
    mixer.render(out.data(), 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
}

}  // namespace
}  // namespace hunt::testing
