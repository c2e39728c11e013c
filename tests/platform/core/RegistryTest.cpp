// The type registry: one description per type serves loading, calls by name, copies and dumps.

#include "TestEngine.h"

#include "platform/content/ObjectBuilder.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <gtest/gtest.h>

namespace hunt {

// A plain struct, not a component. It stands for records nested in a component's list, which have
// to be read and written through their own description.
struct Mission {
    int level = 0;
    std::vector<std::string> animals;
};

// Its fields cover the kinds the registry has to handle: numbers, text, a vector, a list of
// records, references to an object and to a component, and bound calls. The members hits and
// lastText are not registered, so they are no part of the JSON; the tests read them to see which
// method ran.
class Target : public Component {
public:
    int health = 100;
    float speed = 1.5f;
    std::string label;
    Vec3 home{0.0f};
    std::vector<Mission> missions;
    Ref<SceneObject> partner;
    Ref<Target> rival;
    std::vector<BoundCall> onHit;

    int hits = 0;
    std::string lastText;
    void hit() { ++hits; }
    void damage(int amount) { health -= amount; }
    void say(std::string text) { lastText = std::move(text); }
    // Takes a component pointer, so a call by name has to turn its text argument into a Target
    // first.
    void follow(Target* other) { rival = other; }
};

HUNT_REGISTER_RECORD(Mission) {
    t.field("level", &Mission::level);
    t.field("animals", &Mission::animals);
}

HUNT_REGISTER_COMPONENT(Target) {
    t.field("health", &Target::health);
    t.field("speed", &Target::speed);
    t.field("label", &Target::label);
    t.field("home", &Target::home);
    t.field("missions", &Target::missions);
    t.field("partner", &Target::partner);
    t.field("rival", &Target::rival);
    t.field("onHit", &Target::onHit);
    t.method("hit", &Target::hit);
    t.method("damage", &Target::damage);
    t.method("say", &Target::say);
    t.method("follow", &Target::follow);
}

namespace testing {
namespace {

// A refers to B before B appears in the list, so references can only be resolved once B exists
// too. The rival field and the second call give just the object's name, "B", although a Target is
// wanted; the first call spells it out as "B:Target".
const char* kScene = R"({"objects": [
    {"name": "A", "components": [{"type": "Target", "health": 40, "label": "wolf", "home": [1, 2, 3],
        "missions": [{"level": 2, "animals": ["wolf", "boar"]}],
        "partner": "A/Eye", "rival": "B",
        "onHit": [{"target": "B:Target", "method": "damage", "arg": 5}, {"target": "B", "method": "hit"}]}],
     "children": [{"name": "Eye"}]},
    {"name": "B", "components": [{"type": "Target"}]}
]})";

TEST(Registry, ReadsFieldsOfEveryKindAndResolvesReferences) {
    TestEngine t;
    t.loadSceneJson(kScene);
    Target& a = t.get<Target>("A");
    EXPECT_EQ(a.health, 40);
    EXPECT_FLOAT_EQ(a.speed, 1.5f) << "fields not in the file keep their defaults";
    EXPECT_EQ(a.home, Vec3(1, 2, 3));
    ASSERT_EQ(a.missions.size(), 1u);
    EXPECT_EQ(a.missions[0].animals[1], "boar");
    EXPECT_EQ(a.partner.get(), &t.find("A/Eye"));
    EXPECT_EQ(a.rival.get(), &t.get<Target>("B"));
}

TEST(Registry, BoundCallsInvokeMethodsWithTheirArguments) {
    TestEngine t;
    t.loadSceneJson(kScene);
    Target& a = t.get<Target>("A");
    Target& b = t.get<Target>("B");
    // B starts at the default health of 100. The first call passes 5 to damage and leaves 95; the
    // second has no argument and raises hits to 1.
    for (auto& call : a.onHit) EXPECT_TRUE(call.invoke());
    EXPECT_EQ(b.health, 95);
    EXPECT_EQ(b.hits, 1);
}

TEST(Registry, MethodsByNameCheckTheirArgument) {
    TestEngine t;
    t.loadSceneJson(kScene);
    Target& b = t.get<Target>("B");
    // Calls by name need a context for arguments that name objects, here looked up in the running
    // scene.
    content::SceneContext ctx(t.scene(), t.engine().service<content::TemplateLibrary>());
    callMethod(b, "say", "hello", ctx);
    EXPECT_EQ(b.lastText, "hello");
    // The text "A" names an object, but the parameter is a Target*, so the call receives the
    // Target on that object.
    callMethod(b, "follow", "A", ctx);
    EXPECT_EQ(b.rival.get(), &t.get<Target>("A"));
    // Three separate refusals: text where a number is needed, no argument where one is needed, and
    // a method name that was never registered.
    EXPECT_THROW(callMethod(b, "damage", "much", ctx), FieldError);
    EXPECT_THROW(callMethod(b, "damage", nullptr, ctx), FieldError);
    EXPECT_THROW(callMethod(b, "fly", nullptr, ctx), FieldError);
    EXPECT_EQ(callOnObject(t.find("B"), "hit", CallArg{}), 1);
    EXPECT_EQ(b.hits, 1);
}

TEST(Registry, CopiesPointInsideReferencesAtTheCopyAndKeepOutsideOnes) {
    TestEngine t;
    t.loadSceneJson(kScene);
    // The copy is made from the live object after loading, so its references are already pointers
    // and have to be redirected, not looked up by path again.
    SceneObject& copy = t.scene().instantiate(t.find("A"));
    Target& c = *copy.getComponent<Target>();
    EXPECT_EQ(c.health, 40);
    EXPECT_EQ(c.partner.get(), copy.find("Eye")) << "an inside reference follows the copy";
    EXPECT_EQ(c.rival.get(), &t.get<Target>("B")) << "an outside reference stays";
    EXPECT_EQ(c.onHit[0].target.get(), &t.get<Target>("B"));
}

TEST(Registry, WritesFieldsBackAsTheyWouldBeRead) {
    TestEngine t;
    t.loadSceneJson(kScene);
    Target& a = t.get<Target>("A");
    // Uses the object's own runtime type. Target does not register "enabled", so finding it in the
    // dump shows that inherited fields are written too.
    Json dump = TypeRegistry::writeFields(*a.type(), &a);
    EXPECT_EQ(dump["health"], 40);
    EXPECT_EQ(dump["enabled"], true) << "the base's fields come along";
    // The pointer turns back into the same path that the scene text used.
    EXPECT_EQ(dump["partner"], "A/Eye");
    EXPECT_EQ(dump["missions"][0]["animals"][0], "wolf");
    EXPECT_EQ(dump["onHit"][0]["arg"], 5);
}

// One field for each number type whose limits are tested, plus a vector, whose elements are floats
// with the same limits as f.
struct Ranges {
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::uint8_t u8 = 0;
    std::int64_t i64 = 0;
    float f = 0;
    Vec2 v{0.0f};
};

HUNT_REGISTER_RECORD(Ranges) {
    t.field("i32", &Ranges::i32);
    t.field("u32", &Ranges::u32);
    t.field("u8", &Ranges::u8);
    t.field("i64", &Ranges::i64);
    t.field("f", &Ranges::f);
    t.field("v", &Ranges::v);
}

TEST(Registry, NumbersOutsideTheirFieldsRangeAreRefusedNotWrapped) {
    // readFields needs a context for references. Ranges has none, so both lookups can simply
    // return null.
    struct NoRefs : LoadContext {
        SceneObject* resolveObject(std::string_view) override { return nullptr; }
        SceneObject* resolveTemplate(std::string_view) override { return nullptr; }
    } none;
    const TypeInfo& type = *TypeRegistry::instance().of<Ranges>();
    struct Case {
        const char* json;
        bool accepted;
    };
    // The integer cases sit on a limit and one past it: 2147483647 fits i32, 2147483648 does not.
    // Others would look valid if cut down: 4294967296 is 2^32 and would wrap to 0 in i32 or u32,
    // as 256 would in u8. A fraction is refused, but 2.0 counts as whole. For floats, 3.4e38 is
    // just under the largest value, and 1e308 fits only a double.
    const Case cases[] = {
        {R"({"i32": 2147483647})", true},
        {R"({"i32": -2147483648})", true},
        {R"({"i32": 2147483648})", false},
        {R"({"i32": 99999999999})", false},
        {R"({"i32": 4294967296})", false},
        {R"({"i32": -2147483649})", false},
        {R"({"i32": 1e10})", false},
        {R"({"i32": 2.0})", true},
        {R"({"i32": 2.5})", false},
        {R"({"i32": 99999999999999999999})", false},
        {R"({"u32": 4294967295})", true},
        {R"({"u32": 4294967296})", false},
        {R"({"u32": -1})", false},
        {R"({"u8": 255})", true},
        {R"({"u8": 256})", false},
        {R"({"i64": 9223372036854775807})", true},
        {R"({"i64": 9223372036854775808})", false},
        {R"({"i64": 9.3e18})", false},
        {R"({"f": 3.4e38})", true},
        {R"({"f": 1e308})", false},
        {R"({"f": -1e39})", false},
        {R"({"v": [1, 1e300]})", false},
    };
    // The untouched baseline. Both sides are compared as written JSON, because Ranges has no
    // equality operator.
    const Ranges fresh;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new record for each case, so that a value accepted earlier cannot hide a partial
        // write.
        Ranges r;
        if (c.accepted) {
            EXPECT_NO_THROW(TypeRegistry::readFields(type, &r, Json::parse(c.json), none));
        } else {
            EXPECT_THROW(TypeRegistry::readFields(type, &r, Json::parse(c.json), none), FieldError);
            EXPECT_EQ(TypeRegistry::writeFields(type, &r), TypeRegistry::writeFields(type, &fresh))
                << "a refused value changes nothing";
        }
    }
}

}  // namespace
}  // namespace testing
}  // namespace hunt
