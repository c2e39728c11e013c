#pragma once
// Probe: a test component that writes down every lifecycle call it gets and can run a routine.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <string>
#include <vector>

namespace hunt::testing {

/// The calls every probe made, in order: "NAME.awake", "NAME.start", ...
std::vector<std::string>& probeJournal();

class Probe : public Component {
public:
    std::string label = "probe";
    int updates = 0;
    int lateUpdates = 0;
    int routineSteps = 0;
    bool logUpdates = false;

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (logUpdates) note("update");
    }
    void lateUpdate() override { ++lateUpdates; }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    /// Counts one step a frame, forever.
    Routine ticking() {
        for (;;) {
            ++routineSteps;
            co_await nextFrame();
        }
    }
    void note(const std::string& what) { probeJournal().push_back(label + "." + what); }
};

}  // namespace hunt::testing
