#pragma once
// RifleModel: the eight rifle models of the catalogue as meshes ({"mesh": "rifle", "model": 3})
// and the points the weapon code needs on each, in the rifle's local space (metres; +Z along the
// barrel, +Y up, the bore on the Z axis, the trigger near the origin).
//
// Parts: "stock" (stock, grip, fore-end, receiver, magazine), "barrel", "scope", "bolt"; the
// bolt's pivot is its axis, so a reload can turn its handle up and draw it back.

#include "platform/core/Math.h"

#include <string>

namespace hunt {

struct RifleModelInfo {
    std::string name;
    /// Where the shooter's eye sits when aiming: on the scope's axis, its eye relief behind the
    /// eyepiece. A rifle whose eye is at the aiming camera's origin has this at (0, 0, 0) in the
    /// camera's space, i.e. the rifle's local position while aiming is minus this point.
    Vec3 eye{0.0f};
    /// The barrel's end, where the muzzle flash starts.
    Vec3 muzzle{0.0f};
    /// The opening on the right of the receiver that cases fly out of.
    Vec3 ejectionPort{0.0f};
    /// The scope's eyepiece (rear end) on its axis.
    Vec3 scopeRear{0.0f};
    /// Butt plate to muzzle.
    float length = 0.0f;
};

inline constexpr int kRifleModelCount = 8;

/// The points of rifle model `model` (0 to 7; others are clamped, with an assertion in debug).
RifleModelInfo rifleModel(int model);

}  // namespace hunt
