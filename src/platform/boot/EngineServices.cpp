#include "platform/boot/EngineServices.h"

#include "platform/audio/AudioEngine.h"
#include "platform/content/ContentScenes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/ActivityIndicator.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/Device.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/VideoAds.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Settings.h"
#include "platform/store/StoreSetup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiActions.h"

namespace hunt::boot {

void placeServices(Engine& engine, Settings settings, const ServiceOptions& options) {
    // The store is configured before any scene loads, so a run started at any scene reads and
    // writes the same file.
    Settings& kept = engine.emplaceService<Settings>(std::move(settings));
    configureSaveStore(engine.emplaceService<SaveStore>(options.dataDir, options.save), kept);
    engine.emplaceService<PrefStore>(options.dataDir);

    InputConfig input;
    input.mouseSensitivity = kept.getFloat("input.mouseSensitivity", input.mouseSensitivity);
    engine.emplaceService<Input>(input);
    // A window sets the screen from its own size; headless runs lay the UI out on the setting's.
    engine.emplaceService<Screen>().setSize(kept.getInt("screen.width", Screen::kDefaultWidth),
                                            kept.getInt("screen.height", Screen::kDefaultHeight));
    content::installContent(engine);
    engine.emplaceService<QualitySettings>(engine);
    engine.emplaceService<AudioEngine>(engine);
    engine.emplaceService<CallbackQueue>(engine);
    engine.emplaceService<AdNetwork>(engine);
    engine.emplaceService<VideoAds>(engine);
    engine.emplaceService<Device>(engine);
    // A window hands the opener its browser; headless a link is only logged.
    engine.emplaceService<LinkOpener>();
    engine.emplaceService<RemoteConfig>(engine);
    engine.emplaceService<ActivityIndicator>(engine);
    Gui::placeService(engine);
    ui::placeService(engine);
}

}  // namespace hunt::boot
