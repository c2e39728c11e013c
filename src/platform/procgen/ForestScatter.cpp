#include "platform/procgen/ForestScatter.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/procgen/ScatterPlacement.h"
#include "platform/render/InstancedMeshRenderer.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(ScatterKeepOut) { t.field("radius", &ScatterKeepOut::radius); }

HUNT_REGISTER_COMPONENT(ForestScatter) {
    t.field("heightmap", &ForestScatter::heightmap);
    t.field("count", &ForestScatter::count);
    t.field("seed", &ForestScatter::seed);
    t.field("minScale", &ForestScatter::minScale);
    t.field("maxScale", &ForestScatter::maxScale);
    t.field("woodland", &ForestScatter::woodland);
    t.field("inClearings", &ForestScatter::inClearings);
    t.field("waterMargin", &ForestScatter::waterMargin);
    t.field("maxSlope", &ForestScatter::maxSlope);
    t.field("spacing", &ForestScatter::spacing);
    t.field("edgeMargin", &ForestScatter::edgeMargin);
    t.field("sink", &ForestScatter::sink);
    t.field("shoreBand", &ForestScatter::shoreBand);
    t.field("collider", &ForestScatter::collider);
    t.state("placed", &ForestScatter::placed);
}

ScatterRoom::ScatterRoom(Scene&) : m_occupancy(std::make_unique<gen::ScatterOccupancy>()) {}
ScatterRoom::~ScatterRoom() = default;

void ForestScatter::awake() {
    auto* renderer = getComponent<InstancedMeshRenderer>();
    if (!renderer) {
        log::warn("SCENE", object().path() + ": ForestScatter needs an InstancedMeshRenderer on its object");
        return;
    }
    if (!heightmap) {
        log::warn("SCENE", object().path() + ": ForestScatter has no heightmap");
        return;
    }
    ScatterRoom& room = scene().system<ScatterRoom>();
    if (!room.m_keepOutsAdded) {
        // Every keep-out of the scene is in place by the time the first scatter wakes.
        room.m_keepOutsAdded = true;
        for (ScatterKeepOut* k : scene().findObjectsOfType<ScatterKeepOut>(true)) {
            Vec3 local = transform().inverseTransformPoint(k->transform().position());
            room.occupancy().add(Vec2(local.x, local.z), k->radius);
        }
    }

    std::unique_ptr<gen::GroundPlan> plan = gen::groundPlan(heightmap->spec());
    gen::ScatterRules rules{count,       uint32_t(seed), minScale, maxScale,   woodland, inClearings,
                            waterMargin, maxSlope,       spacing,  edgeMargin, sink,     shoreBand};
    std::vector<gen::ScatterPlace> places =
        gen::scatterPlaces(*heightmap, plan.get(), rules, room.occupancy());

    std::vector<MeshInstance> instances;
    instances.reserve(places.size());
    for (const gen::ScatterPlace& p : places) instances.push_back({p.position, p.rotationY, p.scale});
    renderer->setInstances(instances);
    m_placed = int(places.size());

    if (SceneObject* shape = collider.get()) {
        for (const gen::ScatterPlace& p : places) {
            // Placed before it joins the scene, so its collider wakes where it stands.
            std::unique_ptr<SceneObject> copy = shape->clone();
            copy->transform().setLocalPosition(p.position);
            copy->transform().setLocalRotation(angleAxis(p.rotationY, Vec3(0, 1, 0)));
            copy->transform().setLocalScale(Vec3(p.scale));
            scene().adopt(std::move(copy), &object());
        }
    }
}

}  // namespace hunt
