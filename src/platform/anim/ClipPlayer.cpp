/*
 * Tracks which named clip is playing and how far it has run, counted in clip lengths rather than
 * seconds. Waking registers the player with the scene's AnimatorSystem; play picks a clip and
 * rewinds, and advance moves the time on until the clip ends or stop is called. The clip is kept
 * by name and looked up at each use, so a change to the clips list leaves no stale pointer behind.
 */
#include "platform/anim/ClipPlayer.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace hunt {

HUNT_REGISTER_RECORD(AnimClip) {
    t.field("name", &AnimClip::name);
    t.field("length", &AnimClip::length);
    t.field("loop", &AnimClip::loop);
}

HUNT_REGISTER_COMPONENT(ClipPlayer) {
    t.field("clips", &ClipPlayer::clips);
    t.field("clip", &ClipPlayer::clip);
    t.field("playAutomatically", &ClipPlayer::playAutomatically);
    t.field("speed", &ClipPlayer::speed);
    t.field("unscaledTime", &ClipPlayer::unscaledTime);
    t.state("isPlaying", [](const ClipPlayer& p) { return p.isPlaying(); });
    t.state("currentClip", &ClipPlayer::currentClip);
    t.state("normalizedTime", &ClipPlayer::normalizedTime);
    // play is overloaded, so the cast picks the version that takes a name.
    t.method("play", static_cast<void (ClipPlayer::*)(const std::string&)>(&ClipPlayer::play));
    t.method("stop", &ClipPlayer::stop);
}

void ClipPlayer::awake() { scene().system<AnimatorSystem>().add(*this); }

void ClipPlayer::onEnable() {
    if (playAutomatically && !clip.empty()) play(clip);
}

const AnimClip* ClipPlayer::find(const std::string& name) const {
    for (const AnimClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void ClipPlayer::play() { play(clip); }

void ClipPlayer::play(const std::string& name) {
    if (!find(name)) {
        if (std::find(m_reported.begin(), m_reported.end(), name) == m_reported.end()) {
            m_reported.push_back(name);
            log::warn("ANIM", object().path() + ": the clip player has no clip '" + name + "'");
        }
        return;
    }
    m_current = name;
    m_time = 0.0;
    m_playing = true;
}

void ClipPlayer::stop() { m_playing = false; }

float ClipPlayer::normalizedTimeInClip() const {
    const AnimClip* c = find(m_current);
    if (!c) return 0.0f;
    // A loop at time 2.25 gives 0.25; a clip that does not loop gives at most 1.
    return c->loop ? float(m_time - std::floor(m_time)) : float(std::min(m_time, 1.0));
}

void ClipPlayer::advance(float deltaTime) {
    if (!m_playing) return;
    const AnimClip* c = find(m_current);
    // Playback ends if the clip has left the list or has no length, which also keeps the division
    // below from dividing by zero.
    if (!c || c->length <= 0.0f) {
        m_playing = false;
        return;
    }
    // A 0.1 second frame at speed 2 on a 0.5 second clip adds 0.4. A negative speed counts as 0,
    // holding the clip still instead of playing it backwards.
    m_time += double(deltaTime) * double(std::max(speed, 0.0f)) / double(c->length);
    if (!c->loop && m_time >= 1.0) {
        m_time = 1.0;
        m_playing = false;
    }
}

}  // namespace hunt
