#pragma once
// BlobShadow: a soft dark oval on the ground under an animal, the cheap shadow of the low quality
// levels. It lies flat at its own object's place (templates put that object at the animal's feet)
// and turns with the object about Y; all blob shadows of a frame are drawn in one call.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hunt {

class BlobShadow : public Component {
public:
    /// Metres across X (side to side) and Z (front to back).
    Vec2 size{1.0f, 1.6f};
    /// Darkness at the centre, 0 to 1.
    float opacity = 0.55f;
    /// Lift above the object's place against z-fighting with the ground, metres.
    float offset = 0.03f;

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
};

}  // namespace hunt
