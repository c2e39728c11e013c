/*
 * Gives the silent output its one effect, a "sound" record in the event log for each voice start,
 * and provides the call that installs it.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cmath>

namespace hunt {

void NullAudioOutput::voiceStarted(const VoiceStart& start) {
    // Rounded so a script reads 0.3, not the float's 0.30000001192092896.
    const double volume = std::round(double(start.volume) * 1e4) / 1e4;
    nlohmann::ordered_json data = {
        {"clip", start.clip}, {"object", start.object}, {"volume", volume}, {"oneShot", start.oneShot}};
    // A spec with one entry adds nothing to the clip's name; {"clip": "gunshot", "pitch": 0.9} has
    // two and is recorded.
    if (start.spec.is_object() && start.spec.size() > 1) data["spec"] = start.spec;
    if (start.loop) data["loop"] = true;
    EventLog::instance().record("sound", std::move(data));
}

namespace audio {
void installNullOutput(Engine& engine) {
    engine.service<AudioEngine>().setOutput(std::make_unique<NullAudioOutput>());
}
}  // namespace audio

}  // namespace hunt
