#include "platform/render/QualitySettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace hunt {

namespace {
// Low levels are for phones with little memory: a smaller picture, fewer particles, a shorter
// view. Shadow maps only from "high".
const QualityPreset kPresets[QualitySettings::kLevels] = {
    {"low", 0.7f, 0, 300, 0.6f, 0, 6.0f, 0.5f},
    {"medium", 0.85f, 0, 800, 0.8f, 128, 4.0f, 0.7f},
    {"high", 1.0f, 1, 1500, 1.0f, 128, 3.0f, 0.9f},
    {"ultra", 1.0f, 2, 3000, 1.0f, 256, 2.0f, 1.0f},
};
}  // namespace

const QualityPreset& QualitySettings::presetFor(int level) {
    return kPresets[std::clamp(level, 0, kLevels - 1)];
}

void QualitySettings::setQualityLevel(int level) {
    int clamped = std::clamp(level, 0, kLevels - 1);
    if (clamped != level)
        log::warn("RENDER", "quality level " + std::to_string(level) + " is not 0..3; using " +
                                std::to_string(clamped));
    m_level = clamped;
    if (m_engine && m_engine->headless()) EventLog::instance().record("quality", {{"level", m_level}});
}

}  // namespace hunt
