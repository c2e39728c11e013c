/*
 * Produces repeatable random numbers from four 64-bit words of state. setSeed spreads one seed
 * over them, next advances them, and every other draw is built on next, so adding, removing or
 * reordering a call changes all later results for that seed.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace hunt {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    // splitmix advances its argument, here the local copy of the seed, so each word gets a
    // different value.
    for (auto& s : m_state) s = splitmix(seed);
}

// xoshiro256**
uint64_t Random::next() {
    uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

// Whole-number arguments choose this overload: range(0, 1) gives 0 or 1, while float bounds give
// values in between.
int Random::range(int a, int b) {
    if (a > b) std::swap(a, b);
    // Widened to 64 bits because the full int range holds 2^32 values. For 1 to 6 the span is 6.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return float(next() >> 40) / float((1u << 24) - 1);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        // Points in the cube's corners are thrown away, which keeps the density even but makes the
        // number of draws per call vary.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // A point too near the centre is drawn again, as dividing by its tiny length would be
        // imprecise or impossible.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace hunt
