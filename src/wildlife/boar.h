#pragma once
// boar: the boar, one of the ground animals (groundAnimal). Has no escape timer: it flees only after a hit it
// survives. Hunts wolves and foxes, both of which turn on it. Its numbers and names are its row of the family
// table, in boar.cpp.

#include "wildlife/groundAnimal.h"

namespace hunt {

class boar : public groundAnimal {
public:
    const GroundFamily& family() const override;
};

}  // namespace hunt
