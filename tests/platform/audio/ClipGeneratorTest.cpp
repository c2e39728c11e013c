// The synthesised clips: every generator and variant sounds, stays finite and short, differs from
// every other, and comes out the same for the same spec.

#include "platform/audio/ClipGenerators.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hunt::testing {
namespace {

using audio::makeClip;
using json = nlohmann::ordered_json;

// One row of the sound table: a generator, one of its variants, and whether the clip must be
// loopable. The rows of a generator have to stand together, and the generators in the order of
// `clipGeneratorNames()`, because the table test compares the two as ordered lists.
struct Sound {
    const char* generator;
    int variant;
    bool loop;
};

// Every sound the game names; a generator missing here fails EveryGeneratorIsInTheTable.
const Sound kSounds[] = {
    {"gunshot", 0, false},       {"gunshot", 1, false},       {"gunshot", 2, false},
    {"gunshot", 3, false},       {"click", 0, false},         {"click", 1, false},
    {"breath", 0, false},        {"breath", 1, false},        {"breath", 2, false},
    {"wolf_howl", 0, false},     {"boar_grunt", 0, false},    {"fox_bark", 0, false},
    {"stag_roar", 0, false},     {"rabbit_squeak", 0, false}, {"eagle_cry", 0, false},
    {"rain", 0, true},           {"zoom", 0, false},          {"zoom", 1, false},
    {"reload", 0, false},        {"shell", 0, false},         {"splash", 0, false},
    {"flicker", 0, false},       {"bullet_whoosh", 0, false}, {"impact_flesh", 0, false},
    {"impact_ground", 0, false}, {"heartbeat", 0, false},
};

// Variant 0 is left out of the spec, so those rows also rely on the generator's default:
// {"gunshot", 2} gives {"clip": "gunshot", "variant": 2}, while {"rain", 0} gives just {"clip":
// "rain"}.
json specOf(const Sound& s) {
    json spec = {{"clip", s.generator}};
    if (s.variant) spec["variant"] = s.variant;
    return spec;
}

// Needs at least one sample, since 0 / 0 would give NaN. The sum is a double so that many
// thousands of small squares add up without losing precision.
float rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float x : s) sum += double(x) * x;
    return float(std::sqrt(sum / double(s.size())));
}

/// Likeness of two clips' waveforms: their normalised correlation over the first 0.75 s (1 for
/// the same sound, near 0 for unrelated ones).
float likeness(const std::vector<float>& a, const std::vector<float>& b) {
    // 33075 samples are 0.75 s at 44100 Hz. The shorter clip lowers the limit, so neither vector
    // is read past its end.
    const size_t n = std::min({a.size(), b.size(), size_t(33075)});
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    // A silent clip would make this divide by zero, so it counts as unlike everything. Loudness
    // cancels out and `fabs` ignores polarity: {1, -1} against {-0.5, 0.5} gives ab = -1, aa = 2,
    // bb = 0.5, hence 1 / sqrt(1) = 1, the same sound.
    return aa > 0 && bb > 0 ? float(std::fabs(ab) / std::sqrt(aa * bb)) : 0.0f;
}

TEST(ClipGenerators, EveryGeneratorIsInTheTable) {
    std::vector<std::string> inTable;
    for (const Sound& s : kSounds) {
        // Only the last name is compared, which folds a run of rows into one entry: the four
        // gunshot rows add "gunshot" once. A generator split over two places would be listed twice
        // and fail the comparison below.
        if (inTable.empty() || inTable.back() != s.generator) inTable.emplace_back(s.generator);
        EXPECT_LT(s.variant, audio::clipVariantCount(s.generator)) << s.generator;
    }
    EXPECT_EQ(inTable, audio::clipGeneratorNames());
    for (const std::string& name : inTable) {
        // The row count has to match the generator's own variant count, so a variant added to a
        // generator without a row here fails.
        const int listed = int(std::count_if(std::begin(kSounds), std::end(kSounds),
                                             [&](const Sound& s) { return name == s.generator; }));
        EXPECT_EQ(listed, audio::clipVariantCount(name)) << name;
    }
}

TEST(ClipGenerators, EachSoundIsAudibleFiniteShortAndUnlikeEveryOther) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const Sound& s : kSounds) {
        SCOPED_TRACE(specOf(s).dump());
        auto clip = makeClip(specOf(s));
        // Fatal, because the lines below dereference the clip.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), s.generator);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_EQ(clip->loopable(), s.loop);
        EXPECT_GT(clip->length(), 0.04f);
        EXPECT_LT(clip->length(), s.loop ? 4.0f : 1.9f);
        const auto& samples = clip->samples();
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); }));
        float peak = 0.0f;
        for (float x : samples) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // A single spike could pass the peak check, so the energy over the whole clip is checked
        // as well.
        EXPECT_GT(rms(samples), 0.02f) << "more than a click of sound";
        // Keeps `clips` in step with `kSounds`; the failure message below uses one index for both.
        clips.push_back(clip);
    }
    // Compares each pair once, 26 x 25 / 2 = 325 in all. Starting `j` after `i` also keeps a clip
    // from meeting itself, which would score 1.
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j)
            EXPECT_LT(likeness(clips[i]->samples(), clips[j]->samples()), 0.8f)
                << specOf(kSounds[i]).dump() << " sounds like " << specOf(kSounds[j]).dump();
}

TEST(ClipGenerators, TheSameSpecGivesTheSameSamplesAndTheSeedVariesThem) {
    for (const char* name : {"gunshot", "rain", "wolf_howl", "impact_ground"}) {
        const json spec = {{"clip", name}, {"pitch", 1.1}};
        // Two separate calls compared sample by sample with no tolerance, so the noise in a clip
        // may depend on nothing but its spec.
        EXPECT_EQ(makeClip(spec)->samples(), makeClip(spec)->samples()) << name;
        json seeded = spec;
        seeded["seed"] = 7;
        EXPECT_NE(makeClip(seeded)->samples(), makeClip(spec)->samples()) << name;
    }
    // The asset library makes each spec once.
    auto a = AssetLibrary::get("clip", json{{"clip", "shell"}});
    // Compares pointers, not samples: the bare name and the object form must lead to one shared
    // clip.
    EXPECT_EQ(a, AssetLibrary::get("clip", "shell"));
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioClip>(a));
}

TEST(ClipGenerators, ParametersShapeTheClip) {
    auto base = makeClip({{"clip", "rabbit_squeak"}});
    // Counts sign changes, with zero taken as positive: {0.2, -0.1, 0, 0.3} has two, at -0.1 and
    // at 0.
    auto crossings = [](const std::vector<float>& s) {
        int n = 0;
        for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    // Twice the pitch, twice the crossings in the same time.
    auto higher = makeClip({{"clip", "rabbit_squeak"}, {"pitch", 2}});
    EXPECT_NEAR(double(crossings(higher->samples())) / crossings(base->samples()), 2.0, 0.1);

    auto longer = makeClip({{"clip", "wolf_howl"}, {"length", 1.25}, {"rate", 22050}});
    EXPECT_EQ(longer->sampleRate(), 22050);
    // The tolerance leaves room for rounding to whole samples: 1.25 s at 22050 Hz would be 27562.5
    // of them.
    EXPECT_NEAR(longer->length(), 1.25f, 1e-3f);

    auto quiet = makeClip({{"clip", "gunshot"}, {"volume", 0.25}});
    float peak = 0.0f;
    for (float x : quiet->samples()) peak = std::max(peak, std::fabs(x));
    // The peak must equal the volume itself, not merely shrink along with it.
    EXPECT_NEAR(peak, 0.25f, 1e-5f);

    // A loop runs into its own start as smoothly as it runs anywhere else.
    auto rain = makeClip({{"clip", "rain"}});
    const auto& r = rain->samples();
    float steepest = 0.0f;
    for (size_t i = 1; i < r.size(); ++i) steepest = std::max(steepest, std::fabs(r[i] - r[i - 1]));
    // Going round puts the first sample right after the last, so that jump may be no larger than
    // the steepest step inside the clip.
    EXPECT_LE(std::fabs(r.front() - r.back()), steepest);
    EXPECT_NEAR(rain->length(), 2.0f, 1e-3f);
}

TEST(ClipGenerators, ABadParameterIsLoggedAndItsDefaultUsedAndAnUnknownGeneratorFails) {
    EventLog::instance().clear();
    EventLog::instance().setEcho(false);
    // Three faults, one log line each. "lenght" is misspelled on purpose, to be reported as an
    // unknown parameter.
    auto clip = makeClip({{"clip", "zoom"}, {"variant", 5}, {"pitch", -1}, {"lenght", 2}});
    EventLog::instance().setEcho(true);
    EXPECT_EQ(clip->samples(), makeClip({{"clip", "zoom"}})->samples());
    std::vector<std::string> lines;
    for (const LogEvent& e : EventLog::instance().take())
        if (e.kind == "log" && e.data["tag"] == "AUDIO") lines.push_back(e.data["text"]);
    // Fatal, because the checks below index the three lines, which are expected in the order
    // variant, pitch, unknown name.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("'variant' must be a whole number from 0 to 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'pitch' must be a number from 0.25 to 4"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("unknown parameter 'lenght'"), std::string::npos) << lines[2];

    EXPECT_THROW(makeClip({{"clip", "trumpet"}}), std::runtime_error);
    EXPECT_THROW(AssetLibrary::get("clip", "trumpet"), std::runtime_error);
}

}  // namespace
}  // namespace hunt::testing
