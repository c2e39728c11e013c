#pragma once
// QualitySettings: the four quality presets (0 low to 3 ultra) and the level in force, an engine
// service. The game sets the level from the saved graphics setting; the renderer reads the preset
// each frame, so a change applies at once. Headless runs record each change in the event log
// ("quality", {"level": n}). Anti-aliasing is no preset's: it is the Antialiasing effect (FXAA)
// on a camera, which the low levels switch off; multisampling would cost llvmpipe far more.

#include <string>

namespace hunt {

class Engine;

struct QualityPreset {
    std::string name;
    /// Scene pixels per screen pixel; the UI is always drawn at full size.
    float renderScale = 1.0f;
    /// 0: blob shadows only; 1: a shadow map for the sun (1024); 2: a finer one (2048).
    int shadowQuality = 0;
    /// Most particles one system may keep alive.
    int maxParticles = 1000;
    /// Factor on every renderer's draw distance (and on where far instances turn simpler).
    float drawDistanceScale = 1.0f;
    /// Largest water reflection texture, pixels (0: no reflections).
    int maxReflectionSize = 256;
    /// Instanced details (grass, stones) that look smaller than this radius in pixels thin out
    /// with distance: fewer tufts far away, as many where they are big.
    float detailPixels = 2.0f;
    /// Factor on the distances from which far meshes draw their coarser copies.
    float lodDistanceScale = 1.0f;
};

class QualitySettings {
public:
    static constexpr int kLevels = 4;

    QualitySettings() = default;
    explicit QualitySettings(Engine& engine) : m_engine(&engine) {}

    /// Clamped to 0..3.
    void setQualityLevel(int level);
    int qualityLevel() const { return m_level; }
    const QualityPreset& preset() const { return presetFor(m_level); }
    static const QualityPreset& presetFor(int level);

private:
    Engine* m_engine = nullptr;
    int m_level = 3;
};

}  // namespace hunt
