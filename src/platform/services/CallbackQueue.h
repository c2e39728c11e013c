#pragma once
// CallbackQueue: calls made later on the main thread, in a later frame than the one that queued
// them and not before their real-time delay is up. The ad and remote-configuration stand-ins answer
// through it, so game code never sees a callback inside the call that caused it.

#include "platform/core/Engine.h"
#include "platform/core/SceneSystem.h"

#include <functional>
#include <vector>

namespace hunt {

class CallbackQueue : public FrameHook {
public:
    explicit CallbackQueue(Engine& engine) : m_engine(engine) {}

    /// Runs `callback` in a later frame, once `delaySeconds` of real time have passed.
    void post(double delaySeconds, std::function<void()> callback);
    size_t pending() const { return m_items.size(); }

    void onPhase(FramePhase phase, float deltaTime) override;
    int order() const override { return -100; }

private:
    struct Item {
        double due;
        uint64_t postedFrame;
        std::function<void()> callback;
    };
    Engine& m_engine;
    std::vector<Item> m_items;
};

}  // namespace hunt
