/*
 * Keeps two flat maps keyed by dotted names: the defaults, fixed once constructed, and the current
 * values, which start as a copy of them. The user file is parsed, flattened and checked key by key
 * against the defaults; an override goes through the same check under its one key. Later layers
 * overwrite earlier ones, so the order of calls decides which value wins. Unusable defaults or an
 * override without a key throw, while a bad user file is logged and skipped. Typed reads check the
 * kind again, since unknown keys and values set from code are stored without a check.
 */
#include "platform/store/Settings.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/store/DurableFile.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace hunt {

namespace {

constexpr const char* kTag = "SETTINGS";
constexpr std::size_t kMaxFileBytes = 1u << 20;

// Recurses with the path so far as prefix: {"a": {"b": 1, "c": {}}} becomes "a.b" = 1 and "a.c" =
// {}. When two spellings give the same key, as with "a.b" beside a nested "a", the later one in
// the text wins.
void flatten(const nlohmann::ordered_json& object, const std::string& prefix, nlohmann::ordered_json& out) {
    for (const auto& [name, value] : object.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        // An empty object is kept as a value; recursing into it would write nothing and the key
        // would vanish.
        if (value.is_object() && !value.empty()) {
            flatten(value, key, out);
        } else {
            out[key] = value;
        }
    }
}

const char* kindName(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::ordered_json::value_t::number_float:
            return "a number";
        case nlohmann::ordered_json::value_t::string:
            return "a string";
        case nlohmann::ordered_json::value_t::boolean:
            return "true or false";
        case nlohmann::ordered_json::value_t::array:
            return "a list";
        case nlohmann::ordered_json::value_t::object:
            return "an object";
        default:
            return "null";
    }
}

/// Whether a layer's value may replace the default's: same kind, except that any number will do
/// where the default is a float.
bool fits(const nlohmann::ordered_json& fallback, const nlohmann::ordered_json& value) {
    // A null default fixes no type, so such a setting takes a value of any kind.
    if (fallback.is_null()) return true;
    if (fallback.is_number_float()) return value.is_number();
    // The library parses 5 as unsigned and -5 as signed, two different types, so comparing type()
    // would refuse -5 over a default of 5.
    if (fallback.is_number_integer()) return value.is_number_integer();
    return fallback.type() == value.type();
}

/// Parses with comments allowed; throws JsonSyntaxError, whose message says where and never quotes
/// the text: a settings file holds the store password.
nlohmann::ordered_json parseText(const std::string& text) { return parseJsonText(text); }

std::runtime_error settingsError(const std::string& where, const std::string& what) {
    return std::runtime_error(std::string(kTag) + ": " + where + ": " + what);
}

}  // namespace

// The map starts as an object, so values() is {} and not null when there are no defaults. With
// asserts compiled out, defaults that are not an object count as none.
Settings::Settings(nlohmann::ordered_json defaults) : m_defaults(nlohmann::ordered_json::object()) {
    assert(defaults.is_object() && "Settings defaults must be a JSON object of dotted names");
    if (defaults.is_object()) flatten(defaults, "", m_defaults);
    m_values = m_defaults;
}

Settings Settings::load(const std::filesystem::path& defaultsPath,
                        const std::optional<std::filesystem::path>& userPath,
                        const std::vector<std::string>& overrides) {
    const FileBytes file = readFileBytes(defaultsPath, kMaxFileBytes);
    if (file.status == FileBytes::Status::Missing) throw settingsError(defaultsPath.string(), "no such file");
    if (file.status == FileBytes::Status::Failed) throw settingsError(defaultsPath.string(), file.error);
    nlohmann::ordered_json defaults;
    try {
        defaults = parseText(file.bytes);
    } catch (const JsonSyntaxError& e) {
        throw settingsError(defaultsPath.string(), e.what());
    }
    if (!defaults.is_object()) {
        throw settingsError(defaultsPath.string(), "expected a JSON object of settings");
    }

    Settings settings(std::move(defaults));
    // The result is ignored on purpose: a broken user file must not stop loading. Overrides
    // follow, so they win over the file for the same key.
    if (userPath) settings.applyUserFile(*userPath);
    for (const std::string& assignment : overrides) settings.applyOverride(assignment);
    return settings;
}

bool Settings::applyUserFile(const std::filesystem::path& path) {
    const FileBytes file = readFileBytes(path, kMaxFileBytes);
    if (file.status == FileBytes::Status::Missing) return true;
    if (file.status == FileBytes::Status::Failed) {
        log::warn(kTag, path.string() + ": " + file.error + "; ignored");
        return false;
    }
    return applyUserText(file.bytes, path.string());
}

bool Settings::applyUserText(std::string_view text, const std::string& where) {
    nlohmann::ordered_json user;
    try {
        user = parseText(std::string(text));
    } catch (const JsonSyntaxError& e) {
        log::warn(kTag, where + ": " + e.what() + "; the whole file is ignored");
        return false;
    }
    if (!user.is_object()) {
        log::warn(kTag,
                  where + ": expected a JSON object of settings, found " + kindName(user) + "; ignored");
        return false;
    }
    // Nothing is applied until the whole text has parsed, so malformed text changes no setting.
    // After that each key stands alone: a refused one is logged, the rest still apply and the
    // result is true.
    nlohmann::ordered_json flat = nlohmann::ordered_json::object();
    flatten(user, "", flat);
    for (auto& [key, value] : flat.items()) applyLayered(key, std::move(value), where);
    return true;
}

void Settings::applyOverride(std::string_view assignment) {
    // The first '=' splits, so "a=b=c" sets "a" to the text "b=c", and a value may itself contain
    // '='.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        throw settingsError("--set " + std::string(assignment), "expected key=value");
    }
    const std::string key(assignment.substr(0, equals));
    const std::string text(assignment.substr(equals + 1));
    nlohmann::ordered_json value = tryParseJsonText(text).value_or(text);
    // Where a string is expected, what was typed is the string, digits or not; unless it was typed
    // as a quoted JSON string.
    auto fallback = m_defaults.find(key);
    if (fallback != m_defaults.end() && fallback->is_string() && !value.is_string()) value = text;
    applyLayered(key, std::move(value), "--set " + key);
}

// The kind is compared with the default, not with the current value, and a refusal leaves the
// current value alone. With a default of 800 and 1024 from the user file, an override of "wide" is
// refused and 1024 stays.
void Settings::applyLayered(const std::string& key, nlohmann::ordered_json value, const std::string& source) {
    auto fallback = m_defaults.find(key);
    if (fallback == m_defaults.end()) {
        log::warn(kTag, source + ": '" + key + "' is not a known setting (kept, in case something reads it)");
    } else if (!fits(*fallback, value)) {
        log::warn(kTag, source + ": '" + key + "' must be " + kindName(*fallback) + ", not " +
                            kindName(value) + "; ignored");
        return;
    }
    m_values[key] = std::move(value);
}

void Settings::set(const std::string& key, nlohmann::ordered_json value) { m_values[key] = std::move(value); }

bool Settings::has(const std::string& key) const { return m_values.contains(key); }

// Returns a copy. A stored null looks the same as an absent key here; has() tells them apart.
nlohmann::ordered_json Settings::get(const std::string& key) const {
    auto found = m_values.find(key);
    return found == m_values.end() ? nlohmann::ordered_json() : *found;
}

std::string Settings::getString(const std::string& key, std::string fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    if (found->is_string()) return found->get<std::string>();
    log::warn(kTag, "'" + key + "' is " + kindName(*found) + ", not a string; using the fallback");
    return fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    if (found->is_number()) {
        // A whole number stored as a float is accepted: 3.0 reads as 3, while 3.5 and 3000000000
        // give the fallback. The range is tested as a double, which holds each 32-bit int exactly,
        // before the cast, because converting an out-of-range double to int is undefined.
        const double value = found->get<double>();
        if (std::trunc(value) == value && value >= double(std::numeric_limits<int>::min()) &&
            value <= double(std::numeric_limits<int>::max())) {
            return found->is_number_float() ? int(value) : found->get<int>();
        }
    }
    log::warn(kTag, "'" + key + "' is " + kindName(*found) + ", not an integer in range; using the fallback");
    return fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    // Integers are taken too, since a layer may put one where the default is a float. Large ones
    // are rounded: 16777217 reads as 16777216.
    if (found->is_number()) return found->get<float>();
    log::warn(kTag, "'" + key + "' is " + kindName(*found) + ", not a number; using the fallback");
    return fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    // Numbers do not count as booleans, so a stored 1 gives the fallback.
    if (found->is_boolean()) return found->get<bool>();
    log::warn(kTag, "'" + key + "' is " + kindName(*found) + ", not true or false; using the fallback");
    return fallback;
}

}  // namespace hunt
