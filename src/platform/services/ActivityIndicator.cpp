/*
 * Keeps a busy flag that show raises and that falls at hide, or in the first Input phase whose
 * scene load count differs from the one show noted.
 */
#include "platform/services/ActivityIndicator.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hunt {

void ActivityIndicator::show(ActivityIndicatorStyle style) {
    m_showing = true;
    m_shownAtLoad = m_engine.scenes().loadCount();
    EventLog::instance().record("activity",
                                {{"style", style == ActivityIndicatorStyle::Large ? "large" : "small"}});
}

void ActivityIndicator::hide() { m_showing = false; }

void ActivityIndicator::onPhase(FramePhase phase, float) {
    if (phase == FramePhase::Input && m_showing && m_engine.scenes().loadCount() != m_shownAtLoad) hide();
}

}  // namespace hunt
