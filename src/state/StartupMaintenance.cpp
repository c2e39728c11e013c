/*
 * Brings a save up to date in one batch, with each writing step gated by a key's existence and
 * saving that key itself, so it does not repeat on later starts. The steps share the store, and
 * their order matters: the prompt condition is read before the first-run values, and the bonus is
 * added after them.
 */
#include "state/StartupMaintenance.h"

#include "state/Coins.h"
#include "state/StoreKeys.h"

#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace hunt {

namespace {

constexpr const char* kTag = "STATE";

// Only warns; the catalogue is saved as authored either way.
void checkCatalogue(const std::vector<guns>& catalogue) {
    if (catalogue.empty()) {
        log::warn(kTag, "the first-run rifle catalogue is empty; \"curgun\" 0 names no rifle");
    } else if (!catalogue.front().unlocked) {
        log::warn(kTag,
                  "the first rifle of the first-run catalogue is locked, yet it is the one carried "
                  "while \"curgun\" is 0");
    }
}

void writeFirstRunValues(SaveStore& store, int deviceMemoryMB, const FirstRunContent& content) {
    checkCatalogue(content.catalogue);
    store.saveRecord(keys::controls, content.controls);
    store.saveArray(keys::guns, content.catalogue);
    store.saveInt(keys::gold, kFirstRunGold);
    store.saveInt(keys::curgun, 0);
    // Later starts test only that this key exists, so its value does not matter to the first-run
    // check.
    store.saveBool(keys::firsttime, true);
    store.saveInt(keys::levelunlocked, 1);
    store.saveInt(keys::currentlevel, 1);
    store.saveInt(keys::graphics, graphicsLevelForMemory(deviceMemoryMB));
    store.saveBool(keys::sound, true);
    store.saveBool(keys::rated, false);
    store.saveBool(keys::showad, true);
    store.saveBool(keys::google, true);
}

/// For saves made before the second season existed.
void addSecondSeason(SaveStore& store) {
    store.saveInt(keys::lunlocked, 1);
    store.saveBool(keys::showbuyweapons, true);
}

void grantCoinBonus(SaveStore& store) {
    store.saveBool(keys::shoRec, true);
    // Adds to whatever gold is stored and stops at the 32-bit limit: 2147483000 becomes
    // 2147483647.
    store.saveInt(keys::gold, addCoins(store.loadInt(keys::gold), kCoinBonus));
}

}  // namespace

int graphicsLevelForMemory(int megabytes) {
    if (megabytes < 800) return 0;
    if (megabytes < 1600) return 1;
    if (megabytes < 3500) return 2;
    return 3;
}

MaintenanceReport runStartupMaintenance(SaveStore& store, int deviceMemoryMB,
                                        const FirstRunContent& content) {
    MaintenanceReport report;
    store.batch([&] {
        // A fresh install lacks this key too, so secondSeasonAdded is also true on a first run.
        if (!store.exists(keys::lunlocked)) {
            addSecondSeason(store);
            report.secondSeasonAdded = true;
        }
        // The rating prompt is the caller's; only its condition is taken here, before the first
        // run's values create "firsttime".
        report.ratingPromptDue = store.exists(keys::firsttime) && !store.loadBool(keys::rated);
        if (!store.exists(keys::firsttime)) {
            writeFirstRunValues(store, deviceMemoryMB, content);
            report.firstRun = true;
        }
        // Must follow the first-run step, which sets gold to 500 outright and would wipe out a
        // bonus granted earlier.
        if (!store.exists(keys::shoRec)) {
            grantCoinBonus(store);
            report.coinBonusGranted = true;
        }
    });
    return report;
}

}  // namespace hunt
