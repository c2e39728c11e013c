#pragma once
// masc: one member of the herd (masscareCont, on an object above it). Released, it picks one of
// its exit points at random and runs for it; after a grace of `tim` seconds it escapes once it is
// within 3 m of the point: the herd's count drops by one and the member is gone. A member that is
// killed is reported to the herd by its health (animalHealth) and this behaviour stops.

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class Animator;
class NavMeshAgent;

class masc : public Component {
public:
    /// The member's own agent and animation controller (found when released).
    Ref<NavMeshAgent> nav;
    Ref<Animator> anm;
    /// Exit points, set in the scene.
    std::vector<Ref<SceneObject>> points;
    /// Index of the chosen exit point.
    int x = 0;
    /// Seconds of grace before the member may escape, scaled time.
    float tim = 3.0f;

    void awake() override;
    void update() override;
};

}  // namespace hunt
