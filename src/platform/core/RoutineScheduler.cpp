#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>

namespace hunt {

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
    for (auto& e : m_entries) e->stopped = true;
    m_entries.clear();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = m_nextId++;
    e.owner = &owner;
    e.alive = &owner;
    e.routine = std::move(routine);
    e.routine.handle().promise().state = &e.state;
    e.state.leaf = e.routine.handle();
    m_entries.push_back(std::move(entry));
    RoutineId id = e.id;
    // Runs at once, up to the first wait, in whatever phase started it.
    resume(e, Phase::AfterUpdate);
    return id;
}

namespace {
// A routine's frame goes at once unless it is the one running now; that one goes when it suspends.
template <class E>
void halt(E& e) {
    e.stopped = true;
    if (!e.running) e.routine = Routine();
}
}  // namespace

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : m_entries)
        if (e->id == id) halt(*e);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : m_entries)
        if (e->owner == &owner) halt(*e);
}

size_t RoutineScheduler::count(const Component& owner) const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [&](auto& e) {
        return e->owner == &owner && !e->stopped && !e->state.done;
    }));
}

void RoutineScheduler::arm(Entry& e, Phase phase) {
    e.waitFrame = m_time.frameCount();
    e.waitBeganAtEnd = phase == Phase::EndOfFrame;
    switch (e.state.wait.kind) {
        case WaitKind::Seconds:
            e.deadline = m_time.gameTime() + e.state.wait.duration;
            break;
        case WaitKind::Realtime:
            e.deadline = m_time.realTime() + e.state.wait.duration;
            break;
        default:
            e.deadline = 0.0;
            break;
    }
}

bool RoutineScheduler::ready(const Entry& e, Phase phase) const {
    if (e.stopped || e.state.done || e.running) return false;
    const uint64_t frame = m_time.frameCount();
    if (e.state.wait.kind == WaitKind::EndOfFrame) {
        return phase == Phase::EndOfFrame && (frame > e.waitFrame || !e.waitBeganAtEnd);
    }
    if (phase != Phase::AfterUpdate || frame <= e.waitFrame) return false;
    switch (e.state.wait.kind) {
        case WaitKind::Seconds:
            return m_time.gameTime() >= e.deadline;
        case WaitKind::Realtime:
            return m_time.realTime() >= e.deadline;
        case WaitKind::NextFrame:
            return true;
        default:
            return true;
    }
}

void RoutineScheduler::resume(Entry& e, Phase phase) {
    e.running = true;
    e.state.wait = {};
    std::coroutine_handle<> leaf = e.state.leaf;
    leaf.resume();
    e.running = false;
    if (e.stopped) {
        e.routine = Routine();
        return;
    }
    if (e.state.error) {
        try {
            std::rethrow_exception(e.state.error);
        } catch (const std::exception& ex) {
            log::error("ROUTINE", std::string("a routine ended with an error: ") + ex.what());
        } catch (...) {
            log::error("ROUTINE", "a routine ended with an unknown error");
        }
        e.state.done = true;
    }
    if (!e.state.done) {
        assert(e.state.wait.kind != WaitKind::None &&
               "Routine: co_await only waitSeconds, waitRealtime, nextFrame, endOfFrame or another Routine");
        arm(e, phase);
    }
}

void RoutineScheduler::run(Phase phase) {
    // Routines started while this runs have already made their first step; they wait for a later pass.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (!e.alive && !e.stopped) halt(e);
        if (ready(e, phase)) resume(e, phase);
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](auto& e) { return !e->running && (e->stopped || e->state.done); }),
                    m_entries.end());
}

}  // namespace hunt
