#pragma once
// Asset: meshes, textures, sounds and controllers are made by code from a generator name and
// parameters, never loaded from binary files. Content names them as JSON ({"mesh": "wolf"},
// {"clip": "gunshot", "pitch": 1.2}); the library makes each distinct spec once and shares it.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hunt {

class Asset {
public:
    virtual ~Asset() = default;
    /// "mesh", "clip", "texture", "sprite", "material", "controller", ...
    const std::string& kind() const { return m_kind; }
    /// The description (generator name and parameters) it was made from; written back in dumps.
    const nlohmann::ordered_json& spec() const { return m_spec; }
    void setOrigin(std::string kind, nlohmann::ordered_json spec) {
        m_kind = std::move(kind);
        m_spec = std::move(spec);
    }

private:
    std::string m_kind;
    nlohmann::ordered_json m_spec;
};

class AssetLibrary {
public:
    /// Makes an asset from its full spec (the generator name is spec[kind]).
    using Factory = std::function<std::shared_ptr<Asset>(const nlohmann::ordered_json& spec)>;

    /// A named generator of one kind ({"mesh": "wolf"}).
    static void registerGenerator(const std::string& kind, const std::string& name, Factory factory);
    /// Serves every name of a kind that has no generator of its own (controllers read from files).
    static void registerLoader(const std::string& kind, Factory factory);

    /// The asset for `spec`: an object with a `kind` key naming the generator, or just the name.
    /// Throws std::runtime_error naming what is unknown.
    static std::shared_ptr<Asset> get(const std::string& kind, const nlohmann::ordered_json& spec);
    /// Lets a kind's generators run on worker threads, several at once (`makeAhead`): each makes the
    /// same asset from the same spec on any thread, and shares nothing but the library.
    static void allowWorkers(const std::string& kind);
    /// Makes those of these assets that are not made yet, several at once on worker threads, for `get`
    /// to find made. Only kinds that allow workers; an asset whose making fails or logs a line is left
    /// for `get` to make, and report, where it is asked for.
    /// The specs are the caller's, and live through the call.
    static void makeAhead(const std::vector<std::pair<std::string, const nlohmann::ordered_json*>>& wanted);
    /// Forgets every made asset (generators stay).
    static void clearCache();
};

}  // namespace hunt
