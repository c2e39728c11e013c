/*
 * Gathers triangles into vertex and index arrays, merges transformed copies of other meshes, and
 * can drop the arrays and make them again on demand. Bounds are worked out only in finish, so it
 * has to run after the last geometry is added and while the arrays are still held.
 */
#include "platform/content/Mesh.h"

#include "platform/core/Log.h"

namespace hunt {

void Mesh::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
    // Left-handed space: a front face winds clockwise seen from the front, which makes the
    // cross product (b - a) x (c - a) point towards the viewer.
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle with no area has no direction to normalise, so it gets an upward normal instead
    // of a division by zero.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    // Corners aren't shared between triangles, which keeps the shading flat.
    auto base = uint32_t(vertices.size());
    vertices.push_back({a, n, color, {0, 0}});
    vertices.push_back({b, n, color, {1, 0}});
    vertices.push_back({c, n, color, {0, 1}});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

// The other mesh must not be this one, as the loops grow these arrays while walking its own.
// Normals use the inverse transpose to stay perpendicular under uneven scaling, so the transform
// must be invertible.
void Mesh::append(const Mesh& other, const Mat4& transform) {
    auto base = uint32_t(vertices.size());
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const MeshVertex& v : other.vertices) {
        MeshVertex t = v;
        t.position = Vec3(transform * Vec4(v.position, 1.0f));
        t.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(t);
    }
    // Taken before the indices are added: with 30 already here, a part that began at 6 now begins
    // at 36.
    auto firstIndex = uint32_t(indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
    for (const MeshPart& p : other.parts) {
        MeshPart moved = p;
        moved.firstIndex += firstIndex;
        moved.pivot = Vec3(transform * Vec4(p.pivot, 1.0f));
        parts.push_back(moved);
    }
}

void Mesh::finish() {
    if (vertices.empty()) return;
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

void Mesh::releaseGeometry() {
    // Geometry is dropped only if it can be made again and nobody asked to keep it.
    if (m_released || m_kept || !m_remake) return;
    m_vertexCount = vertices.size();
    m_indexCount = indices.size();
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<MeshVertex>().swap(vertices);
    std::vector<uint32_t>().swap(indices);
    m_released = true;
}

bool Mesh::restoreGeometry() {
    if (!m_released) return false;
    // Remaking into a separate mesh leaves this one's parts and bounds untouched. A differing
    // count is logged, and the new geometry is used all the same.
    Mesh again;
    m_remake(again);
    if (again.vertices.size() != m_vertexCount || again.indices.size() != m_indexCount)
        log::error("ASSETS", spec().dump() + ": the mesh made again differs from the first (" +
                                 std::to_string(again.indices.size() / 3) + " triangles, not " +
                                 std::to_string(m_indexCount / 3) + ")");
    vertices = std::move(again.vertices);
    indices = std::move(again.indices);
    m_released = false;
    return true;
}

void Mesh::keepGeometry() {
    // Restoring comes first so that a mesh already released is kept with its arrays filled.
    restoreGeometry();
    m_kept = true;
}

// The pointer leads into parts, so a later append may invalidate it.
const MeshPart* Mesh::part(const std::string& name) const {
    for (const MeshPart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace hunt
