#pragma once
// RoutineScheduler: keeps a scene's running routines and resumes each when its wait is over.

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <vector>

namespace hunt {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine at once up to its first wait. Returns its id (0 if it ended at once).
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    /// Stops every routine (the scene is going).
    void clear();

    enum class Phase { AfterUpdate, EndOfFrame };
    /// Resumes every routine whose wait is over.
    void run(Phase phase);

    size_t count() const { return m_entries.size(); }
    /// Routines of `owner` still running.
    size_t count(const Component& owner) const;

private:
    struct Entry {
        RoutineId id = 0;
        const Component* owner = nullptr;
        Ref<Component> alive;
        Routine routine;
        RoutineState state;
        double deadline = 0.0;
        uint64_t waitFrame = 0;
        bool waitBeganAtEnd = false;
        bool running = false;
        bool stopped = false;
    };
    void resume(Entry& e, Phase phase);
    void arm(Entry& e, Phase phase);
    bool ready(const Entry& e, Phase phase) const;

    const Time& m_time;
    std::vector<std::unique_ptr<Entry>> m_entries;
    RoutineId m_nextId = 1;
};

}  // namespace hunt
