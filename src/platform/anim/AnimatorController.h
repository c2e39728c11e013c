#pragma once
// AnimatorController: the data an Animator plays: parameters, states, the transitions between them
// and the clip events of each state. Read from content/controllers/NAME.json (comments allowed) as
// the asset {"controller": "NAME"}; names hold only letters, digits, '_' and '-', so content cannot
// reach outside that folder. Immutable once read; many animators share one.
//
//   {
//     "parameters": [{"name": "walk", "type": "bool", "default": false},   // bool, int, float, trigger
//                    {"name": "Death", "type": "trigger"}],
//     "entry": "idle",                                                      // default: the first state
//     "states": [{"name": "idle", "length": 2, "loop": true, "speed": 1, "clip": "idle",
//                 "events": [{"time": 0.5, "method": "bite", "arg": 2}]}],
//     "transitions": [{"from": "any", "to": "death", "conditions": [{"parameter": "Death"}]},
//                     {"from": "idle", "to": "walk", "conditions": [{"parameter": "walk", "equals": true}]},
//                     {"from": "attack", "to": "idle", "exitTime": 1}]
//   }
//
// A condition names a parameter and, except for a trigger (which asks "is it set"), one test:
// "equals" (bool, int, float), "notEquals", "greater" or "less" (int, float). "exitTime" holds a
// transition back until the state has played that far (normalised, 1 = one clip length since it was
// entered); "duration" is read and kept, but states switch at once. An "any" transition does not
// restart the state it leads to unless "canTransitionToSelf" is true. An event's "arg" is a bool, a
// number, a string, or an asset spec ({"clip": "reload"}) whose kind is taken from the called
// method's parameter type when it fires.
//
// A malformed file throws std::runtime_error("ANIM: wolf.json: transitions[2].to: no state 'rn'").

#include "platform/core/Asset.h"
#include "platform/core/FieldCodec.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

enum class AnimParamType { Bool, Int, Float, Trigger };

/// "bool", "int", "float", "trigger".
const char* animParamTypeName(AnimParamType type);

/// A parameter's value; only the member of its type is used (a trigger uses `b`: set or not).
struct AnimValue {
    bool b = false;
    int i = 0;
    float f = 0.0f;
};

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    AnimValue defaultValue;
};

enum class AnimConditionOp { TriggerSet, Equals, NotEquals, Greater, Less };

struct AnimCondition {
    int parameter = -1;
    AnimConditionOp op = AnimConditionOp::Equals;
    /// What the parameter is compared with; bools as 0 or 1.
    float value = 0.0f;
};

struct AnimTransition {
    /// State index, or kAnyState.
    int from = -1;
    int to = -1;
    std::vector<AnimCondition> conditions;
    /// Normalised time of the source state before the transition may fire.
    std::optional<float> exitTime;
    /// Seconds of the (not blended) crossfade the file asked for.
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

struct AnimEvent {
    /// Normalised time in the clip, 0 to 1.
    float time = 0.0f;
    std::string method;
    /// The argument, unless it is an asset spec (then `assetSpec` holds it).
    CallArg arg;
    Json assetSpec;
};

struct AnimState {
    std::string name;
    /// Seconds of one play of the clip at speed 1.
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    /// The clip a rig poses from; the state's name when the file gives none.
    std::string clip;
    /// Sorted by time.
    std::vector<AnimEvent> events;
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kKind = "controller";
    static constexpr int kAnyState = -1;

    /// Reads a controller from its JSON. `origin` names it in messages ("wolf.json").
    static std::shared_ptr<AnimatorController> fromJson(const Json& json, const std::string& origin);
    /// Reads content/controllers/NAME.json. Throws for a bad name, a missing or malformed file.
    static std::shared_ptr<AnimatorController> load(const std::string& name);
    static std::shared_ptr<AnimatorController> loadFile(const std::filesystem::path& path);

    /// The file name without ".json", or the origin given to fromJson.
    const std::string& name() const { return m_name; }
    const std::vector<AnimParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimState>& states() const { return m_states; }
    const std::vector<AnimTransition>& transitions() const { return m_transitions; }
    int entryState() const { return m_entry; }

    /// Index or -1.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    /// True the first time `key` is asked: a fault in how a controller is used is logged once per
    /// controller, however many animators share it and however often it recurs.
    bool firstReport(const std::string& key) const { return m_reported.insert(key).second; }

private:
    std::string m_name;
    std::vector<AnimParameter> m_parameters;
    std::vector<AnimState> m_states;
    std::vector<AnimTransition> m_transitions;
    int m_entry = 0;
    mutable std::set<std::string> m_reported;
};

}  // namespace hunt
