/*
 * Looks both stores up in the current engine on each call, so no reference is cached here.
 */
#include "state/Stores.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"

namespace hunt {

SaveStore& saveStore() { return Engine::current().service<SaveStore>(); }

PrefStore& prefStore() { return Engine::current().service<PrefStore>(); }

}  // namespace hunt
