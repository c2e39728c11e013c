#pragma once
// Light: the sun (a directional light shining along its object's forward) and optional point
// lights. The first switched-on directional light of the scene is the sun; RenderSettings holds
// the ambient light, the fog and the sky.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hunt {

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
public:
    /// 0 directional, 1 point.
    int type = 0;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    /// Metres a point light reaches.
    float range = 10.0f;
    /// The sun casts shadows when the quality level draws shadow maps.
    bool shadows = true;

    LightType lightType() const { return LightType(type); }
    /// The way the light travels (world), for a directional light.
    Vec3 direction() const;

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
};

}  // namespace hunt
