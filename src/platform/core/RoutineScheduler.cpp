/*
 * Drives coroutine routines from the frame loop. A started routine runs at once to its first wait;
 * `resume` then hands that wait to `arm`, which files it in a clock heap by deadline or in the
 * list of frame waits. `run` picks the due routines, resumes them in id order and only then erases
 * the ended entries. Stopping a routine marks its entry but leaves it listed, so the Entry
 * pointers a pass is holding stay valid until that sweep.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace hunt {

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
    for (auto& e : m_entries) e->stopped = true;
    m_entries.clear();
    m_scaled.clear();
    m_real.clear();
    m_frameWaits.clear();
}

// Ids count up from 1, which leaves 0 to mean that there was no coroutine to run. The entry lives
// on the heap, so `e` stays valid when the routine starts others and m_entries grows under it.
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

// A routine's frame goes at once unless it is the one running now; that one goes when it suspends.
void RoutineScheduler::halt(Entry& e) {
    e.stopped = true;
    // Asks `run` for a sweep. The entry is not erased here, because `stopAll` or a pass may be
    // walking over it.
    m_ended = true;
    if (!e.running) e.routine = Routine();
}

void RoutineScheduler::stop(RoutineId id) {
    if (Entry* e = find(id)) halt(*e);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : m_entries)
        if (e->owner == &owner) halt(*e);
}

size_t RoutineScheduler::count(const Component& owner) const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [&](auto& e) {
        // An ended or stopped routine stays in m_entries until the next sweep, so the flags leave
        // it out here.
        return e->owner == &owner && !e->stopped && !e->state.done;
    }));
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineId id) const {
    // The binary search holds because ids are handed out in rising order, appended at the back and
    // erased without reordering.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                               [](const std::unique_ptr<Entry>& e, RoutineId id) { return e->id < id; });
    return it != m_entries.end() && (*it)->id == id ? it->get() : nullptr;
}

// Of two timers for 2.0 and 5.0, the 5.0 one compares as less, so 2.0 sits at the front; at equal
// deadlines the lower id does.
bool RoutineScheduler::Timer::operator<(const Timer& other) const {
    // std::push_heap keeps the greatest first: the greatest here is the soonest.
    return deadline > other.deadline || (deadline == other.deadline && id > other.id);
}

void RoutineScheduler::arm(Entry& e, Phase phase) {
    e.waitFrame = m_time.frameCount();
    // An end-of-frame wait begun in the end-of-frame pass lasts until the next frame's pass; one
    // begun earlier ends in this frame's.
    e.waitBeganAtEnd = phase == Phase::EndOfFrame;
    TimerQueue* queue = nullptr;
    switch (e.state.wait.kind) {
        case WaitKind::Seconds:
            // At game time 10 a wait of 3 gives the deadline 13.
            e.deadline = m_time.gameTime() + e.state.wait.duration;
            queue = &m_scaled;
            break;
        case WaitKind::Realtime:
            e.deadline = m_time.realTime() + e.state.wait.duration;
            queue = &m_real;
            break;
        default:
            e.deadline = 0.0;
            break;
    }
    if (!queue) {
        m_frameWaits.push_back({e.id, &e});
        return;
    }
    // A deadline that is not a number never comes; in the queue it sorts last.
    const double key = std::isnan(e.deadline) ? std::numeric_limits<double>::infinity() : e.deadline;
    queue->push_back({key, e.id});
    std::push_heap(queue->begin(), queue->end());
}

bool RoutineScheduler::ready(const Entry& e, Phase phase) const {
    if (e.stopped || e.state.done || e.running) return false;
    const uint64_t frame = m_time.frameCount();
    if (e.state.wait.kind == WaitKind::EndOfFrame) {
        return phase == Phase::EndOfFrame && (frame > e.waitFrame || !e.waitBeganAtEnd);
    }
    // Clock waits pass the frame test too, so even a zero or negative duration resumes no sooner
    // than the next frame.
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
    // Cleared so that a kind still None afterwards reveals an await on something that set no wait.
    // The leaf is the innermost nested routine; when it ends, control passes to its parent within
    // this same resume call.
    e.state.wait = {};
    std::coroutine_handle<> leaf = e.state.leaf;
    leaf.resume();
    e.running = false;
    // Tested before the error, so an exception from a routine stopped while it ran is dropped
    // without a log line.
    if (e.stopped) {
        e.routine = Routine();
        m_ended = true;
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
    if (e.state.done) {
        // The finished coroutine stays suspended at its end until the sweep destroys its entry.
        m_ended = true;
        return;
    }
    assert(e.state.wait.kind != WaitKind::None &&
           "Routine: co_await only waitSeconds, waitRealtime, nextFrame, endOfFrame or another Routine");
    arm(e, phase);
}

void RoutineScheduler::collect(TimerQueue& queue, double now, Phase phase, std::vector<Waiting>& due) {
    // Held aside until the loop is over: pushed straight back, a timer already past its deadline
    // would return to the front and the loop would not end. A waitSeconds(0) armed this frame is
    // such a timer.
    std::vector<Timer> notYet;
    while (!queue.empty() && queue.front().deadline <= now) {
        std::pop_heap(queue.begin(), queue.end());
        Timer timer = queue.back();
        queue.pop_back();
        Entry* e = find(timer.id);
        if (!e || e->stopped || e->state.done) continue;
        // Armed in this very frame: it waits for the next one.
        if (ready(*e, phase))
            due.push_back({e->id, e});
        else
            notYet.push_back(timer);
    }
    for (const Timer& timer : notYet) {
        queue.push_back(timer);
        std::push_heap(queue.begin(), queue.end());
    }
}

void RoutineScheduler::run(Phase phase) {
    assert(m_looked.empty() && "RoutineScheduler::run: a routine ran a frame; frames run from the loop only");
    // The routines due now are chosen before any resumes: those started or armed while this runs
    // wait for a later pass.
    std::vector<Waiting>& due = m_due;
    due.clear();
    // Routines that wait again during this pass are added to the emptied m_frameWaits, not to the
    // list being walked.
    m_looked.swap(m_frameWaits);
    m_frameWaits.clear();
    for (const Waiting& w : m_looked) {
        if (w.entry->stopped || w.entry->state.done) continue;
        if (ready(*w.entry, phase))
            due.push_back(w);
        else
            m_frameWaits.push_back(w);
    }
    if (phase == Phase::AfterUpdate) {
        collect(m_scaled, m_time.gameTime(), phase, due);
        collect(m_real, m_time.realTime(), phase, due);
    }
    // The frame waits and the two clocks each arrive in their own order; sorting puts ids 4, 2, 3
    // back to 2, 3, 4.
    auto byId = [](const Waiting& a, const Waiting& b) { return a.id < b.id; };
    if (!std::is_sorted(due.begin(), due.end(), byId)) std::sort(due.begin(), due.end(), byId);
    for (const Waiting& w : due) {
        Entry& e = *w.entry;
        // Both checks come right before resuming: the owner may be gone, and a routine resumed
        // earlier in this pass may have stopped this one.
        if (!e.alive && !e.stopped) halt(e);
        if (ready(e, phase)) resume(e, phase);
    }
    m_looked.clear();
    if (!m_ended) return;
    m_ended = false;
    auto gone = [](const auto& e) { return !e->running && (e->stopped || e->state.done); };
    // Waits are dropped before entries because `gone` reads through their Entry pointers. Timers
    // hold only an id, so they may outlive the entry.
    std::erase_if(m_frameWaits, [&](const Waiting& w) { return gone(w.entry); });
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), gone), m_entries.end());
    // A stopped routine leaves its timer behind until the deadline; drop them when they pile up.
    for (TimerQueue* queue : {&m_scaled, &m_real}) {
        // With 10 entries left, up to 84 timers are tolerated. Filtering breaks the heap order, so
        // the heap is rebuilt afterwards.
        if (queue->size() <= 2 * m_entries.size() + 64) continue;
        std::erase_if(*queue, [&](const Timer& t) {
            const Entry* e = find(t.id);
            return !e || e->stopped || e->state.done;
        });
        std::make_heap(queue->begin(), queue->end());
    }
}

}  // namespace hunt
