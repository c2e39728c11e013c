#pragma once
// levelgate: keeps its object, and everything below it, to the missions it names. A hunting
// ground hosts several missions, and what belongs to one of them alone (the herd of mission 23)
// must neither show nor run in the others: when created on any other mission, the gate hides its
// object before anything below it wakes. Components beside it on its own object have woken by
// then, so what it keeps goes below it.

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class levelgate : public Component {
public:
    /// The missions the object belongs to.
    std::vector<int> levels;

    void awake() override;
};

}  // namespace hunt
