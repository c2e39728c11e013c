/*
 * Finds nearest points on segments and triangles, and writes boxes and prisms into triangle lists.
 * The nearest-point functions project the point and fall back to a corner or edge where the
 * projection lands outside. The append functions add vertices first, then indices shifted by the
 * count already in the list, so several shapes can share one list.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace hunt::geometry {

Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float lengthSq = glm::dot(ab, ab);
    // A segment of zero length has no direction to project on, and the division below would be by
    // zero.
    if (lengthSq <= 0.0f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Region by region, after Ericson's "Real-Time Collision Detection", 5.1.5.
Vec3 closestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc carries the sign of c's barycentric weight, so zero or less puts p on or beyond edge ab.
    // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 is 4, d3 is -12 and vc is -64,
    // giving a + ab * 4/16, or (1,0,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

void appendBox(TriangleList& out, const Vec3& center, const Vec3& half) {
    int base = int(out.vertices.size());
    // Bits 0, 1 and 2 of i pick the positive side in x, y and z: corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        out.vertices.push_back(
            center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& f : kFaces) {
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) out.indices.push_back(base + k);
    }
}

void appendPrism(TriangleList& out, const Vec3& center, float radius, float halfLength, int axis, int sides) {
    // Built along Y, then turned (not mirrored, which would flip the faces) so that Y becomes `axis`.
    auto place = [&](float x, float y, float z) {
        Vec3 v(x, y, z);
        if (axis == 0)
            v = Vec3(y, -x, z);
        else if (axis == 2)
            v = Vec3(x, -z, y);
        return center + v;
    };
    int base = int(out.vertices.size());
    for (int i = 0; i < sides; ++i) {
        float a = 2.0f * kPi * float(i) / float(sides);
        float x = radius * std::cos(a), z = radius * std::sin(a);
        out.vertices.push_back(place(x, -halfLength, z));
        out.vertices.push_back(place(x, halfLength, z));
    }
    int bottom = int(out.vertices.size());
    out.vertices.push_back(place(0, -halfLength, 0));
    out.vertices.push_back(place(0, halfLength, 0));
    for (int i = 0; i < sides; ++i) {
        // The last side wraps to the first: with 8 sides, i = 7 joins base + 14 and base + 15 to
        // base and base + 1.
        int j = (i + 1) % sides;
        int b0 = base + 2 * i, t0 = b0 + 1, b1 = base + 2 * j, t1 = b1 + 1;
        for (int k : {b0, t0, t1, b0, t1, b1, bottom, b0, b1, bottom + 1, t1, t0}) out.indices.push_back(k);
    }
}

}  // namespace hunt::geometry
