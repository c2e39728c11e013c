#pragma once
// LevelsChoice: the level choice organised by animal. Before its first frame it shows the panel of
// the animal saved in the preference "SelectedAnimal" (0 stag, 1 rabbit, 2 wolf, 3 boar, 4 eagle,
// 5 duck) and hides the other five; any other value leaves the panels as the scene has them. Each
// start also clears the 48 per-animal level flags ("Staglevel1" ... "Ducklevel8").

#include "platform/core/Component.h"

namespace hunt {

class LevelsChoice : public Component {
public:
    Ref<SceneObject> staglevel, rabbitlevel, wolflevel, boarlevel, eaglelevel, ducklevel;

    void start() override;
};

}  // namespace hunt
