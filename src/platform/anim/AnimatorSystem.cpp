/*
 * Holds the scene's animators and clip players in two lists filled through add, and in each
 * AfterRoutines phase steps the animators first, then the clip players.
 */
#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace hunt {

void AnimatorSystem::add(Animator& animator) { m_animators.emplace_back(&animator); }

void AnimatorSystem::add(ClipPlayer& player) { m_players.emplace_back(&player); }

namespace {
/// Steps each live member; works on a copy, since an event may spawn or remove components.
template <class T>
void stepAll(std::vector<Ref<T>>& list, float deltaTime, float realDeltaTime) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
    // A member that joins this list during the loop is not in the copy, so it first advances on
    // the next pass.
    const std::vector<Ref<T>> members = list;
    for (const Ref<T>& ref : members) {
        // An earlier member's event may have removed this one since the copy was taken, so the
        // reference is resolved again here.
        T* t = ref.get();
        if (t && t->started() && t->isActiveAndEnabled())
            t->advance(t->unscaledTime ? realDeltaTime : deltaTime);
    }
}
}  // namespace

void AnimatorSystem::onPhase(FramePhase phase, float deltaTime) {
    if (phase != FramePhase::AfterRoutines) return;
    const float real = m_scene.engine().time().unscaledDeltaTime();
    stepAll(m_animators, deltaTime, real);
    stepAll(m_players, deltaTime, real);
}

}  // namespace hunt
