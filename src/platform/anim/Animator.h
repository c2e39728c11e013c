#pragma once
// Animator: plays an AnimatorController on its object. Game code sets parameters (bool, int,
// float, trigger) or plays a state by name; each frame the animator takes at most one transition,
// advances the state's normalised time and fires the state's clip events, each of which calls a
// method by name on every component of the object that has it (the attack clip calling `bite`).
// Rigs pose themselves from currentState()/currentClip() and normalizedTimeInClip().
//
// Rules the game relies on:
//   - Setting or reading a parameter the controller lacks (or of another type) logs once per
//     controller ("ANIM: Wolf1: controller 'wolf' has no parameter 'x'") and changes nothing.
//   - A trigger stays set until a transition that tests it fires; that transition consumes it,
//     and only the triggers it tests.
//   - Transitions are checked once per update, "any state" ones first, then in declared order.
//   - play(state) restarts that state from its beginning.
//   - An event fires once each time playback crosses its time: on every loop, also when one frame
//     jumps past it; events of a state left before their time do not fire.
//   - Updates run in FramePhase::AfterRoutines (order 100, after navigation agents) on the frame's
//     scaled time times `speed` (real time with `unscaledTime`). An update with no time to play
//     does nothing at all, so a time scale of 0 freezes transitions and events too.
//   - Hiding the object or switching the animator off resets it: from then on it is back in the
//     entry state with default parameters, unless `keepStateOnDisable`.
//
// From content and the runner: setTrigger, resetTrigger and play take a name; setBoolTrue and
// setBoolFalse a bool's name; setParameter takes "name=value" for any type ("idle=1",
// "walk=true", "Death" or "Death=true" for a trigger); logState records the state in the event log.

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace hunt {

struct AnimatorParameterInfo {
    std::string name;
    AnimParamType type;
};

class Animator : public Component {
public:
    /// The controller played; null plays nothing. Changing it restarts from its entry state.
    std::shared_ptr<AnimatorController> controller;
    /// Playback multiplier on the frame's scaled time.
    float speed = 1.0f;
    /// Keep state and parameters while hidden or switched off (default: reset, as they come back).
    bool keepStateOnDisable = false;
    /// Run on the frame's real time, not the scaled one (UI that animates while the game is frozen).
    bool unscaledTime = false;

    void awake() override;
    void onDisable() override;

    void setBool(const std::string& name, bool value);
    void setInteger(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getBool(const std::string& name) const;
    int getInteger(const std::string& name) const;
    float getFloat(const std::string& name) const;
    /// True while the trigger is set and not yet consumed.
    bool isTriggerSet(const std::string& name) const;
    bool hasParameter(const std::string& name) const;
    /// The controller's parameters in declared order.
    std::vector<AnimatorParameterInfo> parameters() const;
    /// Every parameter's value by name, in declared order (a trigger reads true while set).
    Json parameterValues() const;

    /// Restarts `state` from its beginning (an unknown name logs once and changes nothing).
    void play(const std::string& state);
    /// The current state's name; empty without a controller.
    const std::string& currentState() const;
    bool isInState(const std::string& state) const;
    /// The clip the current state poses from.
    const std::string& currentClip() const;
    /// Clip lengths played since the state was entered (passes 1 on loops and at a clip's end).
    float normalizedTime() const;
    /// Where in its clip the state is, 0 to 1: the fractional part for a loop, held at 1 at the
    /// end of a clip that does not loop.
    float normalizedTimeInClip() const;

    /// One update: a transition if one is due, then time and events. `deltaTime` is the frame's
    /// scaled (or real) time; `speed` is applied here. Called by the scene's AnimatorSystem.
    void advance(float deltaTime);

    // Forms for content and the runner, which pass one string.
    void setBoolTrue(const std::string& name) { setBool(name, true); }
    void setBoolFalse(const std::string& name) { setBool(name, false); }
    void setParameter(const std::string& assignment);
    /// Records {"animator": path, "state", "time", "parameters": {...}} in the event log.
    void logState();

private:
    /// Makes the runtime state match `controller` (fresh after a change or a reset).
    void bind() const;
    /// Index of `name` when it exists and has `type`; logs once and returns -1 otherwise.
    int checkedParameter(const std::string& name, AnimParamType type, bool anyType = false) const;
    void enterState(int state);
    int pickTransition() const;
    bool conditionHolds(const AnimCondition& c) const;
    void fireEvents(double from, double to);
    void fire(const AnimEvent& event);
    void report(const std::string& key, const std::string& message) const;

    mutable std::shared_ptr<AnimatorController> m_bound;
    mutable std::vector<AnimValue> m_values;
    mutable int m_state = -1;
    /// Normalised time in the current state.
    mutable double m_time = 0.0;
    /// Bumped at every state change, so events of a left state stop firing.
    mutable unsigned m_generation = 0;
    mutable bool m_reportedNoController = false;
};

}  // namespace hunt
