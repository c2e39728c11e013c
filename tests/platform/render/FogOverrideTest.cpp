// A fog override holds the scene's fog and ambient light while it is shown, and gives back what it
// found when it is hidden.

#include "TestEngine.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

TEST(FogOverride, HoldsTheFogWhileShownAndGivesItBackWhenHidden) {
    TestEngine t;
    // The override comes first in the file: it still finds the scene's settings when it wakes.
    t.loadSceneJson(R"({"objects": [
        {"name": "Mist", "components": [{"type": "FogOverride", "fogColor": [0.5, 0.5, 0.5, 1],
          "fogStartDistance": 5, "fogEndDistance": 120, "ambientLight": [0.3, 0.3, 0.3, 1]}]},
        {"name": "RenderSettings", "components": [{"type": "RenderSettings", "fog": false,
          "fogColor": [0.7, 0.8, 0.9, 1], "fogStartDistance": 60, "fogEndDistance": 500}]}]})");
    auto& settings = t.get<RenderSettings>("RenderSettings");
    EXPECT_TRUE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 5.0f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 120.0f);
    EXPECT_EQ(settings.fogColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(settings.ambientLight, Color(0.3f, 0.3f, 0.3f, 1.0f));

    t.find("Mist").setActive(false);
    EXPECT_FALSE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 60.0f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 500.0f);
    EXPECT_EQ(settings.fogColor, Color(0.7f, 0.8f, 0.9f, 1.0f));

    t.find("Mist").setActive(true);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 120.0f) << "shown again, it holds again";
}

}  // namespace
}  // namespace hunt::testing
