// The rifles as the game ships them: the hunter's template carries the eight catalogue rifles in
// order, each with its own model and settings, every part wired, and each one fires, hits, shows
// its effects and works its bolt with the shipped templates and clips.

#include "StoreServices.h"
#include "TestEngine.h"
#include "hunt/controlsconfig.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

#include "platform/anim/Animator.h"
#include "platform/content/Mesh.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/procgen/RifleModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <set>

namespace hunt::testing {
namespace {

const char* const kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"template": "hunt_player", "name": "Player"}
]})";

/// The parts a rifle's set-up found missing, from its one log line ("" when none).
std::string missingParts() {
    for (const LogEvent& e : EventLog::instance().entries()) {
        const std::string text = e.data.value("text", "");
        if (e.kind == "log" && text.find("/Gun: missing ") != std::string::npos) return text;
    }
    return "";
}

bool hasRoot(Scene& scene, const std::string& name) {
    for (auto& root : scene.roots())
        if (root->name() == name) return true;
    return false;
}

TEST(RifleContent, EachSavedRifleIsItsOwnModelWithItsOwnSettingsAndFires) {
    std::set<int> damages, magazines;
    std::vector<int> night;
    for (int k = 0; k < kRifleModelCount; ++k) {
        EventLog::instance().clear();
        TestEngine t(TestEngineOptions{12345, 1.0f / 60.0f, installStores});
        t.engine().service<SaveStore>().saveInt("curgun", k);
        t.engine().service<SaveStore>().saveInt("graphics", 3);
        t.loadSceneJson(kScene);
        // The hunt waits behind its briefing until the player closes it.
        t.get<controlsconfig>("Player/HUD").infoclose();
        t.stepSeconds(1.2);
        Gun& gun = *t.get<GunHanddle>("Player").CurrentGun;
        ASSERT_EQ(gun.object().name(), "Rifle" + std::to_string(k));
        EXPECT_EQ(missingParts(), "") << "every part of the rifle is wired";

        auto* skin = gun.object().find("Model")->getComponent<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->mesh->spec().value("model", -1), k);
        // Aiming puts the scope's eye point on the camera.
        EXPECT_TRUE(approximately(gun.aimpos, -rifleModel(k).eye)) << k;
        EXPECT_GT(gun.maxzoom, 0.0f);
        EXPECT_LT(gun.maxzoom, gun.minzoom);
        damages.insert(gun.damage);
        magazines.insert(gun.bullets);
        if (gun.night) night.push_back(k);

        // A shot at the ground a few metres ahead: its effect, the flash, a cartridge.
        t.find("Player/Main Camera").transform().lookAt(Vec3(0.5f, 0.0f, 6.0f));
        const int magazine = gun.bullets;
        gun.Shoot();
        ASSERT_TRUE(gun.shooteffs[0]) << "rifle " << k;
        EXPECT_EQ(gun.shooteffs[0]->name(), "impact_dirt");
        EXPECT_TRUE(hasRoot(t.scene(), "muzzle_flash"));
        EXPECT_EQ(gun.bullets, magazine - 1);
        // Emptying the magazine works the bolt: a case flies out and the rifle fires again.
        gun.bullets = 1;
        ASSERT_TRUE(t.stepUntil([&] { return gun.cooldowntime <= 0.0f; }, 600));
        gun.Shoot();
        ASSERT_TRUE(gun.anm->getBool("reload"));
        ASSERT_TRUE(t.stepUntil([&] { return !gun.anm->getBool("reload"); }, 600)) << "rifle " << k;
        EXPECT_TRUE(hasRoot(t.scene(), "rifle_shell"));
    }
    EXPECT_GE(damages.size(), 6u) << "the rifles differ";
    EXPECT_GE(magazines.size(), 3u);
    EXPECT_EQ(night, (std::vector<int>{5, 7}));
}

}  // namespace
}  // namespace hunt::testing
