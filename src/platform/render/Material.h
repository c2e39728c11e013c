#pragma once
// Material: how a surface is drawn: a shader family, named colours, numbers and textures, shader
// keywords and a render queue. Made from a spec:
//
//   {"material": "standard", "color": [r, g, b, a], "texture": {"texture": "checker"},
//    "emission": [r, g, b], "emissionEnabled": false, "queue": 2000,
//    "doubleSided": false, "cutoff": 0.5, "blend": "alpha" | "additive" | "opaque"}
//
// Shader families: "standard" (sun and ambient light, fog), "unlit", "transparent" (standard,
// blended, queue 3000), "cutout" (standard with alpha test, queue 2450), "water", "sky" (gradient
// sky with sun disc and clouds; "preset": "clear" | "rainy" plus optional "top", "horizon",
// "ground", "cloudColor", "cloudCover", "sunSize"), "particle".
//
// Render queues: 2000 geometry, 2450 alpha test, 3000 transparent, 4000 overlay. Queues from 2500
// up are drawn after the opaque ones, back to front, blended.
//
// Materials from the asset library are shared by every renderer that names the same spec; a
// renderer's `material()` gives it its own copy (see MeshRenderer), so changing one instance
// (its emission, its colour) leaves the others alone.

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive };

class Material : public Asset {
public:
    static constexpr const char* kKind = "material";

    Material() = default;
    explicit Material(std::string shader);

    /// A material from a spec as above. Throws std::runtime_error for a bad spec.
    static std::shared_ptr<Material> fromSpec(const nlohmann::ordered_json& spec);
    /// A copy with its own properties and keywords (textures are shared), not in the asset cache.
    std::shared_ptr<Material> clone() const;

    const std::string& shader() const { return m_shader; }
    void setShader(std::string shader);

    int renderQueue() const { return m_queue; }
    void setRenderQueue(int queue);

    // Named properties ("_Color", "_EmissionColor", "_Cutoff", "_MainTex", ...). A colour or number
    // that was never set reads as its default: "_Color" white, "_EmissionColor" black, others 0.
    void setColor(std::string_view name, const Color& value);
    Color getColor(std::string_view name) const;
    bool hasColor(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name, float fallback = 0.0f) const;
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(std::string_view name = "_MainTex") const;

    /// The main colour ("_Color").
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }

    // Shader keywords; "_EMISSION" adds "_EmissionColor" to the lit colour.
    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return m_keywords; }

    /// Drawn without back-face culling (leaves, grass, cards).
    bool doubleSided = false;
    /// How the colour combines with what is behind. Opaque below queue 2500 unless set otherwise.
    BlendMode blend() const;
    void setBlend(BlendMode mode);
    /// True when the renderer must sort it back to front and blend it.
    bool isTransparent() const { return m_queue >= 2500; }

    /// Bumped by every change; lets the backend cache what it derives from the material.
    uint64_t version() const { return m_version; }
    /// Unique per material object, stable for its life (batching key).
    uint64_t id() const { return m_id; }

private:
    struct ColorProp {
        std::string name;
        Color value;
    };
    struct FloatProp {
        std::string name;
        float value;
    };
    struct TextureProp {
        std::string name;
        std::shared_ptr<Texture> value;
    };
    void touch() { ++m_version; }

    std::string m_shader = "standard";
    int m_queue = 2000;
    BlendMode m_blend = BlendMode::Opaque;
    bool m_blendSet = false;
    std::vector<ColorProp> m_colors;
    std::vector<FloatProp> m_floats;
    std::vector<TextureProp> m_textures;
    std::vector<std::string> m_keywords;
    uint64_t m_version = 1;
    uint64_t m_id = nextId();

    static uint64_t nextId();
};

}  // namespace hunt
