/*
 * Moves scene objects and turns the player's look on behalf of script lines. setPlacement writes a
 * position or rotation through the object's transform and tells by its result whether the member
 * name was one of its own. The aim command joins ScriptRunner's table during static
 * initialisation; when run, it resolves a target, picks a collider and hands the centre of that
 * shape to the scene's ScriptedLook. Input that does not fit ends in a ScriptError.
 */
#include "platform/app/Placement.h"

#include "platform/app/ScriptRunner.h"
#include "platform/app/ScriptTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedLook.h"
#include "platform/physics/Collider.h"

#include <vector>

namespace hunt::app {

namespace {

Vec3 vector3(const nlohmann::ordered_json& v, const std::string& member) {
    // The array and size tests come first, so the elements are looked at only once there are known
    // to be three.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw ScriptError("'" + member + "' takes [x, y, z], got " + v.dump());
    // As a field's numbers: one past a float's range would be an infinity, which no place can be.
    try {
        return {detail::number<float>(v[0]), detail::number<float>(v[1]), detail::number<float>(v[2])};
    } catch (const FieldError& e) {
        throw ScriptError("'" + member + "': " + e.what());
    }
}

bool isHead(const Collider& c) {
    const std::string& tag = c.object().tag();
    // The length test guards the subtraction, which would wrap for a tag shorter than four
    // characters. Case counts: "Boarhead" matches, "BoarHead" does not.
    return tag.size() >= 4 && tag.compare(tag.size() - 4, 4, "head") == 0;
}

/// The collider to aim at: for "head" the first one on the object or below it whose tag ends in
/// "head"; for "body" the object's own, else the first below it that is no head.
Collider* aimCollider(SceneObject& target, bool head) {
    std::vector<Collider*> colliders;
    target.getComponentsInChildren(colliders);
    // For the body this pass accepts only colliders on the target itself, so one on a child cannot
    // win by being listed earlier. The pass below then settles for a child's.
    for (Collider* c : colliders)
        if (c->isActiveAndEnabled() && isHead(*c) == head && (head || &c->object() == &target)) return c;
    if (!head)
        for (Collider* c : colliders)
            if (c->isActiveAndEnabled() && !isHead(*c)) return c;
    return nullptr;
}

ScriptedLook* lookOf(Scene& scene) {
    for (Component* c : scene.components())
        if (auto* look = dynamic_cast<ScriptedLook*>(c); look && c->isActiveAndEnabled()) return look;
    return nullptr;
}

// The constant exists for its initialiser, which registers the command before any script runs.
// This works in any order of static initialisation because ScriptRunner builds its table on first
// use.
const bool registered = [] {
    ScriptRunner::addCommand("aim", [](ScriptRunner& r, const ScriptRunner::Line& l) {
        const char* usage = "usage: aim TARGET [head|body]";
        if (l.words.size() < 2 || l.words.size() > 3) throw ScriptError(usage);
        const std::string part = l.words.size() == 3 ? l.words[2] : "body";
        if (part != "head" && part != "body") throw ScriptError(usage);
        Scene* scene = r.engine().activeScene();
        if (!scene) throw ScriptError("no scene is running");
        // Only the object counts here; a component named in the target does not narrow the choice
        // of collider.
        SceneObject& target = *resolveTarget(*scene, l.words[1]).object;
        Collider* collider = aimCollider(target, part == "head");
        if (!collider)
            throw ScriptError("'" + l.words[1] + "' has no " +
                              (part == "head" ? "collider tagged ...head" : "collider") + " to aim at");
        ScriptedLook* look = lookOf(*scene);
        if (!look) throw ScriptError("nothing in this scene has a look to turn (no player)");
        Vec3 centre, scale;
        Quat rotation;
        collider->shapeFrame(centre, rotation, scale);
        look->lookTowards(centre);
    });
    return true;
}();

}  // namespace

// The name is tested before the value is read, so any other member returns false whatever its
// value looks like.
bool setPlacement(SceneObject& object, const std::string& member, const nlohmann::ordered_json& value) {
    if (member == "position") {
        object.transform().setPosition(vector3(value, member));
        return true;
    }
    if (member == "rotation") {
        object.transform().setEulerAngles(vector3(value, member));
        return true;
    }
    return false;
}

}  // namespace hunt::app
