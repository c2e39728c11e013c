#pragma once
// ActivityIndicator: the platform's busy spinner, shown while a scene loads after a menu button.
// It stays up until the next scene runs. Each showing is an event-log entry ("activity",
// {"style": "large"}); the window draws it over everything else while it is up.

#include "platform/core/SceneSystem.h"

namespace hunt {

class Engine;

enum class ActivityIndicatorStyle { Large, Small };

class ActivityIndicator : public FrameHook {
public:
    explicit ActivityIndicator(Engine& engine) : m_engine(engine) {}

    void show(ActivityIndicatorStyle style = ActivityIndicatorStyle::Large);
    void hide();
    bool showing() const { return m_showing; }

    /// Hides itself once a new scene runs.
    void onPhase(FramePhase phase, float deltaTime) override;

private:
    Engine& m_engine;
    bool m_showing = false;
    int m_shownAtLoad = 0;
};

}  // namespace hunt
