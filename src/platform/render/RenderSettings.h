#pragma once
// RenderSettings: a scene's ambient light, linear fog and sky, one per scene. Weather changes them
// while the hunt runs (rain turns the sky grey and thickens the fog), so each has a setter that
// content can call by name too. A scene without one draws with the defaults below.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace hunt {

class Material;
class Scene;

class RenderSettings : public Component {
public:
    bool fog = false;
    Color fogColor{0.62f, 0.70f, 0.76f, 1.0f};
    /// Linear fog: no fog nearer than the start, full fog from the end, metres.
    float fogStartDistance = 30.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.42f, 0.45f, 0.50f, 1.0f};
    /// A "sky" material ({"material": "sky", "preset": "clear"}); null: the clear sky.
    std::shared_ptr<Material> skybox;

    /// The scene's settings, or null.
    static RenderSettings* of(Scene& scene);
    /// Defaults for a scene that has none.
    static const RenderSettings& defaults();

    void setFog(bool on) { fog = on; }
    void setFogColor(const Color& c) { fogColor = c; }
    void setFogDistances(float start, float end);
    void setFogStartDistance(float start) { fogStartDistance = start; }
    void setFogEndDistance(float end) { fogEndDistance = end; }
    void setAmbientLight(const Color& c) { ambientLight = c; }
    void setSkybox(std::shared_ptr<Material> sky) { skybox = std::move(sky); }
    /// The sky of a preset by name: "clear" or "rainy". An unknown name logs and changes nothing.
    void setSkyPreset(std::string preset);

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
};

}  // namespace hunt
