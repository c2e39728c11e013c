#pragma once
// GeneratorParams: reading a generator's parameters from its spec with a default for each. A value of
// the wrong type is bad data: it is logged under "ASSETS" and the default is used.

#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace hunt::gen {

using Json = nlohmann::ordered_json;

float number(const Json& spec, const char* key, float fallback);
int integer(const Json& spec, const char* key, int fallback);
/// The description's "seed", or `fallback`.
uint32_t seedOf(const Json& spec, uint32_t fallback = 1);
Vec3 vec3(const Json& spec, const char* key, const Vec3& fallback);
/// [r, g, b] or [r, g, b, a].
Color color(const Json& spec, const char* key, const Color& fallback);
std::string text(const Json& spec, const char* key, const std::string& fallback);

}  // namespace hunt::gen
