#pragma once
// Bulletdestroy: removes every object tagged "Bullet" that collides with its object; collisions
// with anything else change nothing.

#include "platform/core/Component.h"

namespace hunt {

class Bulletdestroy : public Component {
public:
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace hunt
