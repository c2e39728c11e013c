#pragma once
// levelbased: one mission entry of a hunt scene's mission table, authored in the scene.

#include "state/languages.h"

#include "platform/core/Ref.h"

#include <vector>

namespace hunt {

class SceneObject;
class animalHealth;

struct levelbased {
    /// The mission has a time limit.
    bool timebased = false;
    /// Where the player starts: its position and rotation are copied to the player.
    Ref<SceneObject> playerpos;
    /// Briefing sentence of the mission.
    languages infocontains;
    /// The target animals; the mission is complete when all of them are dead.
    std::vector<Ref<animalHealth>> tokil;
    /// Base reward in coins.
    int levelpoints = 0;
    /// Seconds: the time limit of a timed mission, and in every mission the par time of the time bonus.
    int time = 0;
    /// The mission number that selects this entry.
    int levelnumber = 0;
};

/// The entry a hunt plays: every entry whose `levelnumber` equals `currentlevel` becomes the
/// selection, so the last match wins; with none, entry 0.
int selectMission(const std::vector<levelbased>& levels, int currentlevel);

}  // namespace hunt
