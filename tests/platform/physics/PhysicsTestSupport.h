#pragma once
// Test assets and a contact recorder for the physics tests. The heightmaps and meshes here are
// registered only in this test program ("test_flat", "test_hills", "test_square").
//
//   {"heightmap": "test_flat", "size": 100, "height": 2}      flat at `height`
//   {"heightmap": "test_hills", "size": 100, "height": 3}     2 + height * sin(x / 10) * cos(z / 10)
//   {"mesh": "test_square", "size": 4}                        a horizontal square at y = 0

#include "platform/core/Collision.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace hunt::testing {

/// Writes down every contact its object gets.
class CollisionProbe : public Component {
public:
    struct Seen {
        std::string otherTag;
        std::string otherName;
        Vec3 normal;
        float speed;
    };
    std::vector<Seen> contacts;
    void onCollisionEnter(const Collision& c) override {
        contacts.push_back({c.other->tag(), c.other->name(), c.normal, c.relativeSpeed});
    }
};

/// One object entry of a scene file, as JSON text, for tables of cases.
std::string sceneWith(const std::string& objects);

}  // namespace hunt::testing
