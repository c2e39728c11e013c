// The user's settings file as a player edits it: any text layers over the shipped defaults or is
// ignored with a line that says where; the log never quotes it, and the typed reads the game makes
// afterwards still give values of their kind.

#include "platform/store/Settings.h"

#include "platform/content/ContentPaths.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

/// The shipped password.
constexpr const char* kSecret = "Bk7mQx2";

const hunt::Settings& defaults() {
    static const hunt::Settings loaded = [] {
        hunt::EventLog::instance().setEcho(false);
        return hunt::Settings::load(hunt::content::contentPath("settings.json"));
    }();
    return loaded;
}

bool namesSecret(const nlohmann::ordered_json& v) {
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            if (key.find(kSecret) != std::string::npos || namesSecret(value)) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hunt::Settings settings = defaults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    settings.applyUserText(text, "settings.json");
    settings.getString("store.password");
    settings.getInt("seed");
    settings.getFloat("input.mouseSensitivity");
    settings.getBool("render.vsync");
    // The one secret in there must not reach the log, whatever the text around it; only a key the
    // text itself names (an unknown setting is named in its warning) may carry those letters.
    bool named = false;
    if (std::optional<nlohmann::ordered_json> parsed = hunt::tryParseJsonText(text))
        named = namesSecret(*parsed);
    for (const hunt::LogEvent& e : hunt::EventLog::instance().entries()) {
        if (named) break;
        if (e.data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).find(kSecret) !=
            std::string::npos)
            std::abort();
    }
    hunt::EventLog::instance().clear();
    return 0;
}
