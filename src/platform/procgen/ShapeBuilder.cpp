/*
 * Turns simple solids into flat-coloured triangles appended to one mesh. The solids work out their
 * corners in a frame around their direction, then pass each face with an outward vector to the
 * triangle and quad calls, which settle the winding; the disc takes a separate path that keeps a
 * colour per corner. Colour variation and shape jitter draw from one shared random sequence, so
 * adding, removing or reordering calls that draw from it changes what later ones look like.
 */
#include "platform/procgen/ShapeBuilder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <vector>

namespace hunt::gen {

// `dir` and `upHint` must not be zero, since both are normalized. For dir +Z and hint +Y this
// gives right = +X and up = +Y.
void frameAround(const Vec3& dir, const Vec3& upHint, Vec3& right, Vec3& up) {
    Vec3 d = glm::normalize(dir);
    // A hint within about 18 degrees of the direction, either way along it, would make the cross
    // product tiny and the frame unstable, so Z stands in, or X when the direction itself runs
    // near Z.
    Vec3 hint = std::fabs(glm::dot(d, glm::normalize(upHint))) > 0.95f
                    ? (std::fabs(d.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0))
                    : upHint;
    right = glm::normalize(glm::cross(hint, d));
    up = glm::normalize(glm::cross(d, right));
}

void ShapeBuilder::beginPart(const std::string& name, const Vec3& pivot) {
    assert(!m_inPart && "ShapeBuilder: end the current part before starting another");
    // A part is a range of the index list: it starts at the current end, and endPart fills in the
    // count. Parts therefore cannot nest, and their triangles must be appended in one run.
    m_mesh.parts.push_back({name, uint32_t(m_mesh.indices.size()), 0, pivot});
    m_inPart = true;
}

void ShapeBuilder::endPart() {
    assert(m_inPart && "ShapeBuilder: endPart without beginPart");
    MeshPart& p = m_mesh.parts.back();
    p.indexCount = uint32_t(m_mesh.indices.size()) - p.firstIndex;
    m_inPart = false;
}

Color ShapeBuilder::vary(const Color& color, float amount) {
    // Maps a draw from 0..1 to a factor around 1: with amount 0.06, a draw of 0.75 gives 1.03. One
    // factor for all three channels changes brightness and leaves alpha alone.
    float k = 1.0f + amount * (2.0f * m_random.value() - 1.0f);
    return Color(glm::clamp(Vec3(color) * k, Vec3(0.0f), Vec3(1.0f)), color.a);
}

void ShapeBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color,
                            const Vec3& facing) {
    Color col = m_colorJitter > 0 ? vary(color, m_colorJitter) : color;
    // Mesh::addTriangle takes cross(b - a, c - a) as the front; flip the order when that points away.
    if (glm::dot(glm::cross(b - a, c - a), facing) < 0)
        m_mesh.addTriangle(a, c, b, col);
    else
        m_mesh.addTriangle(a, b, c, col);
}

// Corners must go round the outline, as the face is split along a-c. The colour is varied once
// here and the jitter switched off for the two triangles, otherwise each half would get its own
// shade and the split would show.
void ShapeBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
                        const Vec3& facing) {
    Color col = m_colorJitter > 0 ? vary(color, m_colorJitter) : color;
    float saved = m_colorJitter;
    m_colorJitter = 0;
    triangle(a, b, c, col, facing);
    triangle(a, c, d, col, facing);
    m_colorJitter = saved;
}

// Appends three vertices of its own and overwrites their normals with the face's, so the normals
// passed in do not matter. Colour jitter is not applied.
void ShapeBuilder::shadedTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                                  const Vec3& facing) {
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    bool flip = glm::dot(n, facing) < 0;
    float len = glm::length(n);
    // A triangle with almost no area has no usable normal; it gets straight up instead of a
    // division by zero.
    n = len > 1e-12f ? (flip ? -n : n) / len : Vec3(0, 1, 0);
    auto base = uint32_t(m_mesh.vertices.size());
    // Swapping whole vertices keeps each colour and texture coordinate with its corner when the
    // winding is flipped.
    for (const MeshVertex* v : {&a, flip ? &c : &b, flip ? &b : &c}) {
        MeshVertex w = *v;
        w.normal = n;
        m_mesh.vertices.push_back(w);
    }
    m_mesh.indices.insert(m_mesh.indices.end(), {base, base + 1, base + 2});
}

void ShapeBuilder::segment(const Vec3& from, const Vec3& to, const Vec2& sizeFrom, const Vec2& sizeTo,
                           const Color& color, const Vec3& upHint) {
    Vec3 right, up;
    frameAround(to - from, upHint, right, up);
    auto corner = [&](const Vec3& base, const Vec2& size, float sx, float sy) {
        return base + right * (sx * size.x * 0.5f) + up * (sy * size.y * 0.5f);
    };
    // Corners 0 to 3 go round the `from` end and 4 to 7 round the other in the same order, so
    // corner k joins k + 4 along an edge. The face lists below rely on this.
    std::array<Vec3, 8> p = {corner(from, sizeFrom, -1, -1), corner(from, sizeFrom, 1, -1),
                             corner(from, sizeFrom, 1, 1),   corner(from, sizeFrom, -1, 1),
                             corner(to, sizeTo, -1, -1),     corner(to, sizeTo, 1, -1),
                             corner(to, sizeTo, 1, 1),       corner(to, sizeTo, -1, 1)};
    Vec3 centre(0.0f);
    for (const Vec3& v : p) centre += v * 0.125f;
    auto face = [&](int a, int b, int c, int d) {
        Vec3 mid = (p[a] + p[b] + p[c] + p[d]) * 0.25f;
        // The solid is convex, so the way from its centre to a face's middle points outwards,
        // whatever order the corners have.
        quad(p[a], p[b], p[c], p[d], color, mid - centre);
    };
    face(0, 1, 2, 3);  // the `from` end
    face(4, 5, 6, 7);  // the `to` end
    face(0, 1, 5, 4);
    face(1, 2, 6, 5);
    face(2, 3, 7, 6);
    face(3, 0, 4, 7);
}

void ShapeBuilder::box(const Vec3& centre, const Vec3& size, const Color& color) {
    Vec3 h = size * 0.5f;
    // Running along Z with the default up hint makes right +X and up +Y, so size.x is the width
    // and size.y the height. size.z must be above 0 or the segment has no direction.
    segment(centre - Vec3(0, 0, h.z), centre + Vec3(0, 0, h.z), Vec2(size.x, size.y), Vec2(size.x, size.y),
            color);
}

void ShapeBuilder::frustum(const Vec3& from, const Vec3& to, float r0, float r1, int sides,
                           const Color& color, bool caps, const Color* capColor, float twistDegrees) {
    Vec3 right, up;
    Vec3 axis = to - from;
    frameAround(axis, Vec3(0, 0, 1), right, up);
    Vec3 dir = glm::normalize(axis);
    std::vector<Vec3> ringA(static_cast<size_t>(sides)), ringB(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        float a = (float(i) / float(sides)) * 2.0f * kPi;
        // Only the `to` ring is turned, which twists the sides along the length.
        float b = a + twistDegrees * kDegToRad;
        ringA[size_t(i)] = from + (right * std::cos(a) + up * std::sin(a)) * r0;
        ringB[size_t(i)] = to + (right * std::cos(b) + up * std::sin(b)) * r1;
    }
    for (int i = 0; i < sides; ++i) {
        size_t j = size_t((i + 1) % sides), k = size_t(i);
        Vec3 mid = (ringA[k] + ringA[j] + ringB[k] + ringB[j]) * 0.25f;
        // Takes away the part along the axis, leaving the vector straight out from the axis to the
        // face's middle.
        Vec3 out = mid - (from + dir * glm::dot(mid - from, dir));
        // An end without radius has all its ring points in one place, so a single triangle to the
        // tip replaces a quad that would have one half without area.
        if (r1 <= 0.0f)
            triangle(ringA[k], ringA[j], to, color, out);
        else if (r0 <= 0.0f)
            triangle(from, ringB[j], ringB[k], color, out);
        else
            quad(ringA[k], ringA[j], ringB[j], ringB[k], color, out);
    }
    if (!caps) return;
    const Color& cap = capColor ? *capColor : color;
    // Each cap is a fan from ring corner 0, sides - 2 triangles: a six-sided end takes four.
    for (int i = 1; i + 1 < sides; ++i) {
        if (r0 > 0.0f) triangle(ringA[0], ringA[size_t(i)], ringA[size_t(i + 1)], cap, -dir);
        if (r1 > 0.0f) triangle(ringB[0], ringB[size_t(i)], ringB[size_t(i + 1)], cap, dir);
    }
}

namespace {
struct Ico {
    std::vector<Vec3> points;
    std::vector<std::array<uint32_t, 3>> faces;
};

// Starts from the 12 corners of an icosahedron, pushed onto the unit sphere. Each round splits a
// face into four, so points go from 12 to 42 to 162 and faces from 20 to 80 to 320.
Ico makeIco(int detail) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    Ico ico;
    ico.points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : ico.points) p = glm::normalize(p);
    ico.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                 {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int d = 0; d < detail; ++d) {
        // Both faces beside an edge must get the same midpoint, so it is looked up by its corner
        // pair, smaller index first. With separate copies, jitter would tear the surface open
        // along the edges.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t b) {
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            ico.points.push_back(glm::normalize(ico.points[a] + ico.points[b]));
            uint32_t index = uint32_t(ico.points.size() - 1);
            mids.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (auto [a, b, c] : ico.faces) {
            uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            next.push_back({a, ab, ca});
            next.push_back({b, bc, ab});
            next.push_back({c, ca, bc});
            next.push_back({ab, bc, ca});
        }
        ico.faces = std::move(next);
    }
    return ico;
}

const Ico& icoOf(int detail) {
    // Built once on the first call and then shared; callers scale and jitter copies of the points.
    static const std::array<Ico, 3> icos = {makeIco(0), makeIco(1), makeIco(2)};
    return icos[size_t(std::clamp(detail, 0, 2))];
}
}  // namespace

void ShapeBuilder::ellipsoid(const Vec3& centre, const Vec3& radii, int detail, const Color& color,
                             float jitter, const Quat& rotation, const Color* topColor,
                             const Color* bottomColor) {
    const Ico& ico = icoOf(detail);
    std::vector<Vec3> p(ico.points.size());
    for (size_t i = 0; i < p.size(); ++i) {
        float k = jitter > 0 ? 1.0f + jitter * (2.0f * m_random.value() - 1.0f) : 1.0f;
        // Scaled before it is turned, so `radii` run along the shape's own axes and not the
        // world's.
        p[i] = centre + rotation * (ico.points[i] * radii * k);
    }
    for (auto [a, b, c] : ico.faces) {
        Vec3 mid = (p[a] + p[b] + p[c]) / 3.0f;
        Vec3 out = mid - centre;
        const Color* col = &color;
        if (topColor || bottomColor) {
            // Taken from the corners after jitter and rotation, so the top colour lands on faces
            // within about 57 degrees of world up, and the bottom colour within about 63 of down,
            // however the shape is turned.
            Vec3 n = glm::normalize(glm::cross(p[b] - p[a], p[c] - p[a]));
            if (glm::dot(n, out) < 0) n = -n;
            if (topColor && n.y > 0.55f) col = topColor;
            if (bottomColor && n.y < -0.45f) col = bottomColor;
        }
        triangle(p[a], p[b], p[c], *col, out);
    }
}

void ShapeBuilder::fan(const Vec3& centre, const Vec3& normal, float radius, int sides, const Color& inner,
                       const Color& outer, float rimJitter, float aspect) {
    Vec3 right, up;
    frameAround(normal, std::fabs(normal.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0), right, up);
    std::vector<Vec3> rim(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        float a = (float(i) / float(sides)) * 2.0f * kPi;
        float r = radius * (rimJitter > 0 ? 1.0f + rimJitter * (2.0f * m_random.value() - 1.0f) : 1.0f);
        // `aspect` stretches the disc along the frame's up only. For a disc facing +Y that is the
        // Z axis, so radius 2 with aspect 0.5 reaches 2 m along X and 1 m along Z.
        rim[size_t(i)] = centre + right * (std::cos(a) * r) + up * (std::sin(a) * r * aspect);
    }
    MeshVertex mid{centre, normal, inner, {0.5f, 0.5f}};
    for (int i = 0; i < sides; ++i) {
        const Vec3& a = rim[size_t(i)];
        // The last wedge wraps round to rim point 0. Neighbouring wedges read the same stored
        // points, so a jittered rim has no gaps.
        const Vec3& b = rim[size_t((i + 1) % sides)];
        MeshVertex va{a, normal, outer, {0, 0}}, vb{b, normal, outer, {1, 0}};
        shadedTriangle(mid, va, vb, normal);
    }
}

}  // namespace hunt::gen
