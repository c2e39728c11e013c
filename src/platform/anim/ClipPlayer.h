#pragma once
// ClipPlayer: a player of named clips for simple objects (a rifle's recoil kick, a panel that
// slides in, a door): one clip plays at a time, from its beginning, on the frame's scaled time.
// Like the Animator it only keeps the clip's name and normalised time; whoever draws the object
// poses it from them. A clip that does not loop stops at its end and holds its last pose.

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace hunt {

/// One clip of a ClipPlayer.
struct AnimClip {
    std::string name;
    /// Seconds at speed 1.
    float length = 1.0f;
    bool loop = false;
};

class ClipPlayer : public Component {
public:
    std::vector<AnimClip> clips;
    /// The clip play() with no name plays, and the one played when the object shows if
    /// `playAutomatically`.
    std::string clip;
    bool playAutomatically = false;
    /// Playback multiplier on the frame's scaled time.
    float speed = 1.0f;
    /// Run on the frame's real time, not the scaled one (UI that animates while the game is frozen).
    bool unscaledTime = false;

    void awake() override;
    void onEnable() override;

    /// Plays `clip` from its beginning.
    void play();
    /// Plays a clip from its beginning; an unknown name logs once and changes nothing.
    void play(const std::string& name);
    /// Stops every clip; the pose stays where it was.
    void stop();
    bool isPlaying() const { return m_playing; }
    bool isPlaying(const std::string& name) const { return m_playing && m_current == name; }
    /// The clip last played (still posed after it ended); empty before any.
    const std::string& currentClip() const { return m_current; }
    /// Clip lengths played since it started (a loop passes 1); held at 1 once a clip ends.
    float normalizedTime() const { return float(m_time); }
    /// 0 to 1 within the clip.
    float normalizedTimeInClip() const;

    /// Advances by the frame's scaled (or real) time; called by the scene's AnimatorSystem.
    void advance(float deltaTime);

private:
    const AnimClip* find(const std::string& name) const;

    std::string m_current;
    double m_time = 0.0;
    bool m_playing = false;
    std::vector<std::string> m_reported;
};

}  // namespace hunt
