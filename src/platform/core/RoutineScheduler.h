#pragma once
// RoutineScheduler: keeps a scene's running routines and resumes each when its wait is over.
//
// A routine waiting on a clock sits in that clock's queue, ordered by its deadline, and costs
// nothing until the deadline comes; only the routines waiting for a frame are looked at every
// frame. Those due in a pass resume in the order they were started.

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
    /// A routine waiting on a clock until `deadline`.
    struct Timer {
        double deadline;
        RoutineId id;
        bool operator<(const Timer& other) const;
    };
    using TimerQueue = std::vector<Timer>;  // a heap, soonest first
    /// A routine to look at in a pass, and its entry: a pass that erases entries drops them from
    /// every list of these first.
    struct Waiting {
        RoutineId id;
        Entry* entry;
    };

    void resume(Entry& e, Phase phase);
    void arm(Entry& e, Phase phase);
    bool ready(const Entry& e, Phase phase) const;
    void halt(Entry& e);
    Entry* find(RoutineId id) const;
    /// Moves the routines whose deadline on `now`'s clock has come into `due`.
    void collect(TimerQueue& queue, double now, Phase phase, std::vector<Waiting>& due);

    const Time& m_time;
    /// Every routine, in the order started (ids ascending).
    std::vector<std::unique_ptr<Entry>> m_entries;
    TimerQueue m_scaled, m_real;
    /// Routines waiting for the next frame or for the end of this one.
    std::vector<Waiting> m_frameWaits;
    /// A pass's working lists, kept to keep their room.
    std::vector<Waiting> m_looked, m_due;
    /// Some routine ended or was stopped since the last pass.
    bool m_ended = false;
    RoutineId m_nextId = 1;
};

}  // namespace hunt
