#pragma once
// Random: the scene's seeded random source. Every draw in the game comes from here, so a run with
// the same seed repeats itself. The generator is written out (not std's distributions) so that the
// same seed gives the same draws on every standard library.

#include "platform/core/Math.h"

#include <cstdint>

namespace hunt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    /// A whole number from `a` to `b`, both included (the bounds may come in either order).
    int range(int a, int b);
    /// A real number from `a` to `b`; either bound may come out.
    float range(float a, float b);
    /// A real number in [0, 1].
    float value();
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    Vec3 onUnitSphere();

    uint64_t next();

private:
    uint64_t m_state[4] = {};
};

}  // namespace hunt
