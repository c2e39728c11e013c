// The ground generators: "hills" (rolling ground of any size) and the hunting grounds, each
// shaped by its layout: "forest" (ForestLayout: hills, a lake basin, flat clearings and edge
// ridges), "mountain" (MountainLayout), "marsh" (MarshLayout) and "valley" (ValleyLayout).

#include "platform/content/Heightmap.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/procgen/ForestLayout.h"
#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/MarshLayout.h"
#include "platform/procgen/MountainLayout.h"
#include "platform/procgen/Noise.h"
#include "platform/procgen/ValleyLayout.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

namespace {

constexpr int kMaxResolution = 1025;

std::shared_ptr<Heightmap> emptyGrid(const Json& spec, float defaultSize, int defaultResolution) {
    auto map = std::make_shared<Heightmap>();
    map->size = number(spec, "size", defaultSize);
    if (map->size <= 0.0f) {
        log::warn("ASSETS", spec.dump() + ": 'size' must be above 0; using " + std::to_string(defaultSize));
        map->size = defaultSize;
    }
    int resolution = integer(spec, "resolution", defaultResolution);
    if (resolution < 2 || resolution > kMaxResolution) {
        log::warn("ASSETS", spec.dump() + ": 'resolution' must be 2 to " + std::to_string(kMaxResolution));
        resolution = std::clamp(resolution, 2, kMaxResolution);
    }
    map->resolution = resolution;
    map->heights.assign(size_t(resolution) * size_t(resolution), 0.0f);
    return map;
}

template <class F>
void fill(Heightmap& map, F heightAt) {
    float s = map.spacing();
    for (int j = 0; j < map.resolution; ++j)
        for (int i = 0; i < map.resolution; ++i)
            map.heights[size_t(j * map.resolution + i)] = heightAt(Vec2(float(i) * s, float(j) * s));
}

std::shared_ptr<Asset> makeHills(const Json& spec) {
    auto map = emptyGrid(spec, 100.0f, 65);
    float height = number(spec, "height", 10.0f);
    uint32_t seed = seedOf(spec);
    // Hills about a third of the map across, whatever its size.
    float scale = map->size * 0.35f;
    fill(*map, [&](Vec2 p) { return height * fbm(p / scale, seed, 5); });
    return map;
}

std::shared_ptr<Asset> makeForest(const Json& spec) {
    auto map = emptyGrid(spec, 400.0f, 161);
    ForestLayout layout = forestLayout(spec);
    map->size = layout.size;
    uint32_t seed = layout.seed;
    float water = layout.waterLevel;
    fill(*map, [&](Vec2 p) {
        float broad = 15.0f * fbm(p / 150.0f, seed, 3);
        float detail = 5.0f * fbm(p / 48.0f, seed + 1u, 3) + 1.0f * fbm(p / 11.0f, seed + 2u, 2);
        float open = layout.clearingWeight(p);
        float h = water + 1.8f + layout.relief * (broad + detail * (1.0f - 0.85f * open));
        // Ridges close the map in: the ground climbs steeply over the last stretch to each edge.
        float edge = layout.edgeWeight(p);
        h += edge * layout.relief * (14.0f + 16.0f * ridged(p / 65.0f, seed + 3u, 3));
        // The lake basin: the shore line sits at the water level, the bed 3 m below at the middle,
        // and the banks climb back into the hills over about the lake's own radius.
        return carveBasin(h, layout.lakeDistance(p), water, 3.2f);
    });
    return map;
}

/// A grid filled from a layout's own height function, sized as the layout says.
template <class Layout>
std::shared_ptr<Asset> makeFromLayout(const Json& spec, const Layout& layout) {
    auto map = emptyGrid(spec, 400.0f, 161);
    map->size = layout.size;
    fill(*map, [&](Vec2 p) { return layout.heightAt(p); });
    return map;
}

[[maybe_unused]] const bool kRegistered =
    (AssetLibrary::allowWorkers("heightmap"),
     AssetLibrary::registerGenerator("heightmap", "hills", makeHills),
     AssetLibrary::registerGenerator("heightmap", "forest", makeForest),
     AssetLibrary::registerGenerator(
         "heightmap", "mountain",
         [](const Json& spec) { return makeFromLayout(spec, mountainLayout(spec)); }),
     AssetLibrary::registerGenerator(
         "heightmap", "marsh", [](const Json& spec) { return makeFromLayout(spec, marshLayout(spec)); }),
     AssetLibrary::registerGenerator(
         "heightmap", "valley", [](const Json& spec) { return makeFromLayout(spec, valleyLayout(spec)); }),
     true);

}  // namespace

}  // namespace hunt::gen
