#pragma once
// stagController: the stag, one of the ground animals (groundAnimal). Hunts nothing: it chases only when a
// wolf that found it makes it fight back. Its numbers and names are its row of the family table, in
// stagController.cpp.

#include "wildlife/groundAnimal.h"

namespace hunt {

class stagController : public groundAnimal {
public:
    const GroundFamily& family() const override;
};

}  // namespace hunt
