#pragma once
// Settings: the game's flat, dotted-name settings ("screen.width", "store.password"). Three layers,
// each over the one before: the shipped defaults (content/settings.json), the player's optional
// `<configDir>/settings.json`, and `--set key=value` from the command line. Nested objects in either
// file are read as dotted names, so {"screen": {"width": 800}} is "screen.width".
//
// A layer may not change a setting's type: a value of another type than the default's is refused
// with a log line and the default stays (an integer is fine where the default is a float). A
// `--set` value is parsed as JSON when it parses and taken as text otherwise; where the default is
// a string it is always taken as text, so `--set store.password=1234567` stays a string. Values are
// never logged, since one of them is the store's password.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class Settings {
public:
    /// `defaults` is a JSON object; its values also fix each setting's type.
    explicit Settings(nlohmann::ordered_json defaults = nlohmann::ordered_json::object());

    /// Reads the defaults (comments allowed), layers the user file over them when it exists, then the
    /// `key=value` overrides. Throws std::runtime_error("SETTINGS: <path>: <what>") when the defaults
    /// are missing or malformed, and ("SETTINGS: --set <text>: ...") for an override without '='.
    static Settings load(const std::filesystem::path& defaultsPath,
                         const std::optional<std::filesystem::path>& userPath = std::nullopt,
                         const std::vector<std::string>& overrides = {});

    /// Layers a user settings file over the current values. A missing file is fine (returns true); a
    /// malformed one is ignored, left as it is and logged ("SETTINGS: <path>: ..."), returning false.
    bool applyUserFile(const std::filesystem::path& path);
    /// The same for a file's text already read; `where` names it in log lines.
    bool applyUserText(std::string_view text, const std::string& where);
    /// Applies one `key=value`. Throws std::runtime_error when there is no '=' or no key.
    void applyOverride(std::string_view assignment);

    /// Sets a value from code, unchecked.
    void set(const std::string& key, nlohmann::ordered_json value);
    bool has(const std::string& key) const;
    /// The value, or null when absent.
    nlohmann::ordered_json get(const std::string& key) const;

    // Typed reads: the fallback when the key is absent, or (logged) when it holds another type.
    std::string getString(const std::string& key, std::string fallback = {}) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    bool getBool(const std::string& key, bool fallback = false) const;

    /// Every setting as one flat object.
    const nlohmann::ordered_json& values() const { return m_values; }

private:
    /// Applies one value from a layer, refusing a change of type. `source` names the layer in logs.
    void applyLayered(const std::string& key, nlohmann::ordered_json value, const std::string& source);

    nlohmann::ordered_json m_defaults;
    nlohmann::ordered_json m_values;
};

}  // namespace hunt
