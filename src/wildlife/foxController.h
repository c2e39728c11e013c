#pragma once
// foxController: the fox, one of the ground animals (groundAnimal). Hunts rabbits, which only flee.
// Its numbers and names are its row of the family table, in foxController.cpp.

#include "wildlife/groundAnimal.h"

namespace hunt {

class foxController : public groundAnimal {
public:
    const GroundFamily& family() const override;
};

}  // namespace hunt
