#pragma once
// Measures of a generated ground that the ground tests share.

#include "platform/content/Heightmap.h"

#include <numeric>

namespace hunt::testing {

/// How far the ground along the map's four edges rises, on average, above the whole map's mean.
inline double edgeRise(const Heightmap& map) {
    double mean = std::accumulate(map.heights.begin(), map.heights.end(), 0.0) / double(map.heights.size());
    double edge = 0;
    int n = 0;
    const int last = map.resolution - 1;
    for (int k = 0; k < map.resolution; ++k) {
        edge += map.at(k, 0) + map.at(k, last) + map.at(0, k) + map.at(last, k);
        n += 4;
    }
    return edge / n - mean;
}

}  // namespace hunt::testing
