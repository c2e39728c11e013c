/*
 * Places many copies of one mesh over a heightmap when its component wakes. The heightmap's spec
 * gives the ground plan, the rules and the plan give the places, and the places become instances
 * of the renderer on the same object, plus one collider object each if a collider is set. The
 * scatters of a scene share one occupancy record, held by a scene system, which the first of them
 * fills with the scene's keep-outs.
 */
#include "platform/procgen/ForestScatter.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/procgen/ScatterPlacement.h"
#include "platform/render/InstancedMeshRenderer.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(ScatterKeepOut) { t.field("radius", &ScatterKeepOut::radius); }

namespace gen {
HUNT_REGISTER_RECORD(ScatterRules) {
    t.field("count", &ScatterRules::count);
    t.field("seed", &ScatterRules::seed);
    t.field("minScale", &ScatterRules::minScale);
    t.field("maxScale", &ScatterRules::maxScale);
    t.field("woodland", &ScatterRules::woodland);
    t.field("inClearings", &ScatterRules::inClearings);
    t.field("waterMargin", &ScatterRules::waterMargin);
    t.field("maxSlope", &ScatterRules::maxSlope);
    t.field("spacing", &ScatterRules::spacing);
    t.field("edgeMargin", &ScatterRules::edgeMargin);
    t.field("sink", &ScatterRules::sink);
    t.field("shoreBand", &ScatterRules::shoreBand);
}
}  // namespace gen

HUNT_REGISTER_COMPONENT(ForestScatter) {
    t.field("heightmap", &ForestScatter::heightmap);
    t.field("rules", &ForestScatter::rules);
    t.field("collider", &ForestScatter::collider);
    t.state("placed", &ForestScatter::placed);
}

ScatterRoom::ScatterRoom(Scene&) : m_occupancy(std::make_unique<gen::ScatterOccupancy>()) {}
// Deleting the occupancy needs its full type, which is known here.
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
    // The record is shared, so the flag keeps later scatters from adding the same circles again.
    if (!room.m_keepOutsAdded) {
        // Every keep-out of the scene is in place by the time the first scatter wakes.
        room.m_keepOutsAdded = true;
        for (ScatterKeepOut* k : scene().findObjectsOfType<ScatterKeepOut>(true)) {
            // Circles are stored in the local X and Z of whichever scatter wakes first, so
            // scatters sharing a scene must share that frame too.
            Vec3 local = transform().inverseTransformPoint(k->transform().position());
            room.occupancy().add(Vec2(local.x, local.z), k->radius);
        }
    }

    std::unique_ptr<gen::GroundPlan> plan = gen::groundPlan(heightmap->spec());
    std::vector<gen::ScatterPlace> places =
        gen::scatterPlaces(*heightmap, plan.get(), rules, room.occupancy());

    std::vector<MeshInstance> instances;
    instances.reserve(places.size());
    for (const gen::ScatterPlace& p : places) instances.push_back({p.position, p.rotationY, p.scale});
    // The instances are set whether or not there is a collider, which is optional.
    renderer->setInstances(instances);
    m_placed = int(places.size());

    if (SceneObject* shape = collider.get()) {
        for (const gen::ScatterPlace& p : places) {
            // Placed before it joins the scene, so its collider wakes where it stands.
            std::unique_ptr<SceneObject> copy = shape->clone();
            copy->transform().setLocalPosition(p.position);
            copy->transform().setLocalRotation(angleAxis(p.rotationY, Vec3(0, 1, 0)));
            copy->transform().setLocalScale(Vec3(p.scale));
            // The copy becomes a child of this object, so the local position set above is in the
            // same space as the drawn instance.
            scene().adopt(std::move(copy), &object());
        }
    }
}

}  // namespace hunt
