/*
 * Builds an AnimatorController from JSON and refuses the whole file at the first mistake, with an
 * exception naming the file and the field. load() turns a plain name into a path, loadFile() reads
 * it and fromJson() does the checking through Reader. Parameters are read first, then states, the
 * entry and transitions, because the later parts name earlier ones and are stored as indices into
 * them. Animator relies on these checks and uses the indices without testing them again.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

namespace hunt {

// The words are the same ones parseType accepts, so messages use the file's own terms. The return
// after the switch covers a value outside the enum.
const char* animParamTypeName(AnimParamType type) {
    switch (type) {
        case AnimParamType::Bool:
            return "bool";
        case AnimParamType::Int:
            return "int";
        case AnimParamType::Float:
            return "float";
        case AnimParamType::Trigger:
            return "trigger";
    }
    return "bool";
}

namespace {

/// The upper bound of a number that has none.
constexpr float kUnbounded = 1e30f;

/// Reads one controller file, naming the file and the field in every error.
class Reader {
public:
    explicit Reader(std::string origin) : m_origin(std::move(origin)) {}

    // Being noreturn lets parseType and parseEventArg end in a call to it without returning a
    // value. A message reads like "ANIM: wolf.json: states[0].speed: expected a number".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error("ANIM: " + m_origin + ": " + where + ": " + what);
    }

    // Run on each object before its fields are read: it proves the value is an object, and a
    // misspelt optional field fails here instead of silently leaving the default in place.
    void onlyKeys(const Json& object, const std::string& where,
                  std::initializer_list<const char*> keys) const {
        if (!object.is_object()) fail(where, "expected an object, got " + object.dump());
        for (auto& [key, value] : object.items()) {
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            if (!known) fail(join(where, key), "unknown field");
        }
    }

    static std::string join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }
    static std::string index(const std::string& where, size_t i) {
        return where + "[" + std::to_string(i) + "]";
    }

    // Returns a reference into the document, or to a static empty array when the field is absent,
    // so callers loop without a special case. The document must outlive the result. A field
    // present but null is an error.
    const Json& array(const Json& object, const std::string& where, const char* key) const {
        static const Json kEmpty = Json::array();
        if (!object.contains(key)) return kEmpty;
        const Json& v = object[key];
        if (!v.is_array()) fail(join(where, key), "expected an array, got " + v.dump());
        return v;
    }

    std::string name(const Json& object, const std::string& where, const char* key) const {
        if (!object.contains(key)) fail(join(where, key), "missing");
        const Json& v = object[key];
        if (!v.is_string() || v.get<std::string>().empty())
            fail(join(where, key), "expected a non-empty string, got " + v.dump());
        return v.get<std::string>();
    }

    // The fallback is returned as it is, without a range check. Bounds are inclusive, and the
    // check comes before the narrowing to float.
    float number(const Json& object, const std::string& where, const char* key, float fallback, float min,
                 float max) const {
        if (!object.contains(key)) return fallback;
        const Json& v = object[key];
        if (!v.is_number()) fail(join(where, key), "expected a number, got " + v.dump());
        double d = v.get<double>();
        if (!std::isfinite(d) || d < min || d > max) {
            // The bound of 1e30 means "no upper limit" in the message, so the text then gives only
            // the minimum.
            const std::string range =
                max >= kUnbounded ? "of at least " + text(min) : "from " + text(min) + " to " + text(max);
            fail(join(where, key), "expected a number " + range + ", got " + v.dump());
        }
        return float(d);
    }

    bool boolean(const Json& object, const std::string& where, const char* key, bool fallback) const {
        if (!object.contains(key)) return fallback;
        const Json& v = object[key];
        if (!v.is_boolean()) fail(join(where, key), "expected true or false, got " + v.dump());
        return v.get<bool>();
    }

private:
    // A stream prints 0.001 as "0.001" and 1 as "1", where std::to_string would pad both to six
    // decimals.
    static std::string text(float f) {
        std::ostringstream out;
        out << f;
        return out.str();
    }
    std::string m_origin;
};

// A value that isn't a string and an unknown word both fall through to the same error.
AnimParamType parseType(const Reader& r, const Json& v, const std::string& where) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "bool") return AnimParamType::Bool;
        if (s == "int") return AnimParamType::Int;
        if (s == "float") return AnimParamType::Float;
        if (s == "trigger") return AnimParamType::Trigger;
    }
    r.fail(where, "expected \"bool\", \"int\", \"float\" or \"trigger\", got " + v.dump());
}

/// A value of a parameter's type, as a default or as what a condition compares with.
float parseValue(const Reader& r, AnimParamType type, const Json& v, const std::string& where) {
    // Each type comes back as a float so one field can hold any comparison value: true becomes 1,
    // false 0, and a whole number keeps its value exactly up to 16777216 either way.
    switch (type) {
        case AnimParamType::Bool:
        case AnimParamType::Trigger:
            if (!v.is_boolean()) r.fail(where, "expected true or false, got " + v.dump());
            return v.get<bool>() ? 1.0f : 0.0f;
        case AnimParamType::Int:
            if (!v.is_number_integer()) r.fail(where, "expected a whole number, got " + v.dump());
            return float(v.get<int>());
        case AnimParamType::Float:
            if (!v.is_number()) r.fail(where, "expected a number, got " + v.dump());
            return v.get<float>();
    }
    return 0.0f;
}

// An asset description can't be loaded yet, because its kind depends on the method that will
// receive it. It is copied to assetSpec with an empty argument returned, and Animator::fire loads
// it when the event fires.
CallArg parseEventArg(const Reader& r, const Json& v, const std::string& where, Json& assetSpec) {
    if (v.is_boolean()) return v.get<bool>();
    // Integers are tested before numbers in general, since an integer is also a number: 2 is
    // passed as an int and 2.0 as a float.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() && !v.empty()) {
        assetSpec = v;
        return CallArg{};
    }
    r.fail(where, "expected a bool, a number, a string or an asset spec, got " + v.dump());
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& json,
                                                                 const std::string& origin) {
    Reader r(origin);
    auto c = std::make_shared<AnimatorController>();
    c->m_name = origin;
    // Only a suffix at the very end is cut: "wolf.json" becomes "wolf", while "wolf.json.bak"
    // stays whole.
    if (auto dot = origin.rfind(".json"); dot != std::string::npos && dot + 5 == origin.size())
        c->m_name = origin.substr(0, dot);
    r.onlyKeys(json, "", {"parameters", "entry", "states", "transitions"});

    const Json& params = r.array(json, "", "parameters");
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string where = Reader::index("parameters", i);
        const Json& p = params[i];
        r.onlyKeys(p, where, {"name", "type", "default"});
        AnimParameter param;
        param.name = r.name(p, where, "name");
        // Looks among the parameters read so far, so the second of two equal names is the one
        // reported.
        if (c->parameterIndex(param.name) >= 0)
            r.fail(where + ".name", "a second parameter '" + param.name + "'");
        if (!p.contains("type")) r.fail(where + ".type", "missing");
        param.type = parseType(r, p["type"], where + ".type");
        if (p.contains("default")) {
            float v = parseValue(r, param.type, p["default"], where + ".default");
            // Fills all three fields from one number: 2.5 gives true, 2 and 2.5. The parameter's
            // type decides which is read later. A trigger with default true starts out set.
            param.defaultValue = {v != 0.0f, int(v), v};
        }
        c->m_parameters.push_back(std::move(param));
    }

    const Json& states = r.array(json, "", "states");
    // An animator needs a state to enter, so a file without any is refused.
    if (states.empty()) r.fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string where = Reader::index("states", i);
        const Json& s = states[i];
        r.onlyKeys(s, where, {"name", "length", "loop", "speed", "clip", "events"});
        AnimState state;
        state.name = r.name(s, where, "name");
        if (c->stateIndex(state.name) >= 0) r.fail(where + ".name", "a second state '" + state.name + "'");
        // The minimum keeps the length above zero, because Animator::advance divides by it.
        state.length = r.number(s, where, "length", 1.0f, 0.001f, kUnbounded);
        state.loop = r.boolean(s, where, "loop", false);
        // Speed 0 is allowed: such a state holds its time and fires no events, but its transitions
        // are still tested.
        state.speed = r.number(s, where, "speed", 1.0f, 0.0f, kUnbounded);
        // Without a clip, the state's name serves as the clip's name.
        state.clip = s.contains("clip") ? r.name(s, where, "clip") : state.name;
        const Json& events = r.array(s, where, "events");
        for (size_t e = 0; e < events.size(); ++e) {
            const std::string ew = Reader::index(where + ".events", e);
            const Json& ev = events[e];
            r.onlyKeys(ev, ew, {"time", "method", "arg"});
            AnimEvent event;
            // Checked here because number() would otherwise quietly put an event without a time at
            // 0.
            if (!ev.contains("time")) r.fail(ew + ".time", "missing");
            event.time = r.number(ev, ew, "time", 0.0f, 0.0f, 1.0f);
            event.method = r.name(ev, ew, "method");
            if (ev.contains("arg")) event.arg = parseEventArg(r, ev["arg"], ew + ".arg", event.assetSpec);
            state.events.push_back(std::move(event));
        }
        // Stable, so events at the same time stay in file order and are called in that order.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        c->m_states.push_back(std::move(state));
    }

    // Can only be resolved once every state is stored. Without the field, m_entry keeps its
    // initial value.
    if (json.contains("entry")) {
        const std::string entry = r.name(json, "", "entry");
        c->m_entry = c->stateIndex(entry);
        if (c->m_entry < 0) r.fail("entry", "no state '" + entry + "'");
    }

    const Json& transitions = r.array(json, "", "transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string where = Reader::index("transitions", i);
        const Json& t = transitions[i];
        r.onlyKeys(t, where, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
        AnimTransition tr;
        const std::string from = r.name(t, where, "from");
        // "any" is tested by the word, before any lookup, so a state with that name can't be the
        // source of a transition. As a target it is looked up like other names.
        tr.from = from == "any" ? kAnyState : c->stateIndex(from);
        if (from != "any" && tr.from < 0) r.fail(where + ".from", "no state '" + from + "'");
        const std::string to = r.name(t, where, "to");
        tr.to = c->stateIndex(to);
        if (tr.to < 0) r.fail(where + ".to", "no state '" + to + "'");
        // Left unset when absent, which differs from 0: an exit time of 0 is met at once, yet it
        // counts as an exit time in the check for transitions without conditions.
        if (t.contains("exitTime")) tr.exitTime = r.number(t, where, "exitTime", 0.0f, 0.0f, kUnbounded);
        tr.duration = r.number(t, where, "duration", 0.0f, 0.0f, kUnbounded);
        tr.canTransitionToSelf = r.boolean(t, where, "canTransitionToSelf", false);

        const Json& conditions = r.array(t, where, "conditions");
        for (size_t k = 0; k < conditions.size(); ++k) {
            const std::string cw = Reader::index(where + ".conditions", k);
            const Json& cond = conditions[k];
            r.onlyKeys(cond, cw, {"parameter", "equals", "notEquals", "greater", "less"});
            const std::string paramName = r.name(cond, cw, "parameter");
            AnimCondition ac;
            ac.parameter = c->parameterIndex(paramName);
            if (ac.parameter < 0) r.fail(cw + ".parameter", "no parameter '" + paramName + "'");
            const AnimParamType type = c->m_parameters[size_t(ac.parameter)].type;
            const std::pair<const char*, AnimConditionOp> ops[] = {{"equals", AnimConditionOp::Equals},
                                                                   {"notEquals", AnimConditionOp::NotEquals},
                                                                   {"greater", AnimConditionOp::Greater},
                                                                   {"less", AnimConditionOp::Less}};
            // Goes through all four operators instead of stopping at the first, so that two tests
            // in one condition are noticed. A range such as above 1 and below 5 takes two
            // conditions, which must both hold.
            int found = 0;
            for (auto& [key, op] : ops) {
                if (!cond.contains(key)) continue;
                ++found;
                ac.op = op;
                const std::string kw = cw + "." + key;
                if (type == AnimParamType::Trigger) r.fail(kw, "a trigger takes no test; it fires when set");
                // For a bool, "equals" with true or false already covers both cases.
                if (type == AnimParamType::Bool && op != AnimConditionOp::Equals)
                    r.fail(kw, "a bool is tested with \"equals\" only");
                // Parsed by the parameter's type, so comparing an int with 1.5 or a bool with 1 is
                // an error.
                ac.value = parseValue(r, type, cond[key], kw);
            }
            // A trigger needs no operator in the file; naming it is the test. Animator::advance
            // looks for TriggerSet to know which triggers to use up.
            if (type == AnimParamType::Trigger)
                ac.op = AnimConditionOp::TriggerSet;
            else if (found == 0)
                r.fail(cw, "needs one of \"equals\", \"notEquals\", \"greater\", \"less\"");
            else if (found > 1)
                r.fail(cw, "takes one test, got " + std::to_string(found));
            tr.conditions.push_back(ac);
        }
        // Without either it would fire in every frame.
        if (tr.conditions.empty() && !tr.exitTime) r.fail(where, "needs conditions or an exit time");
        c->m_transitions.push_back(std::move(tr));
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::loadFile(const std::filesystem::path& path) {
    Json json;
    // Only reading is inside the try. Errors from fromJson already carry the "ANIM: " prefix and
    // would get it twice.
    try {
        json = content::readJsonFile(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("ANIM: ") + e.what());
    }
    // The file name without its directories becomes the origin, and so the controller's name in
    // messages.
    return fromJson(json, path.filename().string());
}

std::shared_ptr<AnimatorController> AnimatorController::load(const std::string& name) {
    // With dots and slashes refused, a name can't lead out of the controllers directory: "wolf"
    // gives controllers/wolf.json, while "../wolf" throws. An empty name is refused too.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-';
    });
    if (!plain)
        throw std::runtime_error("ANIM: controller name '" + name +
                                 "' may hold only letters, digits, '_' and '-' (it names a file in "
                                 "content/controllers)");
    return loadFile(content::contentPath("controllers/" + name + ".json"));
}

// A case-sensitive search in declared order, giving -1 when nothing matches. fromJson also calls
// it on the half-filled list to find duplicates.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return int(i);
    return -1;
}

namespace {
std::shared_ptr<Asset> loadFromSpec(const Json& spec) {
    // {"controller": "wolf"} loads "wolf". A second field is an error rather than being ignored.
    if (spec.size() != 1)
        throw std::runtime_error("ANIM: a controller spec takes only its name, got " + spec.dump());
    return AnimatorController::load(spec["controller"].get<std::string>());
}
// Registers the loader during static initialisation; the comma gives the constant a value of true
// whatever the call returns, and nothing reads it afterwards.
[[maybe_unused]] const bool kRegistered = (AssetLibrary::registerLoader("controller", loadFromSpec), true);
}  // namespace

}  // namespace hunt
