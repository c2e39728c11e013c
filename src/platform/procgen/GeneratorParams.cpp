/*
 * Turns optional JSON entries into typed values. Each reader goes through the same steps: a spec
 * that isn't an object or lacks the key gives the fallback silently, a badly shaped value gives it
 * with a warning, and otherwise the value is converted. The contains() check must come before the
 * lookup, because indexing a const JSON object doesn't insert a missing key and needs it to exist.
 */
#include "platform/procgen/GeneratorParams.h"

#include "platform/core/Log.h"

namespace hunt::gen {

namespace {
void badValue(const Json& spec, const char* key, const char* expected) {
    log::warn("ASSETS", spec.dump() + ": '" + key + "' should be " + expected + "; using the default");
}
}  // namespace

float number(const Json& spec, const char* key, float fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    const Json& v = spec[key];
    if (!v.is_number()) {
        badValue(spec, key, "a number");
        return fallback;
    }
    return v.get<float>();
}

int integer(const Json& spec, const char* key, int fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    const Json& v = spec[key];
    if (!v.is_number()) {
        badValue(spec, key, "a whole number");
        return fallback;
    }
    // Any fraction is dropped towards zero, so 2.9 reads as 2 and passes without a warning.
    return int(v.get<double>());
}

uint32_t seedOf(const Json& spec, uint32_t fallback) {
    // The conversion to unsigned wraps, so a seed of -1 becomes 4294967295.
    return uint32_t(integer(spec, "seed", int(fallback)));
}

Vec3 vec3(const Json& spec, const char* key, const Vec3& fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    const Json& v = spec[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        badValue(spec, key, "[x, y, z]");
        return fallback;
    }
    return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

Color color(const Json& spec, const char* key, const Color& fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    const Json& v = spec[key];
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
    // Stops at the first entry that isn't a number; a value already refused for its length is not
    // indexed.
    for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
    if (!ok) {
        badValue(spec, key, "[r, g, b] or [r, g, b, a]");
        return fallback;
    }
    return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                 v.size() == 4 ? v[3].get<float>() : 1.0f);
}

std::string text(const Json& spec, const char* key, const std::string& fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    const Json& v = spec[key];
    if (!v.is_string()) {
        badValue(spec, key, "a string");
        return fallback;
    }
    return v.get<std::string>();
}

}  // namespace hunt::gen
