#pragma once
// Noise: seeded value noise and fractal sums of it, written out so that the same seed gives the same
// ground, trees and animals on every machine and standard library.

#include "platform/core/Math.h"

#include <cstdint>

namespace hunt::gen {

/// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t hash2(int x, int y, uint32_t seed);
/// A value in [0, 1] fixed by a lattice point and a seed.
float hashUnit(int x, int y, uint32_t seed);

/// Smooth value noise in [0, 1], one lattice cell per unit.
float valueNoise(Vec2 p, uint32_t seed);

/// Sum of `octaves` layers of value noise, each twice the frequency and half the weight of the
/// one before; normalised to [0, 1].
float fbm(Vec2 p, uint32_t seed, int octaves = 4);

/// Noise with sharp crests (1 - |2n - 1|, summed like fbm), for ridges; in [0, 1].
float ridged(Vec2 p, uint32_t seed, int octaves = 4);

/// Hermite step from 0 at `edge0` to 1 at `edge1` (either order).
float smoothstep(float edge0, float edge1, float x);

}  // namespace hunt::gen
