#pragma once
// wolfController: the wolf, one of the ground animals (groundAnimal). Hunts rabbits, foxes, stags and boars;
// a stag or a boar it finds turns on it, a rabbit or a fox only flees. Its numbers and names are its row of
// the family table, in wolfController.cpp.

#include "wildlife/groundAnimal.h"

namespace hunt {

class wolfController : public groundAnimal {
public:
    const GroundFamily& family() const override;
};

}  // namespace hunt
