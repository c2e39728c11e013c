#pragma once
// AnimatorSystem: the scene's list of animators and clip players, stepped once a frame in
// FramePhase::AfterRoutines after the navigation agents (order 0), on the frame's scaled time.
// Components join by themselves when they wake; removed ones drop out. Only those that have
// started and are active and enabled advance, in the order they woke; those marked
// `unscaledTime` take the frame's real time instead (panels that animate while the game is frozen).

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

#include <vector>

namespace hunt {

class Animator;
class ClipPlayer;
class Scene;

class AnimatorSystem : public SceneSystem {
public:
    /// Within FramePhase::AfterRoutines; navigation agents run at 0.
    static constexpr int kOrder = 100;

    explicit AnimatorSystem(Scene& scene) : m_scene(scene) {}

    void add(Animator& animator);
    void add(ClipPlayer& player);

    void onPhase(FramePhase phase, float deltaTime) override;
    int order() const override { return kOrder; }

private:
    Scene& m_scene;
    std::vector<Ref<Animator>> m_animators;
    std::vector<Ref<ClipPlayer>> m_players;
};

}  // namespace hunt
