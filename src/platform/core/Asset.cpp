/*
 * Finds or makes shared assets from JSON specs. Factories are registered first, by kind and name
 * or for a whole kind; `get` then normalises the spec, tries the cache, picks a factory and stores
 * what it made.
 */
#include "platform/core/Asset.h"

#include <map>
#include <stdexcept>

namespace hunt {

namespace {
struct Library {
    std::map<std::string, std::map<std::string, AssetLibrary::Factory>> generators;
    std::map<std::string, AssetLibrary::Factory> loaders;
    std::map<std::string, std::shared_ptr<Asset>> cache;
};
// Created on first use, so factories can be registered from static initialisers in any file,
// whatever their order.
Library& library() {
    static Library lib;
    return lib;
}
}  // namespace

void AssetLibrary::registerGenerator(const std::string& kind, const std::string& name, Factory factory) {
    library().generators[kind][name] = std::move(factory);
}

void AssetLibrary::registerLoader(const std::string& kind, Factory factory) {
    library().loaders[kind] = std::move(factory);
}

std::shared_ptr<Asset> AssetLibrary::get(const std::string& kind, const nlohmann::ordered_json& specIn) {
    // A bare name takes the object form, so "wolf" and {"mesh": "wolf"} share one cache entry.
    nlohmann::ordered_json spec = specIn.is_string() ? nlohmann::ordered_json{{kind, specIn}} : specIn;
    if (!spec.is_object() || !spec.contains(kind) || !spec[kind].is_string())
        throw std::runtime_error("expected a " + kind + " name or {\"" + kind + "\": NAME, ...}");
    Library& lib = library();
    // The spec keeps its key order, so the same parameters in another order make another key.
    std::string key = kind + ":" + spec.dump();
    if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;

    const std::string name = spec[kind].get<std::string>();
    Factory* factory = nullptr;
    if (auto kindIt = lib.generators.find(kind); kindIt != lib.generators.end()) {
        if (auto it = kindIt->second.find(name); it != kindIt->second.end()) factory = &it->second;
    }
    if (!factory) {
        if (auto it = lib.loaders.find(kind); it != lib.loaders.end()) factory = &it->second;
    }
    if (!factory) throw std::runtime_error("unknown " + kind + " '" + name + "'");
    std::shared_ptr<Asset> asset = (*factory)(spec);
    if (!asset) throw std::runtime_error("the " + kind + " '" + name + "' could not be made");
    // Cached only once made and labelled; a factory that throws or returns null leaves no entry.
    asset->setOrigin(kind, spec);
    lib.cache[key] = asset;
    return asset;
}

// Assets still held elsewhere live on, but the next `get` makes a new one.
void AssetLibrary::clearCache() { library().cache.clear(); }

}  // namespace hunt
