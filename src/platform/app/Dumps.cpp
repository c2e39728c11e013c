/*
 * Turns live engine objects into ordered JSON without changing them. dumpObject describes one
 * object in full through dumpComponent, which relies on the type registry for fields and state,
 * while dumpScene gives only a flat listing of the whole hierarchy. dumpTime reads the engine's
 * clock.
 */
#include "platform/app/Dumps.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace hunt::app {

using json = nlohmann::ordered_json;

json dumpComponent(const Component& c) {
    const TypeInfo* type = c.type();
    // A component whose type is not registered still gets an entry, with a null type and no
    // fields, so the list keeps one entry per component.
    if (!type) return {{"type", nullptr}, {"fields", json::object()}};
    // The registry's conversion takes a non-const pointer; the result is held as const and is only
    // read from here on.
    const void* self = type->fromComponent(const_cast<Component*>(&c));
    json out = {{"type", type->name}, {"fields", TypeRegistry::writeFields(*type, self)}};
    json state = TypeRegistry::writeState(*type, self);
    if (!state.empty()) out["state"] = std::move(state);
    return out;
}

json dumpObject(const SceneObject& o) {
    json components = json::array();
    for (auto& c : o.components()) components.push_back(dumpComponent(*c));
    return {{"path", o.path()},
            {"active", o.activeInHierarchy()},
            {"activeSelf", o.activeSelf()},
            {"tag", o.tag()},
            {"layer", layers::name(o.layer())},
            {"position", FieldCodec<Vec3>::write(o.transform().position())},
            {"rotation", FieldCodec<Vec3>::write(o.transform().eulerAngles())},
            {"components", components}};
}

namespace {
// Appends the object, then its children, depth first: a root A with child B, followed by a root C,
// lists as A, B, C. Inactive objects are included, and the nesting shows only in the paths.
void listObjects(const SceneObject& o, json& out) {
    json types = json::array();
    for (auto& c : o.components()) types.push_back(c->type() ? json(c->type()->name) : json(nullptr));
    out.push_back({{"path", o.path()}, {"active", o.activeInHierarchy()}, {"components", types}});
    for (auto& child : o.children()) listObjects(*child, out);
}
}  // namespace

json dumpScene(const Scene& scene) {
    json objects = json::array();
    for (auto& root : scene.roots()) listObjects(*root, objects);
    return {{"scene", scene.name()}, {"index", scene.buildIndex()}, {"objects", objects}};
}

json dumpTime(const Engine& engine) {
    const Time& t = engine.time();
    return {{"timeScale", t.timeScale()},
            {"frameCount", t.frameCount()},
            {"gameTime", t.gameTime()},
            {"realTime", t.realTime()}};
}

}  // namespace hunt::app
