/*
 * Builds materials from JSON specs and stores their properties in small lists searched by name.
 * The asset library reaches fromSpec through the generators registered here; it picks the shader
 * family, lays down that family's defaults and then lets the spec's keys overwrite them. Setters
 * raise the version, while the id tells one material object from another, so a cache needs both to
 * know whether its data still fits. Blending follows the render queue until setBlend is called.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace hunt {

namespace {

// Three numbers leave alpha at the starting 1, so [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
// Values are not clamped, so an emission may go above 1.
Color readColor(const nlohmann::ordered_json& v, const char* what) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw std::runtime_error(std::string("material: '") + what + "' must be [r, g, b] or [r, g, b, a]");
    Color c(1.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            throw std::runtime_error(std::string("material: '") + what + "' takes numbers");
        c[int(i)] = v[i].get<float>();
    }
    return c;
}

// Names not listed, "standard" and "unlit" among them, get 2000. Cutout's 2450 stays below the
// 2500 limit of isTransparent(), so it counts as opaque, while the 3000 families are sorted and
// blended.
int defaultQueue(const std::string& shader) {
    if (shader == "transparent" || shader == "water" || shader == "particle") return 3000;
    if (shader == "cutout") return 2450;
    if (shader == "sky") return 1000;
    return 2000;
}

// Sky looks by preset; the rainy one is darker and overcast, with no sun disc.
void applySkyPreset(Material& m, const std::string& preset) {
    if (preset == "rainy") {
        m.setColor("_SkyTop", Color(0.36f, 0.40f, 0.45f, 1));
        m.setColor("_SkyHorizon", Color(0.58f, 0.61f, 0.64f, 1));
        m.setColor("_Ground", Color(0.30f, 0.31f, 0.32f, 1));
        m.setColor("_CloudColor", Color(0.50f, 0.52f, 0.55f, 1));
        m.setFloat("_CloudCover", 0.85f);
        // Size 0 is what takes the sun disc away.
        m.setFloat("_SunSize", 0.0f);
    } else if (preset == "clear" || preset.empty()) {
        // Both presets set the same six properties, so the sky starts from a full set whichever is
        // chosen. An empty name counts as clear.
        m.setColor("_SkyTop", Color(0.22f, 0.45f, 0.82f, 1));
        m.setColor("_SkyHorizon", Color(0.70f, 0.82f, 0.93f, 1));
        m.setColor("_Ground", Color(0.38f, 0.36f, 0.32f, 1));
        m.setColor("_CloudColor", Color(1.0f, 1.0f, 1.0f, 1));
        m.setFloat("_CloudCover", 0.35f);
        m.setFloat("_SunSize", 0.035f);
    } else {
        throw std::runtime_error("material: unknown sky preset '" + preset + "' (clear or rainy)");
    }
}

std::shared_ptr<Asset> makeMaterial(const nlohmann::ordered_json& spec) { return Material::fromSpec(spec); }

// The constant exists to run the lambda during static initialisation. All the families share one
// generator because fromSpec reads the family name from the spec again.
const bool kRegistered = [] {
    for (const char* name : {"standard", "unlit", "transparent", "cutout", "water", "sky", "particle"})
        AssetLibrary::registerGenerator("material", name, makeMaterial);
    return true;
}();

}  // namespace

// The counter is atomic, so materials made on different threads still get different ids.
uint64_t Material::nextId() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

// m_shader is declared before m_queue and is therefore already filled here. The queue must be read
// from the member, since the parameter has been moved from.
Material::Material(std::string shader) : m_shader(std::move(shader)), m_queue(defaultQueue(m_shader)) {}

// A bare string such as "water" is short for an object naming only the family; a spec that names
// none gives "standard".
std::shared_ptr<Material> Material::fromSpec(const nlohmann::ordered_json& spec) {
    std::string shader = "standard";
    if (spec.is_string())
        shader = spec.get<std::string>();
    else if (spec.is_object() && spec.contains("material") && spec["material"].is_string())
        shader = spec["material"].get<std::string>();
    auto m = std::make_shared<Material>(shader);
    // The preset goes in before the keys are read, so {"material": "sky", "preset": "rainy",
    // "sunSize": 0.02} keeps the rainy colours but ends with a sun size of 0.02.
    if (shader == "sky")
        applySkyPreset(*m, spec.is_object() ? spec.value("preset", std::string("clear")) : "clear");
    if (shader == "water") {
        // A default tint that a "color" key in the spec replaces below.
        m->setColor("_Color", Color(0.10f, 0.28f, 0.34f, 0.75f));
    }
    if (!spec.is_object()) return m;

    for (auto& [key, v] : spec.items()) {
        if (key == "material" || key == "preset") continue;
        if (key == "color")
            m->setColor("_Color", readColor(v, "color"));
        else if (key == "emission")
            m->setColor("_EmissionColor", readColor(v, "emission"));
        else if (key == "emissionEnabled") {
            if (!v.is_boolean()) throw std::runtime_error("material: 'emissionEnabled' takes true or false");
            // A new material has no keywords, so false needs no action. An "emission" key alone
            // stores the colour without switching the keyword on.
            if (v.get<bool>()) m->enableKeyword("_EMISSION");
        } else if (key == "queue") {
            if (!v.is_number_integer()) throw std::runtime_error("material: 'queue' takes a whole number");
            m->setRenderQueue(v.get<int>());
        } else if (key == "texture") {
            // The cast gives null if the library returns an asset that is not a Texture, and that
            // null is stored.
            m->setTexture("_MainTex", std::dynamic_pointer_cast<Texture>(AssetLibrary::get("texture", v)));
        } else if (key == "doubleSided") {
            if (!v.is_boolean()) throw std::runtime_error("material: 'doubleSided' takes true or false");
            m->doubleSided = v.get<bool>();
        } else if (key == "cutoff") {
            if (!v.is_number()) throw std::runtime_error("material: 'cutoff' takes a number");
            m->setFloat("_Cutoff", v.get<float>());
        } else if (key == "blend") {
            // A value that is not a string becomes "" and so ends in the error below, which prints
            // what was given.
            std::string b = v.is_string() ? v.get<std::string>() : "";
            if (b == "alpha")
                m->setBlend(BlendMode::Alpha);
            else if (b == "additive")
                m->setBlend(BlendMode::Additive);
            else if (b == "opaque")
                m->setBlend(BlendMode::Opaque);
            else
                throw std::runtime_error("material: 'blend' is alpha, additive or opaque, got " + v.dump());
        } else if (shader == "sky" &&
                   (key == "top" || key == "horizon" || key == "ground" || key == "cloudColor")) {
            static const std::pair<const char*, const char*> names[] = {{"top", "_SkyTop"},
                                                                        {"horizon", "_SkyHorizon"},
                                                                        {"ground", "_Ground"},
                                                                        {"cloudColor", "_CloudColor"}};
            for (auto& [k, prop] : names)
                if (key == k) m->setColor(prop, readColor(v, k));
        } else if (shader == "sky" && (key == "cloudCover" || key == "sunSize")) {
            if (!v.is_number()) throw std::runtime_error("material: '" + key + "' takes a number");
            m->setFloat(key == "cloudCover" ? "_CloudCover" : "_SunSize", v.get<float>());
        } else if (key == "glossiness") {
            if (!v.is_number()) throw std::runtime_error("material: 'glossiness' takes a number");
            m->setFloat("_Glossiness", v.get<float>());
        } else {
            // Misspelt keys fail here instead of being ignored, and so do sky keys such as "top"
            // on any other family.
            throw std::runtime_error("material: unknown key '" + key + "'");
        }
    }
    return m;
}

std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy constructor copies the id too. Without a new one the copy and its source would
    // share a batching key although their properties can differ.
    copy->m_id = nextId();
    copy->m_version = 1;
    return copy;
}

// Only the family name changes. The queue was chosen in the constructor and stays, so a standard
// material switched to "water" remains at 2000 until setRenderQueue is called.
void Material::setShader(std::string shader) {
    m_shader = std::move(shader);
    touch();
}

void Material::setRenderQueue(int queue) {
    m_queue = queue;
    touch();
}

void Material::setBlend(BlendMode mode) {
    m_blend = mode;
    // Marks the mode as chosen, so that an explicit Opaque holds even at queue 3000.
    m_blendSet = true;
    touch();
}

BlendMode Material::blend() const {
    if (m_blendSet) return m_blend;
    // Matters when a particle material is moved below queue 2500: it still blends, where other
    // families would turn opaque.
    if (m_shader == "particle") return BlendMode::Alpha;
    return isTransparent() ? BlendMode::Alpha : BlendMode::Opaque;
}

void Material::setColor(std::string_view name, const Color& value) {
    // The version rises even if the same value is written again, so callers that set a property
    // every frame also invalidate caches every frame.
    touch();
    for (auto& p : m_colors)
        if (p.name == name) {
            p.value = value;
            return;
        }
    m_colors.push_back({std::string(name), value});
}

Color Material::getColor(std::string_view name) const {
    for (auto& p : m_colors)
        if (p.name == name) return p.value;
    if (name == "_Color") return Color(1.0f);
    return Color(0.0f, 0.0f, 0.0f, 1.0f);
}

// Tells a stored colour from a default, which getColor cannot: an unset "_EmissionColor" and one
// set to opaque black read alike.
bool Material::hasColor(std::string_view name) const {
    return std::any_of(m_colors.begin(), m_colors.end(), [&](const ColorProp& p) { return p.name == name; });
}

void Material::setFloat(std::string_view name, float value) {
    touch();
    for (auto& p : m_floats)
        if (p.name == name) {
            p.value = value;
            return;
        }
    m_floats.push_back({std::string(name), value});
}

// The fallback serves only names never set. A stored 0, like the rainy sky's "_SunSize", is
// returned as 0.
float Material::getFloat(std::string_view name, float fallback) const {
    for (auto& p : m_floats)
        if (p.name == name) return p.value;
    return fallback;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    touch();
    for (auto& p : m_textures)
        if (p.name == name) {
            p.value = std::move(texture);
            return;
        }
    m_textures.push_back({std::string(name), std::move(texture)});
}

// Null means either never set or set to null.
std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    for (auto& p : m_textures)
        if (p.name == name) return p.value;
    return nullptr;
}

void Material::enableKeyword(std::string_view keyword) {
    // Keeps each keyword in the list once, so a single disableKeyword removes it, and leaves the
    // version alone when nothing changes.
    if (isKeywordEnabled(keyword)) return;
    m_keywords.emplace_back(keyword);
    touch();
}

void Material::disableKeyword(std::string_view keyword) {
    auto it = std::find(m_keywords.begin(), m_keywords.end(), keyword);
    if (it == m_keywords.end()) return;
    m_keywords.erase(it);
    touch();
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

}  // namespace hunt
