#pragma once
// GroundPlan: what a hunting ground's heightmap spec says about the ground beyond its heights:
// where the water stands, how wooded each spot is, where the open ground lies and what colour the
// ground is drawn in. The terrain mesh paints by it and the scatter places plants by it, so a
// ground's look and its plants agree with its shape.
//
// Each ground generator that has a plan registers it under its heightmap name beside the
// generator ("forest", "mountain", "marsh", "valley"); a plain heightmap ("hills") has none.
// Positions are in the heightmap's local space ([0, size] on X and Z).

#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hunt::gen {

/// A round patch of ground: a clearing, a meadow, a pool.
struct Clearing {
    Vec2 centre{0.0f};
    float radius = 0.0f;
};

class GroundPlan {
public:
    virtual ~GroundPlan() = default;
    /// Height of the ground's standing water in metres (lake, river, pools).
    virtual float waterHeight() const = 0;
    /// How wooded the ground is, 0 to 1; trees follow it, and so does the woods' floor colour.
    virtual float woodland(Vec2 p) const = 0;
    /// 1 on open ground kept free of trees and bushes (clearings, meadows, reed beds), 0 elsewhere.
    virtual float clearingWeight(Vec2 p) const = 0;
    /// The drawn ground's colour at `p`, `height` metres high, facing `normal`, with its water
    /// surface at `water` metres.
    virtual Color groundColour(Vec2 p, float height, const Vec3& normal, float water) const = 0;
    /// How far each facet's brightness may stray from the colour, as a share (the low-poly look);
    /// the same arguments as `groundColour`.
    virtual float facetShade(Vec2 /*p*/, float /*height*/, const Vec3& /*normal*/, float /*water*/) const {
        return kFacetShade;
    }
    static constexpr float kFacetShade = 0.06f;
};

using GroundPlanMaker = std::function<std::unique_ptr<GroundPlan>(const nlohmann::ordered_json& spec)>;

/// Registers the plan of the heightmap generator `name`; true, for a static initialiser.
bool registerGroundPlan(const std::string& name, GroundPlanMaker make);

/// The plan of a layout that answers for itself: its `waterLevel`, `woodland(p)`,
/// `clearingWeight(p)`, `groundColour(p, height, normal, water)` and, if it has one, `facetShade`.
template <class Layout>
class LayoutPlan final : public GroundPlan {
public:
    explicit LayoutPlan(Layout layout) : m_layout(std::move(layout)) {}
    float waterHeight() const override { return m_layout.waterLevel; }
    float woodland(Vec2 p) const override { return m_layout.woodland(p); }
    float clearingWeight(Vec2 p) const override { return m_layout.clearingWeight(p); }
    Color groundColour(Vec2 p, float height, const Vec3& normal, float water) const override {
        return m_layout.groundColour(p, height, normal, water);
    }
    float facetShade(Vec2 p, float height, const Vec3& normal, float water) const override {
        if constexpr (requires { m_layout.facetShade(p, height, normal, water); })
            return m_layout.facetShade(p, height, normal, water);
        else
            return GroundPlan::facetShade(p, height, normal, water);
    }

private:
    Layout m_layout;
};

/// Registers the plan of the layout `parse` reads from a heightmap spec.
template <class Layout>
bool registerLayoutPlan(const std::string& name, Layout (*parse)(const nlohmann::ordered_json&)) {
    return registerGroundPlan(name,
                              [parse](const nlohmann::ordered_json& spec) -> std::unique_ptr<GroundPlan> {
                                  return std::make_unique<LayoutPlan<Layout>>(parse(spec));
                              });
}

/// The plan of a heightmap spec ({"heightmap": "marsh", ...}), or null for a ground without one.
std::unique_ptr<GroundPlan> groundPlan(const nlohmann::ordered_json& heightmapSpec);

// Shapes the grounds share.

/// The circle given under `key` as [x, z, radius], or `fallback`; malformed, it is logged under
/// "ASSETS" and the fallback is used.
Clearing circle(const nlohmann::ordered_json& spec, const char* key, Clearing fallback);
/// The circles listed under `key` as [[x, z, radius], ...], or `defaults` when it lists none.
/// A malformed list or entry is bad data: logged under "ASSETS" and left out.
std::vector<Clearing> circles(const nlohmann::ordered_json& spec, const char* key,
                              std::vector<Clearing> defaults);
/// 1 at the centre of any of `patches`, falling to 0 just past its radius.
float circleWeight(const std::vector<Clearing>& patches, Vec2 p);
/// 1 at the map's edge, falling to 0 at `width` inside it, the corners rounded off.
float edgeBand(Vec2 p, float size, float width);
/// A water basin pressed into ground of height `h`: `d` is the distance from its middle over its
/// (roughened) radius, so the shore line (d = 1) sits at `water`, the bed `depth` below it at the
/// middle, and the banks climb back into the ground by d = 2.
float carveBasin(float h, float d, float water, float depth);

/// The shading every ground shares over its own colour `c`: bare earth on steep ground, rock on
/// steeper, sand just above the water and mud below it.
Color slopeAndShore(Color c, float height, const Vec3& normal, float water);

}  // namespace hunt::gen
