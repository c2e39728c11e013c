/*
 * Advances the scaled and the real clock once per frame.
 */
#include "platform/core/Time.h"

#include "platform/core/Log.h"

namespace hunt {

void Time::setTargetFrameRate(int fps) {
    m_targetFrameRate = fps;
    EventLog::instance().record("targetFrameRate", {{"fps", fps}});
}

void Time::beginFrame(float realSeconds) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    // The cap comes before both sums: a stall of 2 s adds only 1/3 s to realTime as well.
    if (realSeconds > kMaxFrameTime) realSeconds = kMaxFrameTime;
    m_unscaledDeltaTime = realSeconds;
    m_deltaTime = realSeconds * m_timeScale;
    m_gameTime += m_deltaTime;
    m_realTime += realSeconds;
    ++m_frameCount;
}

}  // namespace hunt
