#include "state/Stores.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"

#include <cassert>

namespace hunt {

SaveStore& saveStore() {
    Engine& engine = Engine::current();
    if (SaveStore* store = engine.findService<SaveStore>()) return *store;
    assert(false &&
           "no SaveStore: place one at start with engine.emplaceService<SaveStore>(dataDir) and "
           "configure it (configureSaveStore)");
    log::error("STATE", "no save store was placed; nothing will be read or saved this run");
    return engine.emplaceService<SaveStore>(std::filesystem::path());
}

PrefStore& prefStore() {
    Engine& engine = Engine::current();
    if (PrefStore* store = engine.findService<PrefStore>()) return *store;
    assert(false && "no PrefStore: place one at start with engine.emplaceService<PrefStore>(dataDir)");
    log::error("STATE", "no preference store was placed; preferences are kept in memory only this run");
    return engine.emplaceService<PrefStore>(PrefStore::InMemory{});
}

}  // namespace hunt
