// The receivers of flying bullets: Hit_Body remembers what was hit, Bulletdestroy removes bullets
// that run into it.

#include "TestEngine.h"
#include "weapons/Hit_Body.h"
#include "weapons/Projectile.h"

#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// The receiver sits on Target while the collider sits on its child Chest, so a hit must find its
// way from the struck part up to the parent. The wall is 10 m high around y 0, which puts its top
// at y 5.
const char* kRange = R"({"objects": [
  {"name": "Target", "components": [{"type": "Hit_Body"}], "children": [
    {"name": "Chest", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]},
  {"name": "Other", "components": [{"type": "Hit_Body"}]},
  {"name": "Wall", "position": [30, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 10, 10]},
                                                          {"type": "Bulletdestroy"}]}
]})";

TEST(Hit_Body, ABulletThatStrikesAReceiverMarksItAndNamesThePartForAll) {
    TestEngine t;
    t.loadSceneJson(kRange);
    auto& target = t.get<Hit_Body>("Target");
    auto& other = t.get<Hit_Body>("Other");
    EXPECT_EQ(target.rootObject.get(), &target.object()) << "the receiver's own object by default";
    SceneObject& bullet = t.scene().createObject("Bullet");
    bullet.setTag("Bullet");
    // The bullet starts level with the chest's centre and 9.5 m short of its front face. At 120
    // m/s it covers that in about 0.08 s.
    bullet.transform().setPosition(Vec3(0, 1, 0));
    bullet.addComponent<Projectile>().speed = 120.0f;
    t.step(10);
    EXPECT_TRUE(target.bodyshoot);
    EXPECT_EQ(target.bodyname, "Chest");
    EXPECT_EQ(target.hits, 1);
    EXPECT_FALSE(other.bodyshoot);
    EXPECT_TRUE(Hit_Body::hitbody);
    EXPECT_EQ(Hit_Body::name, "Chest");
    EXPECT_EQ(t.scene().find("Bullet"), nullptr) << "the bullet goes at the hit";

    // Any receiver that starts clears the shared values.
    t.scene().createObject("Late").addComponent<Hit_Body>();
    // The late receiver's start needs a frame to run. The static name and hitbody are then reset,
    // while target.bodyshoot belongs to its own receiver and keeps its value.
    t.step();
    EXPECT_EQ(Hit_Body::name, "");
    EXPECT_FALSE(Hit_Body::hitbody);
    EXPECT_TRUE(target.bodyshoot);
}

TEST(Bulletdestroy, RemovesBulletsThatRunIntoItAndNothingElse) {
    TestEngine t;
    t.loadSceneJson(kRange);
    // The two bodies differ in name and tag alone, so the tag must be what decides which one is
    // removed.
    for (const char* tag : {"Bullet", "Untagged"}) {
        SceneObject& body = t.scene().createObject(std::string("Falling") + tag);
        body.setTag(tag);
        body.transform().setPosition(Vec3(30, 6, 0));
        body.addComponent<SphereCollider>().setRadius(0.2f);
        body.addComponent<Rigidbody>();
    }
    t.step(90);
    EXPECT_EQ(t.scene().find("FallingBullet"), nullptr);
    // This has to be an ASSERT because the next line dereferences the found object. A sphere of
    // radius 0.2 resting on the wall top at y 5 has its centre near 5.2, well above the 4.0 limit.
    ASSERT_NE(t.scene().find("FallingUntagged"), nullptr);
    EXPECT_GT(t.scene().find("FallingUntagged")->transform().position().y, 4.0f) << "it lies on the wall";
}

}  // namespace
}  // namespace hunt::testing
