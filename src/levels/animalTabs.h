#pragma once
// animalTabs: the tabs and mission buttons of the animal level choice. choose(animal) saves the
// preference "SelectedAnimal" and opens the screen again, so that LevelsChoice shows that animal's
// panel. play("N,S") starts mission N in hunt scene S, as the level selection does, once the saved
// progress has opened it; before its first frame every mission button under it whose mission is not
// open yet shows the padlock `locked` and is made non-interactive.

#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace hunt {

class Sprite;

class animalTabs : public Component {
public:
    std::shared_ptr<Sprite> locked;

    void start() override;
    void choose(int animal);
    void play(const std::string& level);
};

/// Whether the saved progress has opened mission `mission` (1 to 12: "levelunlocked"; 13 on:
/// "lunlocked", counted from 13).
bool missionOpen(int mission);

}  // namespace hunt
