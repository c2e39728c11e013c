/*
 * Picks one clip in start and plays it through the object's AudioSource; a missing source or an
 * empty slot in the list gives silence.
 */
#include "environment/playRandomAudio.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

void playRandomAudio::start() {
    if (clips.empty()) return;
    // The empty check above keeps this upper bound from becoming -1.
    const int pick = random().range(0, int(clips.size()) - 1);
    if (auto* source = getComponent<AudioSource>(); source && clips[size_t(pick)])
        source->playOneShot(clips[size_t(pick)]);
}

HUNT_REGISTER_COMPONENT(playRandomAudio) { t.field("clips", &playRandomAudio::clips); }

}  // namespace hunt
