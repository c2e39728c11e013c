// The animal body templates: one part object per mesh part, at the part's joint, each drawing
// its part; a rig poser of the species and an animator whose every state is a motion it knows.

#include "TestEngine.h"

#include "platform/anim/Animator.h"
#include "platform/content/Mesh.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/procgen/AnimalMeshes.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rig/RigPoser.h"

#include <gtest/gtest.h>

#include <map>

namespace hunt {
namespace {

// Looked up with at(), which throws for an unknown key, so a mesh part with a new name fails the
// test until it gets a row here.
const std::map<std::string, std::string> kObjectOfPart = {
    {"body", "Body"},    {"neck", "Neck"},    {"head", "Head"},    {"tail", "Tail"},
    {"leg_fl", "LegFL"}, {"leg_fr", "LegFR"}, {"leg_bl", "LegBL"}, {"leg_br", "LegBR"},
    {"wing_l", "WingL"}, {"wing_r", "WingR"}, {"legs", "Legs"}};

// Searches depth first and returns the first match, so of two objects with the same name the one
// in the earlier branch wins. The root itself is not compared, and null means that nothing below
// it has the name.
SceneObject* findByName(SceneObject& root, const std::string& name) {
    for (auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (SceneObject* found = findByName(*child, name)) return found;
    }
    return nullptr;
}

TEST(AnimalBodies, EveryPartObjectSitsAtItsJointAndDrawsItsPart) {
    testing::TestEngine engine;
    auto& templates = engine.engine().service<content::TemplateLibrary>();
    for (const std::string& species : gen::animalSpecies()) {
        // Adds the species to every failure message in this pass of the loop. A failed ASSERT ends
        // the whole test, so the species after it are not looked at.
        SCOPED_TRACE(species);
        SceneObject* root = templates.get(species + "_body");
        ASSERT_TRUE(root);
        auto mesh = std::dynamic_pointer_cast<Mesh>(AssetLibrary::get("mesh", Json{{"mesh", species}}));
        for (const MeshPart& part : mesh->parts) {
            SceneObject* o = findByName(*root, kObjectOfPart.at(part.name));
            ASSERT_TRUE(o) << part.name;
            // The joint is taken into the root's space, however deep the part hangs in the
            // template, because the mesh gives its pivots in the space of the whole body.
            Vec3 inRoot = root->transform().inverseTransformPoint(o->transform().position());
            EXPECT_NEAR(glm::length(inRoot - part.pivot), 0.0f, 0.002f)
                << part.name << ": the template's joints no longer match the mesh; regenerate the template";
            auto* drawn = o->getComponent<MeshRenderer>();
            ASSERT_TRUE(drawn && drawn->mesh) << part.name;
            // Both keys must match: the right species with another part, or the whole animal
            // without a part, fails.
            EXPECT_EQ(drawn->mesh->spec(), (Json{{"mesh", species}, {"part", part.name}}));
        }
        EXPECT_TRUE(findByName(*root, "Head"));
        EXPECT_TRUE(root->getComponentInChildren<BlobShadow>(true));
        auto* poser = root->getComponent<RigPoser>();
        ASSERT_TRUE(poser);
        EXPECT_EQ(poser->species, species);
        auto* animator = root->getComponent<Animator>();
        ASSERT_TRUE(animator && animator->controller);
        // Rest counts as a failure here: a state whose clip gives no other motion for this species
        // is reported by its name.
        for (const AnimState& state : animator->controller->states())
            EXPECT_NE(rig::motionFor(state.clip, species), rig::Motion::Rest) << state.name;
    }
}

}  // namespace
}  // namespace hunt
