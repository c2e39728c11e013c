/*
 * Registers the plain loader for the sprite kind during static initialisation, so that sprites
 * made from parameters go through the asset library. The plain sprite carries only its size.
 */
#include "platform/ui/Sprite.h"

namespace hunt {

namespace {

// A missing or non-numeric entry gives 0 rather than an exception.
float number(const nlohmann::ordered_json& parameters, const char* key) {
    auto it = parameters.find(key);
    return it != parameters.end() && it->is_number() ? it->get<float>() : 0.0f;
}

std::shared_ptr<Asset> makePlainSprite(const nlohmann::ordered_json& parameters) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setPixelSize(Vec2(number(parameters, "width"), number(parameters, "height")));
    return sprite;
}

// Any name serves; the renderer's generators for particular names come first.
[[maybe_unused]] const bool kRegistered =
    (AssetLibrary::registerLoader(Sprite::kKind, makePlainSprite), true);

}  // namespace

// Reads the name back from the asset's spec; empty when the spec holds no string under the kind's
// key.
std::string Sprite::name() const {
    const nlohmann::ordered_json& s = spec();
    return s.is_object() && s.contains(kKind) && s[kKind].is_string() ? s[kKind].get<std::string>()
                                                                      : std::string();
}

// Null when the asset the library returns is not a Sprite.
std::shared_ptr<Sprite> Sprite::make(const nlohmann::ordered_json& parameters) {
    return std::dynamic_pointer_cast<Sprite>(AssetLibrary::get(kKind, parameters));
}

}  // namespace hunt
