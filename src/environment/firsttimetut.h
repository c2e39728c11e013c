#pragma once
// firsttimetut: the tutorial panel of the first mission. Before its first frame it stays shown,
// with the game frozen, when the mission in play ("currentlevel") is 1, and hides itself otherwise.
// Its close button sets the time scale back to 1 and hides it.

#include "platform/core/Component.h"

namespace hunt {

class firsttimetut : public Component {
public:
    void start() override;
    void close();
};

}  // namespace hunt
