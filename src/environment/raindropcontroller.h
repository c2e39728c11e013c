#pragma once
// raindropcontroller: the gate of the drops running down the lens, on their own object (a child
// of the rain, so they fall only in the rain mission). When created it hides its object, and with
// it the drops, unless the saved graphics level is the highest (3).

#include "platform/core/Component.h"

namespace hunt {

class raindropcontroller : public Component {
public:
    void awake() override;
};

}  // namespace hunt
