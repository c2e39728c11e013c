/*
 * Exposes the bake options as content fields and gets the scene's mesh ready at start. A new bake
 * option needs its field here, and a copy in settings() if the baker itself reads it.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshWorld.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(NavMeshSurface) {
    t.field("agentRadius", &NavMeshSurface::agentRadius);
    t.field("agentHeight", &NavMeshSurface::agentHeight);
    t.field("agentClimb", &NavMeshSurface::agentClimb);
    t.field("agentSlope", &NavMeshSurface::agentSlope);
    t.field("cellSize", &NavMeshSurface::cellSize);
    t.field("cellHeight", &NavMeshSurface::cellHeight);
    t.field("tileSize", &NavMeshSurface::tileSize);
    t.field("waterLevel", &NavMeshSurface::waterLevel);
    t.field("includeLayers", &NavMeshSurface::includeLayers);
    t.field("excludeTags", &NavMeshSurface::excludeTags);
}

// Layers and tags are left out: they choose which triangles are collected, so they reach the
// bake's hash through the geometry.
NavBakeSettings NavMeshSurface::settings() const {
    NavBakeSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentSlope = agentSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    s.waterLevel = waterLevel;
    return s;
}

// Called for its effect; the result is not used.
void NavMeshSurface::start() { scene().system<NavMeshWorld>().mesh(); }

}  // namespace hunt
