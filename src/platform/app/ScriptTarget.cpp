/*
 * Turns the text of a target into pointers to a live scene object and, when asked for, one of its
 * components. Text that starts with '@' goes through the type registry and a walk over the scene;
 * anything else is a path, split at its last colon. Whatever can't be found ends in a ScriptError,
 * so a returned target has its object set.
 */
#include "platform/app/ScriptTarget.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <functional>

namespace hunt::app {

namespace {
// Depth first, a parent before its children and each root's whole tree before the next root.
// Counting starts at 1, and an object counts once however many components of the type it has.
Component* nthCarrier(Scene& scene, const TypeInfo& type, int n) {
    int seen = 0;
    Component* found = nullptr;
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // The count goes up only on objects that carry the type, because && skips ++seen when c is
        // null.
        if (Component* c = o.getComponent(type); c && ++seen == n) {
            found = c;
            return true;
        }
        for (auto& child : o.children())
            if (walk(*child)) return true;
        return false;
    };
    for (auto& root : scene.roots())
        if (walk(*root)) break;
    return found;
}
}  // namespace

ScriptTarget resolveTarget(Scene& scene, const std::string& text) {
    if (text.empty()) throw ScriptError("a target is missing");
    if (text[0] == '@') {
        std::string typeName = text.substr(1);
        int n = 1;
        // "@Door#2" gives n = 2 and typeName "Door"; without '#', n stays 1.
        if (auto hash = typeName.find('#'); hash != std::string::npos) {
            try {
                n = std::stoi(typeName.substr(hash + 1));
            } catch (const std::exception&) {
                throw ScriptError("'" + text + "': expected @Component#N");
            }
            typeName.resize(hash);
        }
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type || !type->isComponent) throw ScriptError("unknown component type '" + typeName + "'");
        // A number below 1 skips the walk and ends in the same error as one that is too high.
        Component* c = n >= 1 ? nthCarrier(scene, *type, n) : nullptr;
        if (!c) throw ScriptError("no object number " + std::to_string(n) + " carries '" + typeName + "'");
        return {&c->object(), c};
    }
    std::string path = text;
    std::string typeName;
    // The last colon splits: "A:B:C" is component "C" at path "A:B". A trailing colon leaves the
    // name empty, so only the object is returned.
    if (auto colon = path.rfind(':'); colon != std::string::npos) {
        typeName = path.substr(colon + 1);
        path.resize(colon);
    }
    SceneObject* object = scene.find(path);
    if (!object) throw ScriptError("no object at '" + path + "'");
    if (typeName.empty()) return {object, nullptr};
    Component* c = object->getComponent(typeName);
    if (!c) throw ScriptError("'" + path + "' has no component '" + typeName + "'");
    return {object, c};
}

}  // namespace hunt::app
