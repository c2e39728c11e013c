/*
 * Answers height and slope queries between grid samples; normal is built on sample, so it shares
 * its edge clamping.
 */
#include "platform/content/Heightmap.h"

#include <algorithm>
#include <cmath>

namespace hunt {

float Heightmap::sample(float x, float z) const {
    float s = spacing();
    float fx = std::clamp(x / s, 0.0f, float(resolution - 1));
    float fz = std::clamp(z / s, 0.0f, float(resolution - 1));
    // Stopping at resolution - 2 keeps i + 1 on the grid. With 129 samples the far edge has fx =
    // 128, giving i = 127 and tx = 1, exactly the last sample.
    int i = std::min(int(fx), resolution - 2);
    int j = std::min(int(fz), resolution - 2);
    float tx = fx - float(i);
    float tz = fz - float(j);
    float h00 = at(i, j), h10 = at(i + 1, j), h01 = at(i, j + 1), h11 = at(i + 1, j + 1);
    return (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz;
}

Vec3 Heightmap::normal(float x, float z) const {
    // Heights half a cell to either side are compared, so the run between them is 2d, one full
    // spacing.
    float d = spacing() * 0.5f;
    float hx = sample(x + d, z) - sample(x - d, z);
    float hz = sample(x, z + d) - sample(x, z - d);
    return glm::normalize(Vec3(-hx, 2.0f * d, -hz));
}

float Heightmap::minHeight() const {
    return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}
float Heightmap::maxHeight() const {
    return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

}  // namespace hunt
