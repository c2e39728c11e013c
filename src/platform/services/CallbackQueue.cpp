/*
 * Holds callbacks with their due time and the frame of posting, and in the Input phase runs the
 * due ones in posting order, not by due time.
 */
#include "platform/services/CallbackQueue.h"

namespace hunt {

void CallbackQueue::post(double delaySeconds, std::function<void()> callback) {
    const Time& t = m_engine.time();
    m_items.push_back(
        {t.realTime() + (delaySeconds > 0 ? delaySeconds : 0.0), t.frameCount(), std::move(callback)});
}

void CallbackQueue::onPhase(FramePhase phase, float) {
    if (phase != FramePhase::Input) return;
    const Time& t = m_engine.time();
    // Callbacks may post more; those wait for a later frame.
    std::vector<Item> due;
    std::vector<Item> waiting;
    for (Item& item : m_items) {
        // The strict frame test holds back even a zero delay until a later frame; the small margin
        // absorbs rounding in the time sum.
        if (item.postedFrame < t.frameCount() && item.due <= t.realTime() + 1e-9)
            due.push_back(std::move(item));
        else
            waiting.push_back(std::move(item));
    }
    m_items = std::move(waiting);
    for (Item& item : due) item.callback();
}

}  // namespace hunt
