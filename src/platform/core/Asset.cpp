#include "platform/core/Asset.h"

#include "platform/core/Log.h"
#include "platform/core/Parallel.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace hunt {

namespace {
struct Library {
    std::map<std::string, std::map<std::string, AssetLibrary::Factory>> generators;
    std::map<std::string, AssetLibrary::Factory> loaders;
    std::set<std::string> workerKinds;
    std::map<std::string, std::shared_ptr<Asset>> cache;
    // Assets being made now, on some thread: another asker waits for them rather than making them twice.
    std::set<std::string> making;
    std::mutex mutex;
    std::condition_variable made;
};
Library& library() {
    static Library lib;
    return lib;
}

/// The asset's description as the library keys it, an object naming the generator: `spec` itself, or one made
/// in `made` from a bare name.
const nlohmann::ordered_json& fullSpec(const std::string& kind, const nlohmann::ordered_json& spec,
                                       nlohmann::ordered_json& made) {
    if (!spec.is_string()) return spec;
    made = nlohmann::ordered_json{{kind, spec}};
    return made;
}

bool named(const std::string& kind, const nlohmann::ordered_json& spec) {
    return spec.is_object() && spec.contains(kind) && spec[kind].is_string();
}

std::string cacheKey(const std::string& kind, const nlohmann::ordered_json& spec) {
    return kind + ":" + spec.dump();
}

/// Whether `get` would find a generator or a loader; the caller holds the library's lock.
const AssetLibrary::Factory* findFactory(Library& lib, const std::string& kind, const std::string& name) {
    if (auto kindIt = lib.generators.find(kind); kindIt != lib.generators.end()) {
        if (auto it = kindIt->second.find(name); it != kindIt->second.end()) return &it->second;
    }
    if (auto it = lib.loaders.find(kind); it != lib.loaders.end()) return &it->second;
    return nullptr;
}
}  // namespace

void AssetLibrary::registerGenerator(const std::string& kind, const std::string& name, Factory factory) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.generators[kind][name] = std::move(factory);
}

void AssetLibrary::registerLoader(const std::string& kind, Factory factory) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.loaders[kind] = std::move(factory);
}

void AssetLibrary::allowWorkers(const std::string& kind) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.workerKinds.insert(kind);
}

std::shared_ptr<Asset> AssetLibrary::get(const std::string& kind, const nlohmann::ordered_json& specIn) {
    nlohmann::ordered_json made;
    const nlohmann::ordered_json& spec = fullSpec(kind, specIn, made);
    if (!named(kind, spec))
        throw std::runtime_error("expected a " + kind + " name or {\"" + kind + "\": NAME, ...}");
    Library& lib = library();
    const std::string key = cacheKey(kind, spec);
    std::unique_lock lock(lib.mutex);
    lib.made.wait(lock, [&] { return !lib.making.count(key); });
    if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
    const std::string name = spec[kind].get<std::string>();
    const Factory* found = findFactory(lib, kind, name);
    if (!found) throw std::runtime_error("unknown " + kind + " '" + name + "'");
    const Factory factory = *found;
    lib.making.insert(key);
    lock.unlock();
    struct Done {
        Library& lib;
        const std::string& key;
        std::unique_lock<std::mutex>& lock;
        ~Done() {
            if (!lock.owns_lock()) lock.lock();
            lib.making.erase(key);
            lib.made.notify_all();
        }
    } done{lib, key, lock};

    std::shared_ptr<Asset> asset;
    bool keep = true;
    if (log::QuietScope::active()) {
        // Made ahead of time: what it had to say is said when it is made again where it is asked for.
        log::QuietScope quiet;
        asset = factory(spec);
        keep = !quiet.wrote();
    } else {
        asset = factory(spec);
    }
    if (!asset) throw std::runtime_error("the " + kind + " '" + name + "' could not be made");
    asset->setOrigin(kind, spec);
    lock.lock();
    if (keep) lib.cache[key] = asset;
    return asset;
}

void AssetLibrary::makeAhead(
    const std::vector<std::pair<std::string, const nlohmann::ordered_json*>>& wanted) {
    Library& lib = library();
    std::vector<std::pair<std::string, nlohmann::ordered_json>> jobs;
    {
        std::set<std::string> seen;
        std::lock_guard lock(lib.mutex);
        for (const auto& [kind, specIn] : wanted) {
            if (!lib.workerKinds.count(kind)) continue;
            nlohmann::ordered_json made;
            const nlohmann::ordered_json& spec = fullSpec(kind, *specIn, made);
            if (!named(kind, spec)) continue;
            std::string key = cacheKey(kind, spec);
            if (lib.cache.count(key) || !seen.insert(std::move(key)).second) continue;
            jobs.emplace_back(kind, spec);
        }
    }
    // One asset alone is made where it is asked for, as fast.
    if (jobs.size() < 2) return;
    parallelFor(jobs.size(), 1, [&](size_t i) {
        log::QuietScope quiet;
        try {
            get(jobs[i].first, jobs[i].second);
        } catch (const std::exception&) {
            // Made again, and reported, where it is asked for.
        }
    });
}

void AssetLibrary::clearCache() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.cache.clear();
}

}  // namespace hunt
