#pragma once
// Dumps: readable JSON of objects, components, the scene and the clock, for the runner and for
// debugging.

#include <nlohmann/json.hpp>

namespace hunt {
class Component;
class Engine;
class Scene;
class SceneObject;
}  // namespace hunt

namespace hunt::app {

/// {"type": ..., "fields": {...}, "state": {...}}: every registered field, inherited ones first,
/// and the runtime state ("state" only when the type registers some).
nlohmann::ordered_json dumpComponent(const Component& component);
/// {"path", "active", "activeSelf", "tag", "layer", "position", "rotation", "components": [...]}
nlohmann::ordered_json dumpObject(const SceneObject& object);
/// {"scene", "index", "objects": [{"path", "active", "components": [type names]}]}
nlohmann::ordered_json dumpScene(const Scene& scene);
/// {"timeScale", "frameCount", "gameTime", "realTime"}
nlohmann::ordered_json dumpTime(const Engine& engine);

}  // namespace hunt::app
