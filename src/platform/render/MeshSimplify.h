#pragma once
// MeshSimplify: a coarser copy of a mesh for drawing it far away, by vertex clustering: the
// mesh's box is cut into cells, every vertex moves to the mean of its cell's vertices, and
// triangles that collapse are dropped. Faces keep their flat colour; normals are made anew. Cheap
// and robust for the low-poly props the renderer instances by the thousand (internal to
// platform/render).

#include <memory>

namespace hunt {
class Mesh;
}

namespace hunt::render {

/// The simplified mesh, with about `cellsAcross` cells along the mesh's longest side; null when
/// it would not save at least a third of the triangles.
std::shared_ptr<Mesh> simplifyMesh(const Mesh& mesh, int cellsAcross = 4);

}  // namespace hunt::render
