#pragma once
// AnimalMeshes: the six species as low-poly meshes ({"mesh": "wolf", "seed": 2}), each readable
// by silhouette and colour at 50 m, in metres, facing +Z, standing on y = 0 (the eagle: centred
// on its body, wings spread along X).
//
// Parts, each with its pivot at its joint:
//   ground animals   body, neck (not the rabbit), head, tail, leg_fl, leg_fr, leg_bl, leg_br
//   eagle            body, head, wing_l, wing_r, tail, legs
// A rig builds one child object per part, placed at the part's pivot under its parent part's
// object (animalJoints), each drawing {"mesh": SPECIES, "part": PART}.

#include <string>
#include <vector>

namespace hunt::gen {

/// "wolf", "boar", "fox", "stag", "rabbit", "eagle".
const std::vector<std::string>& animalSpecies();

struct AnimalJoint {
    std::string part;
    /// The part it hangs from; empty for the root part "body".
    std::string parent;
};

/// The parts of a species in build order, parents before children; empty for an unknown species.
std::vector<AnimalJoint> animalJoints(const std::string& species);

}  // namespace hunt::gen
