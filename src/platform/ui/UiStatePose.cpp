/*
 * Captures the authored scale and alpha in awake(), then in each lateUpdate() either writes a pose
 * computed from them or, once no listed state is current, puts them back.
 */
#include "platform/ui/UiStatePose.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace hunt {

HUNT_REGISTER_RECORD(UiStatePoseKey) {
    t.field("state", &UiStatePoseKey::state);
    t.field("scaleFrom", &UiStatePoseKey::scaleFrom);
    t.field("scaleTo", &UiStatePoseKey::scaleTo);
    t.field("alphaFrom", &UiStatePoseKey::alphaFrom);
    t.field("alphaTo", &UiStatePoseKey::alphaTo);
}

HUNT_REGISTER_COMPONENT(UiStatePose) { t.field("states", &UiStatePose::states); }

void UiStatePose::awake() {
    m_animator = object().getComponentInParent<Animator>();
    m_scale = transform().localScale();
    if (Graphic* g = getComponent<Graphic>()) m_alpha = g->color.a;
}

void UiStatePose::lateUpdate() {
    Graphic* graphic = getComponent<Graphic>();
    const UiStatePoseKey* key = nullptr;
    // There is no break, so the last matching entry wins. A missing or inactive animator leaves
    // the key null, which restores the authored look.
    if (Animator* a = m_animator.get(); a && a->isActiveAndEnabled())
        for (const UiStatePoseKey& k : states)
            if (a->isInState(k.state)) key = &k;
    if (!key) {
        // Back as authored, once, so that others may change the element meanwhile.
        if (m_posed) {
            transform().setLocalScale(m_scale);
            if (graphic) graphic->color.a = m_alpha;
            m_posed = false;
        }
        return;
    }
    const float t = m_animator->normalizedTimeInClip();
    // Scales the authored value, not the current one, so frames do not compound: authored 2,
    // running from 1 to 0.2, gives 1.2 at t = 0.5. Alpha, by contrast, is replaced outright.
    transform().setLocalScale(m_scale * lerp(key->scaleFrom, key->scaleTo, t));
    if (graphic && key->alphaFrom >= 0.0f) graphic->color.a = lerp(key->alphaFrom, key->alphaTo, t);
    m_posed = true;
}

}  // namespace hunt
