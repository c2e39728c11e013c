#pragma once
// ClipGenerators: the game's sounds, synthesised from a generator name and a few parameters, each
// short (well under 2 s, except the loop) and deterministic. Registered as the asset kind "clip"
// at load time:
//
//   {"clip": "gunshot", "variant": 1, "pitch": 0.9, "length": 1.0, "volume": 0.8, "seed": 7, "rate": 22050}
//
// Parameters, all optional: "pitch" (0.25 to 4, multiplies every frequency, 1), "length" (seconds,
// 0.01 to 10, the generator's own length), "volume" (peak level 0 to 1, the generator's own),
// "variant" (0 to the generator's last), "seed" (a whole number; the noise changes, the character
// does not), "rate" (44100 or 22050 Hz, 44100). A bad or unknown parameter is logged and its
// default used; an unknown generator is an error.
//
// Generators (variants):
//   gunshot        0 rifle, 1 heavy rifle, 2 suppressed, 3 distant (with an echo)
//   click          0 menu click, 1 dry fire of an empty rifle
//   breath         0 inhale, 1 exhale, 2 a whole breath
//   wolf_howl, boar_grunt, fox_bark, stag_roar, rabbit_squeak, eagle_cry    animal calls
//   rain           a seamless loop of rain
//   zoom           0 zooming in (rising whirr), 1 zooming out (falling)
//   reload         a bolt worked back and forth
//   shell          a cartridge case dropping and bouncing
//   splash         a shot into water
//   bullet_whoosh  a bullet passing close
//   impact_flesh   a hit on an animal
//   impact_ground  a hit on earth or stone
//   heartbeat      one beat (lub-dub); loop it on a source to repeat

#include "platform/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace hunt::audio {

/// Every generator's name, in the order above.
std::vector<std::string> clipGeneratorNames();
/// The number of variants of a generator (1 for those without), 0 for an unknown name.
int clipVariantCount(const std::string& generator);
/// Makes a clip from its spec without the asset library's cache (the library calls this).
/// Throws std::runtime_error for an unknown generator.
std::shared_ptr<AudioClip> makeClip(const nlohmann::ordered_json& spec);

}  // namespace hunt::audio
