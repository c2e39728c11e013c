#pragma once
// Mesh: triangles made by a generator ({"mesh": "pine", "height": 12}), in the object's local
// space (metres, +Y up, +Z forward), with a colour per vertex for the flat low-poly look. Parts
// name ranges of triangles so a rig can pose them (an animal's legs, a rifle's bolt).

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hunt {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Color color{1.0f};
    Vec2 uv{0.0f};
};

/// A named range of the index list with its own pivot, posed by a rig.
struct MeshPart {
    std::string name;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Local point the part turns about.
    Vec3 pivot{0.0f};
};

class Mesh : public Asset {
public:
    static constexpr const char* kKind = "mesh";

    std::vector<MeshVertex> vertices;
    /// Three indices a triangle, counter-clockwise seen from the front in this left-handed space
    /// (i.e. clockwise in a right-handed view of the same numbers); see Mesh.cpp `addTriangle`.
    std::vector<uint32_t> indices;
    std::vector<MeshPart> parts;

    /// Local bounds, filled by `finish()`.
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

    /// Adds a triangle with one flat normal and one colour.
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
    /// Adds a quad a-b-c-d as two flat triangles.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);
    /// Appends another mesh, moved by `transform`.
    void append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
    /// Computes the bounds; call once the mesh is built.
    void finish();
    size_t triangleCount() const { return indexCount() / 3; }
    const MeshPart* part(const std::string& name) const;

    // Once the GPU holds a generated mesh, its triangles need not stay in memory: the renderer
    // releases them, keeping the counts, the parts and the bounds, and a later reader restores
    // them by running the generator again (it makes the same mesh from the same spec).

    /// How to make the triangles again; set by the generator that made them.
    void setRemake(std::function<void(Mesh&)> remake) { m_remake = std::move(remake); }
    /// Drops the triangles, unless they cannot be made again or a reader keeps them.
    void releaseGeometry();
    /// Makes released triangles again; true when they had been released.
    bool restoreGeometry();
    /// For readers that hold on to the triangles (a collider's tree points into them): restores
    /// them and never releases them again.
    void keepGeometry();
    bool geometryReleased() const { return m_released; }
    size_t vertexCount() const { return m_released ? m_vertexCount : vertices.size(); }
    size_t indexCount() const { return m_released ? m_indexCount : indices.size(); }

private:
    std::function<void(Mesh&)> m_remake;
    bool m_released = false;
    bool m_kept = false;
    size_t m_vertexCount = 0;
    size_t m_indexCount = 0;
};

}  // namespace hunt
