#pragma once
// ScriptTarget: what a script line names: an object by path from the scene root
// ("Canvas/Menu/Start"), optionally with ":Component", or "@Component" for the first object of the
// running scene that carries that component ("@Component#2" the second; hidden objects count).

#include <stdexcept>
#include <string>

namespace hunt {
class Component;
class Scene;
class SceneObject;
}  // namespace hunt

namespace hunt::app {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptTarget {
    SceneObject* object = nullptr;
    /// Null when the target names only an object.
    Component* component = nullptr;
};

/// Throws ScriptError naming what is missing.
ScriptTarget resolveTarget(Scene& scene, const std::string& text);

}  // namespace hunt::app
