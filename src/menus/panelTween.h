#pragma once
// panelTween: poses a menu panel from the clip that the Animator or ClipPlayer on its object or
// the nearest ancestor plays, so the panels'
// open and close animations ("settingclose", "settingpopup", ...) show: for the clip named in a
// pose, the panel's scale runs from `from` to `to` over the clip, eased. A clip without a pose
// leaves the scale alone.

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace hunt {

class panelTween : public Component {
public:
    struct clipPose {
        std::string clip;
        float from = 1.0f;
        float to = 1.0f;
    };
    std::vector<clipPose> poses;

    void onEnable() override { applyPose(); }
    void lateUpdate() override { applyPose(); }

private:
    void applyPose();
};

}  // namespace hunt
