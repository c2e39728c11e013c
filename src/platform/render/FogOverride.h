#pragma once
// FogOverride: while it is on and its object shown, the scene's fog and ambient light are its own
// (mist in the rain, a snowstorm's murk); switched off or hidden, it gives back what it found. One
// at a time: a second one on top would give back the first one's fog.
//
//   {"type": "FogOverride", "fogColor": [0.6, 0.63, 0.66, 1], "fogStartDistance": 5,
//    "fogEndDistance": 140, "ambientLight": [0.4, 0.42, 0.45, 1]}

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hunt {

class RenderSettings;

class FogOverride : public Component {
public:
    Color fogColor{0.62f, 0.66f, 0.70f, 1.0f};
    /// Metres, as RenderSettings' linear fog.
    float fogStartDistance = 10.0f;
    float fogEndDistance = 150.0f;
    Color ambientLight{0.42f, 0.45f, 0.50f, 1.0f};

    void onEnable() override;
    void onDisable() override;

private:
    struct Saved {
        bool fog;
        Color fogColor;
        float start, end;
        Color ambient;
    };
    RenderSettings* settings() const;
    Saved m_saved{};
    bool m_applied = false;
};

}  // namespace hunt
