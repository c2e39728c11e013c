#pragma once
// ShapeBuilder: the low-poly primitives every generator is made of (tapered boxes, prisms and
// cones, jittered ellipsoids, fans), added to a Mesh with one flat colour per face, grouped into
// named parts with pivots. Faces are wound so their normals point away from the primitive's
// centre, whatever order the corners come in, so generators never think about winding.

#include "platform/content/Mesh.h"
#include "platform/core/Random.h"

#include <string>

namespace hunt::gen {

class ShapeBuilder {
public:
    /// `seed` drives the colour variation and jitter.
    explicit ShapeBuilder(Mesh& mesh, uint32_t seed = 1) : m_mesh(mesh), m_random(seed) {}

    Mesh& mesh() { return m_mesh; }
    Random& random() { return m_random; }

    /// Triangles added until `endPart` belong to the part `name`, which turns about `pivot`.
    void beginPart(const std::string& name, const Vec3& pivot);
    void endPart();

    /// How much each face's colour may differ from the one asked for (0: none, 0.06: a little).
    void setColorJitter(float amount) { m_colorJitter = amount; }
    /// `color` with its brightness varied by up to `amount` (a fraction), from the builder's random.
    Color vary(const Color& color, float amount);

    /// One face whose normal points along `facing` (towards its viewer).
    void triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, const Vec3& facing);
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
              const Vec3& facing);
    /// A face with a colour per corner (soft blends: shadows, decals).
    void shadedTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const Vec3& facing);

    /// A box from `from` to `to` whose cross-section is `sizeFrom` (width, height) at one end and
    /// `sizeTo` at the other; the height axis is as close to `up` as the direction allows.
    void segment(const Vec3& from, const Vec3& to, const Vec2& sizeFrom, const Vec2& sizeTo,
                 const Color& color, const Vec3& up = Vec3(0, 1, 0));
    /// An axis-aligned box.
    void box(const Vec3& centre, const Vec3& size, const Color& color);
    /// A prism or truncated cone of `sides` faces from `from` (radius r0) to `to` (radius r1; 0 makes
    /// a cone). Caps close the ends that have a radius.
    void frustum(const Vec3& from, const Vec3& to, float r0, float r1, int sides, const Color& color,
                 bool caps = true, const Color* capColor = nullptr, float twistDegrees = 0.0f);
    /// An icosphere (detail 0: 20 faces, 1: 80, 2: 320) scaled to `radii`, turned by `rotation`,
    /// each corner pushed in or out by up to `jitter` (a fraction of the radius). Shared corners move
    /// together, so the surface stays closed. Faces facing up may take `topColor`, faces facing
    /// down `bottomColor` (a belly).
    void ellipsoid(const Vec3& centre, const Vec3& radii, int detail, const Color& color, float jitter = 0.0f,
                   const Quat& rotation = Quat(1, 0, 0, 0), const Color* topColor = nullptr,
                   const Color* bottomColor = nullptr);
    /// A flat disc of `sides` around `centre`, facing `normal`, colour `inner` at the centre fading
    /// to `outer` at the rim; `rimJitter` roughens the outline (a fraction of the radius).
    void fan(const Vec3& centre, const Vec3& normal, float radius, int sides, const Color& inner,
             const Color& outer, float rimJitter = 0.0f, float aspect = 1.0f);

private:
    Mesh& m_mesh;
    Random m_random;
    float m_colorJitter = 0.0f;
    bool m_inPart = false;
};

/// A frame around a direction: right and up perpendicular to `dir`, up as near `upHint` as it can be.
void frameAround(const Vec3& dir, const Vec3& upHint, Vec3& right, Vec3& up);

}  // namespace hunt::gen
