// Materials from specs, and the per-renderer copy that keeps one instance's changes to itself.

#include "TestEngine.h"

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Goes through the asset library rather than Material::fromSpec, so equal specs come back as one
// shared object. The cast gives null if the asset is not a Material.
std::shared_ptr<Material> material(const nlohmann::ordered_json& spec) {
    return std::dynamic_pointer_cast<Material>(AssetLibrary::get("material", spec));
}

TEST(Material, SpecSetsColourEmissionQueueAndTexture) {
    auto m = material({{"material", "standard"},
                       {"color", {0.5, 0.25, 1}},
                       {"emission", {1, 0, 0}},
                       {"emissionEnabled", true},
                       {"queue", 2450},
                       {"texture", {{"texture", "checker"}}}});
    // A colour given with three numbers gets an alpha of 1, here and for the emission colour
    // below.
    EXPECT_EQ(m->color(), Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(m->getColor("_EmissionColor"), Color(1, 0, 0, 1));
    EXPECT_TRUE(m->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->renderQueue(), 2450);
    ASSERT_TRUE(m->getTexture());
    EXPECT_EQ(m->getTexture()->width(), 64);
    EXPECT_EQ(material({{"material", "transparent"}})->renderQueue(), 3000);
    EXPECT_TRUE(material({{"material", "transparent"}})->isTransparent());
    // Shared pointers are compared, so this asks for the very same object for two equal specs, not
    // just for equal contents.
    EXPECT_EQ(material({{"material", "standard"}}), material({{"material", "standard"}}))
        << "one spec, one asset";
}

TEST(Material, BadSpecsNameWhatIsWrong) {
    // One mistake per entry: an unknown key, a colour with two components, a queue that is text,
    // an unknown sky preset and an unknown blend mode.
    const nlohmann::ordered_json bad[] = {
        {{"material", "standard"}, {"colour", {1, 1, 1}}}, {{"material", "standard"}, {"color", {1, 1}}},
        {{"material", "standard"}, {"queue", "late"}},     {{"material", "sky"}, {"preset", "stormy"}},
        {{"material", "standard"}, {"blend", "multiply"}},
    };
    for (const auto& spec : bad) EXPECT_THROW(Material::fromSpec(spec), std::runtime_error) << spec.dump();
}

TEST(Material, SkyPresetsDiffer) {
    auto clear = material({{"material", "sky"}, {"preset", "clear"}});
    auto rainy = material({{"material", "sky"}, {"preset", "rainy"}});
    EXPECT_GT(clear->getFloat("_SunSize"), 0.0f);
    EXPECT_EQ(rainy->getFloat("_SunSize"), 0.0f) << "no sun behind the rain clouds";
    EXPECT_GT(rainy->getFloat("_CloudCover"), clear->getFloat("_CloudCover"));
}

TEST(MeshRenderer, OwnMaterialIsACopyMadeOnFirstAccess) {
    TestEngine t;
    Scene& scene = t.emptyScene();
    // The spec gives an emission colour but does not enable emission, so the keyword starts off
    // and the copy can switch it on alone.
    auto shared = material({{"material", "standard"}, {"emission", {1, 1, 0}}});
    auto& a = scene.createObject("A").addComponent<MeshRenderer>();
    auto& b = scene.createObject("B").addComponent<MeshRenderer>();
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);
    EXPECT_EQ(a.drawMaterial(), shared) << "until asked, a renderer draws with the shared material";

    // This call makes the copy, so the check that the renderer still draws with the shared
    // material has to come before it.
    std::shared_ptr<Material> own = a.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.material(), own) << "the copy is made once";
    EXPECT_EQ(own->getColor("_EmissionColor"), shared->getColor("_EmissionColor")) << "it starts as a copy";
    own->enableKeyword("_EMISSION");
    own->setColor(Color(1, 0, 0, 1));
    EXPECT_FALSE(shared->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(shared->color(), Color(1.0f));
    EXPECT_EQ(b.drawMaterial(), shared);
    EXPECT_EQ(a.drawMaterial(), own);
    EXPECT_NE(own->id(), shared->id()) << "the copy batches apart from the shared one";
}

TEST(ColorRamp, CurvesInterpolateBetweenStops) {
    ColorRamp ramp;
    ramp.red = {{1, 0}, {0, 1}};  // inverted, stops out of order
    ramp.green = {{0, 0}, {0.5f, 1}, {1, 1}};
    // Pixel x holds the ramp's value at x / 255. Green at pixel 64 is sampled at 0.251, half way
    // to the stop at 0.5, which gives about 0.5; pixel 200 lies between two stops of value 1.
    auto t = ramp.bake();
    EXPECT_NEAR(t->pixel(0, 0).r, 1.0f, 0.01f);
    EXPECT_NEAR(t->pixel(255, 0).r, 0.0f, 0.01f);
    EXPECT_NEAR(t->pixel(64, 0).g, 0.5f, 0.01f);
    EXPECT_NEAR(t->pixel(200, 0).g, 1.0f, 0.01f);
    EXPECT_NEAR(t->pixel(100, 0).b, 100.0f / 255.0f, 0.01f) << "blue left as identity";
}

}  // namespace
}  // namespace hunt::testing
