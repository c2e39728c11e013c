/*
 * Builds noise in layers: hash2 scrambles a lattice point and a seed, hashUnit maps that to [0,
 * 1], valueNoise blends the four corners of a cell, and fbm and ridged sum octaves of it. No state
 * is kept, so a result depends only on the arguments.
 */
#include "platform/procgen/Noise.h"

#include <cmath>

namespace hunt::gen {

uint32_t hash2(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x27d4eb2du ^ uint32_t(x) * 0x85ebca6bu ^ uint32_t(y) * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Keeping 24 bits lets the float hold the integer exactly, and dividing by 2^24 - 1 makes 1
// reachable.
float hashUnit(int x, int y, uint32_t seed) { return float(hash2(x, y, seed) >> 8) / float((1u << 24) - 1); }

float valueNoise(Vec2 p, uint32_t seed) {
    // floor, unlike a plain cast, keeps negative points continuous: -0.3 falls in cell -1 with
    // fraction 0.7.
    float fx = std::floor(p.x), fy = std::floor(p.y);
    int ix = int(fx), iy = int(fy);
    float tx = p.x - fx, ty = p.y - fy;
    // Quintic fade: no visible creases along the lattice lines.
    float ux = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    float uy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    float a = hashUnit(ix, iy, seed), b = hashUnit(ix + 1, iy, seed);
    float c = hashUnit(ix, iy + 1, seed), d = hashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * ux) * (1 - uy) + (c + (d - c) * ux) * uy;
}

float fbm(Vec2 p, uint32_t seed, int octaves) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(p, seed + uint32_t(o) * 1013u) * weight;
        total += weight;
        weight *= 0.5f;
        // A slight turn per octave hides the lattice's axis alignment.
        p = Vec2(p.x * 1.6f - p.y * 1.2f, p.x * 1.2f + p.y * 1.6f);
    }
    // Four octaves weigh 1.875 in total; zero octaves return 0 instead of dividing by zero.
    return total > 0 ? sum / total : 0.0f;
}

float ridged(Vec2 p, uint32_t seed, int octaves) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        float n = valueNoise(p, seed + uint32_t(o) * 7919u);
        sum += (1.0f - std::fabs(2.0f * n - 1.0f)) * weight;
        total += weight;
        weight *= 0.5f;
        p = Vec2(p.x * 1.6f - p.y * 1.2f, p.x * 1.2f + p.y * 1.6f);
    }
    return total > 0 ? sum / total : 0.0f;
}

float smoothstep(float edge0, float edge1, float x) {
    // Equal edges would divide by zero, so they become a hard step.
    if (edge0 == edge1) return x < edge0 ? 0.0f : 1.0f;
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

}  // namespace hunt::gen
