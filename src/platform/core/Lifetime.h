#pragma once
// Lifetime: removes its object a number of seconds of scaled time after it wakes. Effect templates
// (blood, dust, muzzle flash) carry one, so their copies clear themselves away.

#include "platform/core/Component.h"

namespace hunt {

class Lifetime : public Component {
public:
    /// Seconds of scaled time from awake to removal.
    float seconds = 2.0f;

    void awake() override;
};

}  // namespace hunt
