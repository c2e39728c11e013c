#pragma once
// Every key the game keeps in its two stores, named once, all in `keys::` (no name is used by both
// stores). The first section is SaveStore's (progress, coins, rifles, settings, the control layout);
// the second PrefStore's (flags of secondary screens, which survive a reset of the save). What each
// value means and its value after the first start are written beside it.

#include <array>
#include <string>

namespace hunt {

namespace keys {

// ---- SaveStore keys -------------------------------------------------------------------------------

/// bool, true once the first-run values are written; only its existence is tested.
inline constexpr const char* firsttime = "firsttime";
/// `control`: the hunt's on-screen control layout and look sensitivity. First run: the main menu's
/// authored default.
inline constexpr const char* controls = "controls";
/// array of `guns`: the rifle catalogue with ownership; its index is the rifle index everywhere.
/// First run: the main menu's authored catalogue.
inline constexpr const char* guns = "guns";
/// int: the player's coins. First run 500, then 5500 with the one-time bonus.
inline constexpr const char* gold = "gold";
/// int: index of the rifle carried into a hunt. First run 0.
inline constexpr const char* curgun = "curgun";
/// int: number of the mission chosen last (from 1); the hunt scene plays it. First run 1.
inline constexpr const char* currentlevel = "currentlevel";
/// int: how many first-season missions (1 to 12) are open, counted from the first. First run 1.
inline constexpr const char* levelunlocked = "levelunlocked";
/// int: how many second-season missions (13 to 24) are open. 1, written with "showbuyweapons".
inline constexpr const char* lunlocked = "lunlocked";
/// int: graphics level 0 low, 1 medium, 2 high, 3 ultra. First run: from the device's memory.
inline constexpr const char* graphics = "graphics";
/// bool: sound on. First run true.
inline constexpr const char* sound = "sound";
/// string: language code ("english" ... "portuguese"). Absent until the language choice writes it.
inline constexpr const char* language = "language";
/// bool: the player has answered the rating prompt. First run false.
inline constexpr const char* rated = "rated";
/// bool: ads are enabled; its existence also tells the start-up scene the first run is over. First
/// run true.
inline constexpr const char* showad = "showad";
/// bool: which ad the next hunt prepares: true the interstitial network, false the video ad. First
/// run true.
inline constexpr const char* google = "google";
/// bool: the main menu's recommendation popups may show. true, written with the coin bonus.
inline constexpr const char* shoRec = "shoRec";
/// bool: the level selection still owes its one-time gun-shop hint. true, written with "lunlocked".
inline constexpr const char* showbuyweapons = "showbuyweapons";

// ---- PrefStore keys (32-bit integers; absent reads 0) -------------------------------------------

/// 1 when the remote configuration has switched ads off, else 0.
inline constexpr const char* ads = "ads";
/// Which animal's level panel the animal level choice shows: 0 stag, 1 rabbit, 2 wolf, 3 boar,
/// 4 eagle, 5 duck.
inline constexpr const char* SelectedAnimal = "SelectedAnimal";
/// The legacy menu's music and sound-effect switches, 0 or 1.
inline constexpr const char* Music = "Music";
inline constexpr const char* FX = "FX";

/// Stems of the per-animal level flags, in "SelectedAnimal" order. Rabbit's capital L is the key's.
inline constexpr std::array<const char*, 6> kAnimalLevelStems = {"Staglevel", "RabbitLevel", "Wolflevel",
                                                                 "Boarlevel", "Eaglelevel",  "Ducklevel"};
inline constexpr int kAnimalLevels = 8;

/// "Staglevel1" ... "Ducklevel8": `animal` in "SelectedAnimal" order, `level` from 1 to 8.
std::string animalLevel(int animal, int level);

}  // namespace keys

}  // namespace hunt
