// The eight rifle models: each its own shape, each with its aiming eye behind its scope.

#include "platform/content/Mesh.h"
#include "platform/core/Asset.h"
#include "platform/procgen/RifleModel.h"

#include <gtest/gtest.h>

namespace hunt {
namespace {

using Json = nlohmann::ordered_json;

std::shared_ptr<Mesh> rifle(int model) {
    return std::dynamic_pointer_cast<Mesh>(
        AssetLibrary::get("mesh", Json{{"mesh", "rifle"}, {"model", model}}));
}

// Starting b after a compares each pair once and no model with itself: 28 pairs for eight models.
TEST(RifleModels, AreEightDistinctRifles) {
    for (int a = 0; a < kRifleModelCount; ++a) {
        for (int b = a + 1; b < kRifleModelCount; ++b) {
            auto ma = rifle(a), mb = rifle(b);
            // A difference in triangle count or in either corner of the bounding box is enough;
            // colour alone would not count.
            bool distinct = ma->triangleCount() != mb->triangleCount() || ma->boundsMin != mb->boundsMin ||
                            ma->boundsMax != mb->boundsMax;
            EXPECT_TRUE(distinct) << "models " << a << " and " << b;
            EXPECT_NE(rifleModel(a).name, rifleModel(b).name);
        }
    }
}

// The barrel points along +Z, so behind means a smaller z. These points are kept apart from the
// mesh and must be changed along with it.
TEST(RifleModels, TheEyeSitsBehindTheScopeOnItsAxisAndTheMuzzleAtTheFront) {
    for (int m = 0; m < kRifleModelCount; ++m) {
        RifleModelInfo info = rifleModel(m);
        auto mesh = rifle(m);
        const MeshPart* scope = mesh->part("scope");
        ASSERT_TRUE(scope);
        // The eye needs more than 0.05 of clearance from the scope's rear end.
        EXPECT_LT(info.eye.z, info.scopeRear.z - 0.05f) << m;
        EXPECT_NEAR(info.eye.y, scope->pivot.y, 1e-4f) << m;
        EXPECT_NEAR(info.eye.x, 0.0f, 1e-4f) << m;
        EXPECT_GT(info.eye.z, mesh->boundsMin.z) << m << ": the eye is over the stock, not behind the butt";
        EXPECT_NEAR(info.muzzle.z, mesh->boundsMax.z, 1e-3f) << m;
        // The stated length may be rounded, hence a wider tolerance than the muzzle's.
        EXPECT_NEAR(info.length, mesh->boundsMax.z - mesh->boundsMin.z, 0.03f) << m;
        EXPECT_GT(info.ejectionPort.x, 0.0f) << m << ": cases leave on the right";
    }
}

}  // namespace
}  // namespace hunt
