// Scene files as content authors (or hostile ones) write them: any text becomes a scene's objects,
// templates from content/prefabs included, or a load error; never a crash, a hang or a leak.

#include "platform/core/Scene.h"

#include "platform/boot/EngineServices.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/ContentScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Settings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

hunt::Engine& engine() {
    static std::unique_ptr<hunt::Engine> made = [] {
        hunt::EventLog::instance().setEcho(false);
        auto e = std::make_unique<hunt::Engine>(hunt::EngineOptions{1, true});
        hunt::boot::ServiceOptions services;
        services.dataDir =
            std::filesystem::temp_directory_path() / ("hunt-fuzz-scene-" + std::to_string(::getpid()));
        services.save.kdfLimits = hunt::KdfLimits::minimum();
        hunt::boot::placeServices(*e, hunt::Settings::load(hunt::content::contentPath("settings.json")),
                                  services);
        return e;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hunt::Engine& e = engine();
    {
        hunt::Scene scene(e, "fuzz");
        try {
            hunt::content::buildSceneFromJson(scene, std::string(reinterpret_cast<const char*>(data), size),
                                              "fuzz.json");
        } catch (const std::exception&) {
            // A load error is the sound answer to a malformed file.
        }
    }
    hunt::EventLog::instance().clear();
    return 0;
}
