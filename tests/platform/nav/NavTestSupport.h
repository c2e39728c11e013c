#pragma once
// The navigation tests' ground: a 60 m square of gentle hills ({"heightmap": "nav_hills"},
// registered only in this test program), split by a wall, with a plateau no agent can climb.
//
//   Terrain   [0, 60] x [0, 60], heights 1.5 sin(x / 9) cos(z / 11)
//   Wall      x 29..31, z 18..42, 4 m above the ground: blocks the way from (20, 30) to (40, 30)
//   Plateau   x 47..53, z 47..53, 3 m up: walkable on top, out of reach

#include <string>

namespace hunt::testing {

/// The scene described above with `agents` (object entries, a leading comma included) added.
/// `surfaceFields` go into the NavMeshSurface (a leading comma included).
std::string navScene(const std::string& agents = "", const std::string& wallPosition = "[30, 0, 30]",
                     const std::string& surfaceFields = "");
/// The ground's height at (x, z).
float navGround(float x, float z);

}  // namespace hunt::testing
