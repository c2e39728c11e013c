/*
 * Sums the straight distances between neighbouring corners; fewer than two give 0.
 */
#include "platform/nav/NavMeshPath.h"

namespace hunt {

float NavMeshPath::length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

}  // namespace hunt
