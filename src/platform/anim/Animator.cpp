/*
 * Runs the state machine that an AnimatorController describes: the controller holds the
 * definitions, and the animator holds its own parameter values, current state and time in it.
 * Public calls that read or change those values go through bind() first, which rebuilds them when
 * the controller field differs from the bound one. advance() works in a fixed order: pick a
 * transition, use up its triggers, enter the new state, add time, fire the events crossed. Events
 * call game code that may play another state or switch the animator off, so a generation counter
 * tells the firing loop when to stop.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hunt {

// setBool, setInteger and setFloat take two arguments, so they are left out here; one-string calls
// reach them through setBoolTrue, setBoolFalse and setParameter.
HUNT_REGISTER_COMPONENT(Animator) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("keepStateOnDisable", &Animator::keepStateOnDisable);
    t.field("unscaledTime", &Animator::unscaledTime);
    t.state("currentState", &Animator::currentState);
    t.state("currentClip", &Animator::currentClip);
    t.state("normalizedTime", &Animator::normalizedTime);
    t.state("parameters", &Animator::parameterValues);
    t.method("setTrigger", &Animator::setTrigger);
    t.method("resetTrigger", &Animator::resetTrigger);
    t.method("play", &Animator::play);
    t.method("setBoolTrue", &Animator::setBoolTrue);
    t.method("setBoolFalse", &Animator::setBoolFalse);
    t.method("setParameter", &Animator::setParameter);
    t.method("logState", &Animator::logState);
}

namespace {
/// Loops one frame may account for: a tiny clip under a long frame must not stall the game.
constexpr int kMaxLoopsPerFrame = 64;
}  // namespace

// The scene's system is what calls advance(), so an animator that skipped this would keep its
// entry state and fire nothing.
void Animator::awake() { scene().system<AnimatorSystem>().add(*this); }

void Animator::onDisable() {
    // Forgetting the bound controller makes the next use start afresh from the entry state.
    if (!keepStateOnDisable) m_bound.reset();
}

// ---- Reports -----------------------------------------------------------------------------------

void Animator::report(const std::string& key, const std::string& message) const {
    // With a controller bound, the controller itself remembers which keys were reported. Without
    // one the key is ignored, and a flag that is never cleared allows a single message for this
    // animator.
    if (m_bound) {
        if (!m_bound->firstReport(key)) return;
    } else {
        if (m_reportedNoController) return;
        m_reportedNoController = true;
    }
    log::warn("ANIM", object().path() + ": " + message);
}

// Compares pointers, so assigning the same controller again keeps state and values. It is const,
// over mutable members, because getters must also see a controller that was changed since the last
// update.
void Animator::bind() const {
    if (m_bound == controller) return;
    m_bound = controller;
    m_values.clear();
    m_state = -1;
    m_time = 0.0;
    // Also stops an event loop in progress, whose remaining events belong to the state just
    // dropped.
    ++m_generation;
    if (!m_bound) return;
    // Values are stored in the order of the controller's parameters, so one index serves both
    // lists; checkedParameter, conditionHolds and parameterValues depend on this.
    for (const AnimParameter& p : m_bound->parameters()) m_values.push_back(p.defaultValue);
    m_state = m_bound->entryState();
}

// The gate for parameter access by name. Binding first matters: the index returned is used on
// m_values at once, and that list must already have the bound controller's size.
int Animator::checkedParameter(const std::string& name, AnimParamType type, bool anyType) const {
    bind();
    if (!m_bound) {
        report("", "has no controller; parameter '" + name + "' is not there");
        return -1;
    }
    // The lookup is by exact name; the key carries the name, so two different missing parameters
    // each get their own message.
    const int index = m_bound->parameterIndex(name);
    if (index < 0) {
        report("parameter:" + name, "controller '" + m_bound->name() + "' has no parameter '" + name + "'");
        return -1;
    }
    const AnimParamType actual = m_bound->parameters()[size_t(index)].type;
    if (!anyType && actual != type) {
        report("type:" + name, "parameter '" + name + "' of controller '" + m_bound->name() +
                                   "' is of type " + animParamTypeName(actual) + ", not " +
                                   animParamTypeName(type));
        return -1;
    }
    return index;
}

// ---- Parameters --------------------------------------------------------------------------------

void Animator::setBool(const std::string& name, bool value) {
    if (int i = checkedParameter(name, AnimParamType::Bool); i >= 0) m_values[size_t(i)].b = value;
}

void Animator::setInteger(const std::string& name, int value) {
    if (int i = checkedParameter(name, AnimParamType::Int); i >= 0) m_values[size_t(i)].i = value;
}

void Animator::setFloat(const std::string& name, float value) {
    if (int i = checkedParameter(name, AnimParamType::Float); i >= 0) m_values[size_t(i)].f = value;
}

void Animator::setTrigger(const std::string& name) {
    // A trigger shares the bool field, but the type check keeps setBool from touching it. Setting
    // it twice before a transition consumes it still counts as once.
    if (int i = checkedParameter(name, AnimParamType::Trigger); i >= 0) m_values[size_t(i)].b = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (int i = checkedParameter(name, AnimParamType::Trigger); i >= 0) m_values[size_t(i)].b = false;
}

bool Animator::getBool(const std::string& name) const {
    int i = checkedParameter(name, AnimParamType::Bool);
    // A missing or mistyped parameter reads as false here, and as 0 in the number getters, the
    // same as a real value of false or 0; hasParameter tells a missing one apart without logging.
    return i >= 0 && m_values[size_t(i)].b;
}

int Animator::getInteger(const std::string& name) const {
    int i = checkedParameter(name, AnimParamType::Int);
    return i >= 0 ? m_values[size_t(i)].i : 0;
}

float Animator::getFloat(const std::string& name) const {
    int i = checkedParameter(name, AnimParamType::Float);
    return i >= 0 ? m_values[size_t(i)].f : 0.0f;
}

bool Animator::isTriggerSet(const std::string& name) const {
    int i = checkedParameter(name, AnimParamType::Trigger);
    return i >= 0 && m_values[size_t(i)].b;
}

bool Animator::hasParameter(const std::string& name) const {
    bind();
    return m_bound && m_bound->parameterIndex(name) >= 0;
}

std::vector<AnimatorParameterInfo> Animator::parameters() const {
    bind();
    std::vector<AnimatorParameterInfo> out;
    if (m_bound)
        for (const AnimParameter& p : m_bound->parameters()) out.push_back({p.name, p.type});
    return out;
}

void Animator::setParameter(const std::string& assignment) {
    // Splits at the first '=': "idle=1" gives name "idle" and value "1". Without '=', the whole
    // text is the name and the value is empty, which only a trigger accepts.
    const size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : assignment.substr(eq + 1);
    const int index = checkedParameter(name, AnimParamType::Bool, /*anyType=*/true);
    if (index < 0) return;
    // Goes straight to the log rather than through report(), so a bad value warns on every call.
    // The parameter keeps its earlier value.
    auto refuse = [&](const char* expected) {
        log::warn("ANIM", object().path() + ": setParameter '" + assignment + "': expected " + expected);
    };
    AnimValue& v = m_values[size_t(index)];
    switch (m_bound->parameters()[size_t(index)].type) {
        case AnimParamType::Trigger:
            if (value.empty() || value == "true" || value == "1")
                v.b = true;
            else if (value == "false" || value == "0")
                v.b = false;
            else
                refuse("a trigger's name alone, or name=true or name=false");
            return;
        case AnimParamType::Bool:
            if (value == "true" || value == "1")
                v.b = true;
            else if (value == "false" || value == "0")
                v.b = false;
            else
                refuse("name=true or name=false");
            return;
        case AnimParamType::Int: {
            int parsed = 0;
            // The whole text must be consumed: "-3" is taken, while "3.5" stops at the point and
            // is refused, as is a number too large for an int.
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            if (error != std::errc() || end != value.data() + value.size() || value.empty())
                refuse("a whole number");
            else
                v.i = parsed;
            return;
        }
        case AnimParamType::Float: {
            char* end = nullptr;
            // strtof turns a number too large, such as "1e99", into infinity and also reads "nan";
            // the finite test refuses both, so conditions never compare with them through this
            // path.
            const float parsed = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(parsed))
                refuse("a number");
            else
                v.f = parsed;
            return;
        }
    }
}

// ---- States ------------------------------------------------------------------------------------

void Animator::enterState(int state) {
    m_state = state;
    m_time = 0.0;
    ++m_generation;
}

void Animator::play(const std::string& state) {
    bind();
    if (!m_bound) {
        report("", "has no controller; cannot play '" + state + "'");
        return;
    }
    // Takes effect at once, without testing transitions or consuming triggers. A trigger that is
    // already set can therefore still move the animator on at the next update.
    const int index = m_bound->stateIndex(state);
    if (index < 0) {
        report("state:" + state, "controller '" + m_bound->name() + "' has no state '" + state + "'");
        return;
    }
    enterState(index);
}

const std::string& Animator::currentState() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string kNone;
    bind();
    return m_state >= 0 ? m_bound->states()[size_t(m_state)].name : kNone;
}

bool Animator::isInState(const std::string& state) const {
    bind();
    // The index test makes an empty name false when there is no state, although currentState()
    // would return an empty string then.
    return m_state >= 0 && currentState() == state;
}

const std::string& Animator::currentClip() const {
    static const std::string kNone;
    bind();
    return m_state >= 0 ? m_bound->states()[size_t(m_state)].clip : kNone;
}

float Animator::normalizedTime() const {
    bind();
    return float(m_time);
}

float Animator::normalizedTimeInClip() const {
    bind();
    if (m_state < 0) return 0.0f;
    // At 2.25 clip lengths a loop gives 0.25, while a clip that doesn't loop gives 1. A loop at
    // exactly 2 is back at 0.
    if (m_bound->states()[size_t(m_state)].loop) return float(m_time - std::floor(m_time));
    return float(std::min(m_time, 1.0));
}

// ---- The update --------------------------------------------------------------------------------

bool Animator::conditionHolds(const AnimCondition& c) const {
    // Bools, ints and floats are all compared as floats, in the form the loader stored the
    // condition's value: true is 1 on both sides. A trigger answers directly, whatever the
    // operator.
    const AnimValue& v = m_values[size_t(c.parameter)];
    float actual = 0.0f;
    switch (m_bound->parameters()[size_t(c.parameter)].type) {
        case AnimParamType::Trigger:
            return v.b;
        case AnimParamType::Bool:
            actual = v.b ? 1.0f : 0.0f;
            break;
        case AnimParamType::Int:
            actual = float(v.i);
            break;
        case AnimParamType::Float:
            actual = v.f;
            break;
    }
    switch (c.op) {
        case AnimConditionOp::TriggerSet:
            return v.b;
        case AnimConditionOp::Equals:
            return actual == c.value;
        case AnimConditionOp::NotEquals:
            return actual != c.value;
        case AnimConditionOp::Greater:
            return actual > c.value;
        case AnimConditionOp::Less:
            return actual < c.value;
    }
    return false;
}

int Animator::pickTransition() const {
    const std::vector<AnimTransition>& all = m_bound->transitions();
    // Two passes put every any-state transition before those of the current state, while declared
    // order decides within a pass.
    for (bool anyPass : {true, false}) {
        for (size_t i = 0; i < all.size(); ++i) {
            const AnimTransition& t = all[i];
            const bool fromAny = t.from == AnimatorController::kAnyState;
            if (fromAny != anyPass) continue;
            if (!fromAny && t.from != m_state) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target in each update. A transition naming the same state as both from and to
            // isn't stopped here.
            if (fromAny && t.to == m_state && !t.canTransitionToSelf) continue;
            // m_time counts whole loops too, so an exit time of 0.9 holds from 0.9 onward, also at
            // 1.2, not just near the end of each loop. With no conditions, all_of is true and the
            // exit time alone decides.
            if (t.exitTime && m_time < double(*t.exitTime)) continue;
            if (std::all_of(t.conditions.begin(), t.conditions.end(),
                            [&](const AnimCondition& c) { return conditionHolds(c); }))
                return int(i);
        }
    }
    return -1;
}

void Animator::advance(float deltaTime) {
    bind();
    if (!m_bound || m_state < 0) return;
    // A negative speed counts as 0: playback never runs backwards.
    const float scaled = deltaTime * std::max(speed, 0.0f);
    // Written as a negated test so that a NaN stops here too.
    if (!(scaled > 0.0f)) return;

    // Exit times are tested against the time reached by the previous update, since this frame's
    // step is added below. The state entered receives the whole step.
    if (const int t = pickTransition(); t >= 0) {
        const AnimTransition& transition = m_bound->transitions()[size_t(t)];
        // Only the triggers this transition tests are used up.
        for (const AnimCondition& c : transition.conditions)
            if (c.op == AnimConditionOp::TriggerSet) m_values[size_t(c.parameter)].b = false;
        enterState(transition.to);
    }

    // Read after the transition, so length and speed are those of the new state. With length 2 and
    // speed 1, a scaled 0.1 seconds adds 0.05.
    const AnimState& state = m_bound->states()[size_t(m_state)];
    const double step = double(scaled) * double(state.speed) / double(state.length);
    if (!(step > 0.0)) return;
    const double from = m_time;
    // Stored before the events fire, so a method they call that plays a state keeps its time of 0
    // instead of having it overwritten.
    m_time += step;
    fireEvents(from, m_time);
}

void Animator::fireEvents(double from, double to) {
    // Held so the state's events stay valid whatever a called method does to `controller`.
    const std::shared_ptr<AnimatorController> keep = m_bound;
    const AnimState& state = keep->states()[size_t(m_state)];
    if (state.events.empty()) return;

    struct Due {
        double at;
        size_t index;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < state.events.size(); ++i) {
        const double t = state.events[i].time;
        if (!state.loop) {
            // The start is included and the end is not, so consecutive frames neither repeat nor
            // miss an event. One at time 1 fires once playback passes 1, as time keeps growing
            // after the clip's end.
            if (t >= from && t < to) due.push_back({t, i});
            continue;
        }
        // Every loop k that puts the event inside [from, to).
        double k = std::max(0.0, std::ceil(from - t));
        for (int n = 0; k + t < to && n < kMaxLoopsPerFrame; ++n, k += 1.0)
            if (k + t >= from) due.push_back({k + t, i});
    }
    // Events were gathered one by one, each with all its loops, so they must be put in playback
    // order. Equal times keep the state's own order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });

    const unsigned generation = m_generation;
    for (const Due& d : due) {
        // A called method may have switched the state, the controller or the animator itself.
        if (m_generation != generation || controller != keep || !isActiveAndEnabled()) break;
        fire(state.events[d.index]);
    }
}

// The state name is a reference into the controller, which fireEvents keeps alive during the call.
void Animator::fire(const AnimEvent& event) {
    const std::string& stateName = m_bound->states()[size_t(m_state)].name;
    CallArg arg = event.arg;
    if (!event.assetSpec.is_null()) {
        // The receiving method's parameter type says what kind of asset the description names.
        std::string kind;
        for (auto& c : object().components()) {
            // Components without type information are skipped, and the first method that takes an
            // asset decides the kind for the whole call.
            const MethodInfo* m = c->type() ? c->type()->method(event.method) : nullptr;
            if (m && m->arg == ArgKind::Asset) {
                kind = m->assetKind;
                break;
            }
        }
        if (kind.empty()) {
            report("receiver:" + event.method, "no component takes an asset in '" + event.method +
                                                   "', called by state '" + stateName + "'");
            return;
        }
        // A failed load is reported and drops this event only; playback and the later events go
        // on.
        try {
            arg = AssetLibrary::get(kind, event.assetSpec);
        } catch (const std::exception& e) {
            report("asset:" + event.assetSpec.dump(),
                   "event '" + event.method + "' of state '" + stateName + "': " + e.what());
            return;
        }
    }
    // A result of 0 means no component accepted the call, by name or by argument.
    if (callOnObject(object(), event.method, arg) == 0)
        report("receiver:" + event.method, "no component has a method '" + event.method +
                                               "' taking this argument, called by state '" + stateName + "'");
}

Json Animator::parameterValues() const {
    bind();
    Json params = Json::object();
    if (m_bound) {
        const auto& defs = m_bound->parameters();
        for (size_t i = 0; i < defs.size(); ++i) {
            // Only the field matching the declared type is meaningful, so the type chooses which
            // one is written out.
            const AnimValue& v = m_values[i];
            switch (defs[i].type) {
                case AnimParamType::Bool:
                case AnimParamType::Trigger:
                    params[defs[i].name] = v.b;
                    break;
                case AnimParamType::Int:
                    params[defs[i].name] = v.i;
                    break;
                case AnimParamType::Float:
                    params[defs[i].name] = v.f;
                    break;
            }
        }
    }
    return params;
}

void Animator::logState() {
    EventLog::instance().record("animator", {{"object", object().path()},
                                             {"state", currentState()},
                                             {"time", normalizedTime()},
                                             {"parameters", parameterValues()}});
}

}  // namespace hunt
