#pragma once
// Hit_Body: the body's receiver of flying bullets. It remembers that it was hit and the name of
// the part that was, here and for every receiver at once, plays the hit sound and hands the hit on
// to the base. Every receiver clears the shared values when it starts. Nothing in the game reads
// them; they are there for whoever asks which body was hit last.

#include "weapons/BulletHitReceiver.h"

#include <string>

namespace hunt {

class Hit_Body : public BulletHitReceiver {
public:
    /// Shared by every receiver: cleared at start; nothing sets it.
    static bool bodytext;
    /// Shared: the name of the object whose collider a bullet hit last, over all receivers.
    static std::string name;
    /// Shared: some receiver has been hit.
    static bool hitbody;

    /// This receiver has been hit.
    bool bodyshoot = false;
    /// The name of the object whose collider this receiver saw hit last.
    std::string bodyname;

    void start() override;
    // The shared values, for dumps.
    std::string sharedName() const { return name; }
    bool sharedHit() const { return hitbody; }
    bool sharedText() const { return bodytext; }

    void OnHit(const RaycastHit& hit, SceneObject& bullet) override;
};

}  // namespace hunt
