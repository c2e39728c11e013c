// The far-away copies of instanced meshes: fewer triangles, the same place and size, and no copy
// at all where simplifying would not pay.

#include "RenderFixture.h"

#include "platform/render/MeshSimplify.h"

namespace hunt::testing {
namespace {

/// A bumpy sheet of many small triangles, like a bush or a tree's crown.
std::shared_ptr<Mesh> sheet(int n) {
    auto m = std::make_shared<Mesh>();
    auto h = [](int i, int j) { return 0.3f * std::sin(float(i) * 0.9f) * std::cos(float(j) * 0.7f); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            Vec3 a(float(i), h(i, j), float(j)), b(float(i), h(i, j + 1), float(j + 1));
            Vec3 c(float(i + 1), h(i + 1, j + 1), float(j + 1)), d(float(i + 1), h(i + 1, j), float(j));
            m->addQuad(a, b, c, d, Color(0.2f, 0.5f, 0.2f, 1));
        }
    m->finish();
    return m;
}

TEST(MeshSimplify, FarCopyHasFewerTrianglesInTheSameBox) {
    auto detailed = sheet(16);
    auto simple = render::simplifyMesh(*detailed);
    ASSERT_TRUE(simple);
    EXPECT_LT(simple->triangleCount(), detailed->triangleCount() / 3);
    EXPECT_GT(simple->triangleCount(), 0u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(simple->boundsMin[k], detailed->boundsMin[k] - 1e-4f);
        EXPECT_LE(simple->boundsMax[k], detailed->boundsMax[k] + 1e-4f);
    }
    EXPECT_GT(simple->boundsMax.x - simple->boundsMin.x,
              0.7f * (detailed->boundsMax.x - detailed->boundsMin.x))
        << "about as wide";
    EXPECT_EQ(simple->vertices.front().color, Color(0.2f, 0.5f, 0.2f, 1)) << "faces keep their colour";
}

TEST(MeshSimplify, NothingToGainGivesNoCopy) {
    EXPECT_FALSE(render::simplifyMesh(*makeBox({1, 1, 1})));
    EXPECT_FALSE(render::simplifyMesh(Mesh()));
}

}  // namespace
}  // namespace hunt::testing
