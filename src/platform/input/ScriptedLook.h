#pragma once
// ScriptedLook: a character whose look a script may turn, as the player's own look input would (the
// headless runner's `aim`). The runner finds the first component of the running scene that is one.

#include "platform/core/Math.h"

namespace hunt {

class ScriptedLook {
public:
    virtual ~ScriptedLook() = default;
    /// Turns the look so that the view's centre lies on `point` (world space), within the look's
    /// own limits.
    virtual void lookTowards(const Vec3& point) = 0;
};

}  // namespace hunt
