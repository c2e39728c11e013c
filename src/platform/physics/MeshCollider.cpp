/*
 * Turns a mesh into a Bullet collision shape, answers nearest-point queries on it and exports its
 * triangles. Setting a mesh asks it to keep its geometry, and makeShape later wraps one unscaled
 * triangle tree, shared through a cache, in a shape carrying the collider's scale. The other two
 * queries skip the tree and scale the mesh's vertices directly.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Geometry.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <limits>
#include <unordered_map>

namespace hunt {

HUNT_REGISTER_COMPONENT(MeshCollider) {
    t.base<Collider>();
    t.property("mesh", &MeshCollider::mesh, &MeshCollider::setMesh);
}

namespace {
/// One triangle tree per mesh, shared by every collider of that mesh (a forest of one rock).
struct MeshTree {
    // Bullet reads the mesh's arrays in place, so the mesh must outlive the tree. Members are
    // destroyed in reverse order: tree, triangles, then mesh.
    std::shared_ptr<Mesh> mesh;
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

std::shared_ptr<MeshTree> treeFor(const std::shared_ptr<Mesh>& mesh) {
    // Weak pointers let a tree go with the last shape using it. A live tree holds its mesh, so its
    // key cannot pass to another mesh; an expired entry fails to lock and is overwritten.
    static std::unordered_map<const Mesh*, std::weak_ptr<MeshTree>> cache;
    if (auto it = cache.find(mesh.get()); it != cache.end()) {
        if (auto tree = it->second.lock()) return tree;
    }
    auto made = std::make_shared<MeshTree>();
    made->mesh = mesh;
    btIndexedMesh part;
    part.m_numTriangles = int(mesh->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = int(3 * sizeof(uint32_t));
    part.m_numVertices = int(mesh->vertices.size());
    // front() needs at least one vertex, which makeShape checks before calling. The stride leads
    // from one vertex's position to the next.
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(&mesh->vertices.front().position);
    part.m_vertexStride = int(sizeof(MeshVertex));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    made->triangles.addIndexedMesh(part, PHY_INTEGER);
    made->tree = std::make_unique<btBvhTriangleMeshShape>(&made->triangles, true);
    cache[mesh.get()] = made;
    return made;
}
}  // namespace

void MeshCollider::setMesh(const std::shared_ptr<Mesh>& mesh) {
    // The triangle tree points into the mesh's own lists.
    if (mesh) mesh->keepGeometry();
    m_mesh = mesh;
    shapeChanged();
}

Collider::Shape MeshCollider::makeShape(const Vec3& scale) const {
    if (!m_mesh || m_mesh->indices.size() < 3 || m_mesh->vertices.empty()) {
        log::warn("PHYSICS", object().path() + ": MeshCollider has no triangles; it collides with nothing");
        return {};
    }
    std::shared_ptr<MeshTree> tree = treeFor(m_mesh);
    auto scaled =
        std::make_unique<btScaledBvhTriangleMeshShape>(tree->tree.get(), physics_detail::toBt(scale));
    // The scaled shape only refers to the tree's shape, so the tree is returned beside it to stay
    // alive.
    return {std::move(scaled), tree};
}

Vec3 MeshCollider::closestPointInShape(const Vec3& point, const Vec3& scale) const {
    // Without a full triangle the query point itself comes back.
    if (!m_mesh || m_mesh->indices.size() < 3) return point;
    const auto& v = m_mesh->vertices;
    const auto& idx = m_mesh->indices;
    Vec3 best = point;
    float bestSq = std::numeric_limits<float>::max();
    // Meshes given to colliders are low-poly props; a plain pass over the triangles will do.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec3 p = geometry::closestOnTriangle(point, v[idx[t]].position * scale,
                                             v[idx[t + 1]].position * scale, v[idx[t + 2]].position * scale);
        float d = glm::dot(p - point, p - point);
        if (d < bestSq) {
            bestSq = d;
            best = p;
        }
    }
    return best;
}

void MeshCollider::appendShapeTriangles(TriangleList& out, const Vec3& scale) const {
    if (!m_mesh) return;
    int base = int(out.vertices.size());
    for (const MeshVertex& v : m_mesh->vertices) out.vertices.push_back(v.position * scale);
    // Mesh indices start at zero: with 8 vertices already in the list, index 2 becomes 10.
    for (uint32_t i : m_mesh->indices) out.indices.push_back(base + int(i));
}

}  // namespace hunt
