/*
 * Takes a store from unconfigured to usable; it has to run before the first access that should
 * reach the file.
 */
#include "platform/store/StoreSetup.h"

#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"

namespace hunt {

void configureSaveStore(SaveStore& store, const Settings& settings) {
    store.setSerializer(StoreSerializer::Xml);
    store.setEncoder(StoreEncoder::Password);
    store.setPassword(settings.getString("store.password"));
    store.setEncoding(true);
}

}  // namespace hunt
