#pragma once
// qualityController: on a water surface beside its Water effect. Before the first frame it sets the
// surface by the saved graphics level: 0 simple, 1 and 2 reflective at 128 pixels, 3 reflective at
// 256; any other value changes nothing. Each frame the surface rises by a hundredth of a metre per
// second of game time until it reaches `maxheight`.

#include "platform/core/Component.h"

namespace hunt {

class qualityController : public Component {
public:
    /// World height the surface rises to, metres.
    float maxheight = 0.0f;

    void start() override;
    void update() override;
};

}  // namespace hunt
