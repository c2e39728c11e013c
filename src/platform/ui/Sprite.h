#pragma once
// Sprite: a 2D image for the UI and the immediate-mode Gui, named by its generator and parameters
// like {"sprite": "panel", "width": 64, "height": 64, "color": [1, 1, 1, 1]}. The UI only carries
// those parameters; the renderer makes the pixels from them. Every name is accepted; a generator registered
// for a name (returning a Sprite or a class derived from it) takes precedence over the plain one.

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <string>

namespace hunt {

class Sprite : public Asset {
public:
    static constexpr const char* kKind = "sprite";

    Sprite() = default;
    explicit Sprite(Vec2 pixelSize) : m_pixelSize(pixelSize) {}

    /// The generator name ("panel").
    std::string name() const;
    /// Width and height in pixels from the parameters ("width", "height"), or 0 where none are given.
    Vec2 pixelSize() const { return m_pixelSize; }
    void setPixelSize(Vec2 size) { m_pixelSize = size; }

    /// A sprite made straight from its parameters (tests, code that draws without content).
    static std::shared_ptr<Sprite> make(const nlohmann::ordered_json& parameters);

private:
    Vec2 m_pixelSize{0.0f};
};

}  // namespace hunt
