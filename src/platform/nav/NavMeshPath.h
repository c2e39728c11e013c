#pragma once
// NavMeshPath: a path over the navigation mesh as its corners, and whether it reaches its target.

#include "platform/core/Math.h"

#include <vector>

namespace hunt {

enum class NavMeshPathStatus {
    Complete,  ///< reaches the target
    Partial,   ///< ends at the reachable point nearest to the target
    Invalid,   ///< no path: the start or the target is off the mesh
};

/// "complete", "partial" or "invalid", as dumps show it.
inline const char* pathStatusName(NavMeshPathStatus status) {
    switch (status) {
        case NavMeshPathStatus::Complete:
            return "complete";
        case NavMeshPathStatus::Partial:
            return "partial";
        case NavMeshPathStatus::Invalid:
            break;
    }
    return "invalid";
}

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    /// From the start to the end, both included; the path runs straight between corners.
    std::vector<Vec3> corners;

    /// Length along the corners, metres.
    float length() const;
    void clear() {
        status = NavMeshPathStatus::Invalid;
        corners.clear();
    }
};

/// Where a point lies on the mesh (samplePosition).
struct NavMeshHit {
    Vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

}  // namespace hunt
