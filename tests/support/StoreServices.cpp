/*
 * Builds the settings, the save store and the preference store from the shipped settings.json and
 * the test's data folder. withStores() only puts installStores into the options; TestEngine calls
 * it later, once the engine exists. reopenSaveStore() makes a separate store that no engine owns,
 * and the caller holds it.
 */
#include "StoreServices.h"

#include "platform/content/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/store/StoreSetup.h"

namespace hunt::testing {

void installStores(Engine& engine, const std::filesystem::path& dataDir) {
    Settings& settings =
        engine.emplaceService<Settings>(Settings::load(content::contentPath("settings.json")));
    SaveStoreOptions options;
    options.kdfLimits = KdfLimits::minimum();
    SaveStore& store = engine.emplaceService<SaveStore>(dataDir, options);
    configureSaveStore(store, settings);
    engine.emplaceService<PrefStore>(dataDir);
}

TestEngineOptions withStores() {
    TestEngineOptions options;
    options.install = installStores;
    return options;
}

std::unique_ptr<SaveStore> reopenSaveStore(const std::filesystem::path& dataDir) {
    SaveStoreOptions options;
    // Limits and configuration match those in installStores, so the two stores differ only in when
    // they were opened.
    options.kdfLimits = KdfLimits::minimum();
    auto store = std::make_unique<SaveStore>(dataDir, options);
    configureSaveStore(*store, Settings::load(content::contentPath("settings.json")));
    return store;
}

}  // namespace hunt::testing
