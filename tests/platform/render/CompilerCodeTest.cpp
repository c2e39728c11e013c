// The software renderer's compiler code is let go once it has been idle: what is first drawn
// afterwards, needing programs of its own, still draws.

#include "RenderFixture.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/CompilerCode.h"

namespace hunt::testing {
namespace {

TEST_F(RenderTest, WhatIsFirstDrawnAfterTheCompilerWasLetGoStillDraws) {
    SceneObject& camObject = addCamera({0, 0, -6});
    Camera& cam = *camObject.getComponent<Camera>();
    cam.backgroundColor = Color(0, 0, 0, 1);
    addBox({-1.5f, 0, 0}, {2, 2, 2}, {{"material", "unlit"}, {"color", {1, 0, 0, 1}}}, "Red");
    // Long enough for the renderer to let the code go by itself.
    render(render::gl::CompilerCode::kIdleFrames + 2);
    if (render::gl::releaseCompilerCode() == 0) GTEST_SKIP() << "this GL driver does not compile with LLVM";

    addBox({1.5f, 0, 0}, {2, 2, 2},
           {{"material", "unlit"}, {"color", {0, 1, 0, 1}}, {"texture", {{"texture", "checker"}}}}, "Green");
    const Frame frame = render(2);
    auto colourAt = [&](const Vec3& world) {
        const Vec3 s = cam.worldToScreenPoint(world);
        return frame.at(s.x / float(kWidth), s.y / float(kHeight));
    };
    const Vec3 red = colourAt({-1.5f, 0, -1}), green = colourAt({1.5f, 0, -1});
    EXPECT_GT(red.r, 0.8f) << "the box drawn before";
    EXPECT_LT(red.g, 0.2f);
    EXPECT_GT(green.g, red.g + 0.2f) << "the box whose programs were built after";
    EXPECT_GT(green.g, green.r);
}

}  // namespace
}  // namespace hunt::testing
