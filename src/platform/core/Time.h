#pragma once
// Time: the frame clock. Each frame the real frame time (capped at 1/3 s) is scaled by the time
// scale to give the frame time; game time sums frame times, real time sums real frame times.
// Headless runs feed a fixed real frame time, so a run is repeatable.

#include <cstdint>

namespace hunt {

class Time {
public:
    /// Fixed physics step, seconds of scaled time.
    static constexpr float kFixedDeltaTime = 0.02f;
    /// Longest real frame time one frame may account for, seconds.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    float timeScale() const { return m_timeScale; }
    /// 0 freezes the game; waits in real time go on. Negative values are taken as 0.
    void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Scaled seconds of this frame.
    float deltaTime() const { return m_deltaTime; }
    /// Real seconds of this frame.
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Scaled seconds since start.
    double gameTime() const { return m_gameTime; }
    /// Real seconds since start.
    double realTime() const { return m_realTime; }
    /// Frames begun since start; the first frame is 1.
    uint64_t frameCount() const { return m_frameCount; }

    /// Frames per second the loop aims for; -1 runs as fast as the display allows.
    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps);

    /// Starts a frame that took `realSeconds` of real time.
    void beginFrame(float realSeconds);

private:
    float m_timeScale = 1.0f;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    uint64_t m_frameCount = 0;
    int m_targetFrameRate = -1;
};

}  // namespace hunt
