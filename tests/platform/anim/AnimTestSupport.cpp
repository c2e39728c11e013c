/*
 * Registers the probe and the test sound so that scenes and clip events can find them by name, and
 * builds the animated object whose calls and log lines the tests then read.
 */
#include "AnimTestSupport.h"

#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace hunt::testing {

HUNT_REGISTER_COMPONENT(EventProbe) {
    t.method("bite", &EventProbe::bite);
    t.method("hit", &EventProbe::hit);
    t.method("playsound", &EventProbe::playsound);
}

namespace {
// The comma expression registers the generator while the program starts, before any test runs; the
// flag exists only to make that happen.
[[maybe_unused]] const bool kBeep =
    (AssetLibrary::registerGenerator("testsound", "beep",
                                     [](const Json&) { return std::make_shared<TestSound>(); }),
     true);
}  // namespace

std::vector<std::string> animLog() {
    std::vector<std::string> out;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data["tag"] == "ANIM") out.push_back(e.data["text"].get<std::string>());
    return out;
}

std::shared_ptr<AnimatorController> AnimatorTest::parse(const std::string& json) {
    return AnimatorController::fromJson(content::parseJson(json, "test.json"), "test.json");
}

Animator& AnimatorTest::make(const std::string& controllerJson) {
    SceneObject& beast = engine.scene().createObject("Beast");
    // On the same object as the animator, whose clip events call the probe's methods by name.
    probe = &beast.addComponent<EventProbe>();
    Animator& animator = beast.addComponent<Animator>();
    animator.controller = parse(controllerJson);
    return animator;
}

}  // namespace hunt::testing
