#pragma once
// The saved-state upkeep the main menu runs each time it starts, before its first frame:
//
//   1. second season: without keys::lunlocked, save lunlocked = 1 and showbuyweapons = true;
//   2. rating prompt: the main menu's own step (see below);
//   3. first run: without keys::firsttime, save in this order controls = the authored layout,
//      guns = the authored catalogue, gold = 500, curgun = 0, firsttime = true, levelunlocked = 1,
//      currentlevel = 1, graphics = graphicsLevelForMemory(device memory), sound = true,
//      rated = false, showad = true, google = true;
//   4. coin bonus: without keys::shoRec, save shoRec = true and gold = gold + 5000.
//
// So a fresh install starts with 5500 coins, and a save missing "shoRec" gains 5000 once. A key saved
// as false or 0 exists, so a saved shoRec = false blocks the bonus for good.
//
// Step 2 belongs to the caller. Its condition ("firsttime" exists and "rated" is false) is taken
// where step 2 stands, after step 1 and before step 3 creates "firsttime", and comes back as
// MaintenanceReport::ratingPromptDue; the main menu then draws its one-in-three chance and shows the
// prompt. Steps 3 and 4 neither read nor write anything step 2 uses, and the prompt saves nothing
// when shown, so acting on the report afterwards is the same as acting between steps 1 and 3.
//
// All the saves reach the disk in one write (SaveStore::batch): the first-run values mark themselves
// done with "firsttime" halfway through their list, and an interruption just after it would
// otherwise leave a save with no mission open that no later start repairs.

#include "state/control.h"
#include "state/guns.h"

#include <cstdint>
#include <vector>

namespace hunt {

class SaveStore;

/// What the main menu authors for a first run.
struct FirstRunContent {
    control controls;
    /// The first entry is the rifle carried while "curgun" is 0, so it should start unlocked.
    std::vector<guns> catalogue;
};

struct MaintenanceReport {
    /// Step 1 saved "lunlocked" and "showbuyweapons".
    bool secondSeasonAdded = false;
    /// Step 2's condition as it stood between steps 1 and 3.
    bool ratingPromptDue = false;
    /// Step 3 wrote the first-run values.
    bool firstRun = false;
    /// Step 4 granted the coin bonus.
    bool coinBonusGranted = false;
};

inline constexpr std::int32_t kFirstRunGold = 500;
inline constexpr std::int32_t kCoinBonus = 5000;

/// Runs steps 1, 3 and 4 on `store`, for a device with `deviceMemoryMB` of memory (the main menu
/// passes the Device service's figure).
MaintenanceReport runStartupMaintenance(SaveStore& store, int deviceMemoryMB, const FirstRunContent& content);

/// Graphics level for a device with `megabytes` of memory: below 800 gives 0, 800 to 1599 gives 1,
/// 1600 to 3499 gives 2, 3500 and above gives 3.
int graphicsLevelForMemory(int megabytes);

}  // namespace hunt
