/*
 * Forwards each pointer callback to its own list of bound calls, run in list order. All six go
 * through run(), which passes no argument on, so the event's position and movement are dropped
 * here.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(EventTrigger) {
    t.field("pointerDown", &EventTrigger::pointerDown);
    t.field("pointerUp", &EventTrigger::pointerUp);
    t.field("pointerClick", &EventTrigger::pointerClick);
    t.field("beginDrag", &EventTrigger::beginDrag);
    t.field("drag", &EventTrigger::drag);
    t.field("endDrag", &EventTrigger::endDrag);
}

namespace {
void run(const std::vector<BoundCall>& list) {
    // Copied: a call may change the list.
    const std::vector<BoundCall> calls = list;
    // Calls added during the run wait for the next event, and removed ones still run this time.
    for (const BoundCall& call : calls) call.invoke();
}
}  // namespace

void EventTrigger::onPointerDown(const PointerEvent&) { run(pointerDown); }
void EventTrigger::onPointerUp(const PointerEvent&) { run(pointerUp); }
void EventTrigger::onPointerClick(const PointerEvent&) { run(pointerClick); }
void EventTrigger::onBeginDrag(const PointerEvent&) { run(beginDrag); }
void EventTrigger::onDrag(const PointerEvent&) { run(drag); }
void EventTrigger::onEndDrag(const PointerEvent&) { run(endDrag); }

}  // namespace hunt
