/*
 * Scales the panel from whatever clip is playing, asking an Animator first and a ClipPlayer only
 * when there is no Animator. Clip and progress are read afresh on each call, so no state is
 * carried between frames.
 */
#include "menus/panelTween.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

void panelTween::applyPose() {
    std::string clip;
    float t = 0.0f;
    if (auto* animator = getComponentInParent<Animator>()) {
        clip = animator->currentState();
        t = animator->normalizedTimeInClip();
        // A state that does not loop holds its end.
        if (animator->normalizedTime() >= 1.0f) t = 1.0f;
    } else if (auto* player = getComponentInParent<ClipPlayer>()) {
        clip = player->currentClip();
        t = player->normalizedTime() >= 1.0f ? 1.0f : player->normalizedTimeInClip();
    }
    // The first pose with the clip's name wins; later duplicates are ignored.
    for (const clipPose& p : poses) {
        if (p.clip != clip) continue;
        // Smoothstep, slow at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1
        // stay as they are.
        const float eased = t * t * (3.0f - 2.0f * t);
        const float s = lerp(p.from, p.to, eased);
        transform().setLocalScale(Vec3(s, s, 1.0f));
        return;
    }
}

using clipPose = panelTween::clipPose;

HUNT_REGISTER_RECORD(clipPose) {
    t.field("clip", &clipPose::clip);
    t.field("from", &clipPose::from);
    t.field("to", &clipPose::to);
}

HUNT_REGISTER_COMPONENT(panelTween) { t.field("poses", &panelTween::poses); }

}  // namespace hunt
