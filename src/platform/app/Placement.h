#pragma once
// What a script may do to place and turn things as a player would: put an object somewhere (`set`
// of an object's "position" or "rotation", the values `dump` shows), and turn the player's look
// onto a target (`aim`).
//
//   set Player position [120, 0, 300]     world position; a walking character lands on its feet
//   set Player rotation [0, 90, 0]        world Euler angles, degrees
//   aim Animals/Boar1 head                the look turns as a drag would, onto the head collider

#include <nlohmann/json.hpp>

#include <string>

namespace hunt {
class SceneObject;
}

namespace hunt::app {

/// Sets an object's world "position" or "rotation" from a JSON [x, y, z]. False when `member` is
/// neither (the caller looks for a field); throws ScriptError for a value of the wrong shape.
bool setPlacement(SceneObject& object, const std::string& member, const nlohmann::ordered_json& value);

}  // namespace hunt::app
