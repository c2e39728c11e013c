#pragma once
// playRandomAudio: when its scene starts, plays one of its clips, picked at random, once over the
// audio source of its object. With no clips it plays nothing.

#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace hunt {

class AudioClip;

class playRandomAudio : public Component {
public:
    std::vector<std::shared_ptr<AudioClip>> clips;

    void start() override;
};

}  // namespace hunt
