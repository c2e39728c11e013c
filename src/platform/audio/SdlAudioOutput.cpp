#include "platform/audio/SdlAudioOutput.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <SDL.h>

namespace hunt {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->m_device = device;
    SDL_PauseAudioDevice(device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (m_device == 0) return;
    // Closing waits for the callback to return, so the mixer outlives its last use.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    output->m_mixer.render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void SdlAudioOutput::submit(std::vector<audio::MixVoice> voices, float globalVolume) {
    m_mixer.submit(std::move(voices), globalVolume);
}

namespace audio {
bool installSdlOutput(Engine& engine) {
    std::string error;
    std::unique_ptr<SdlAudioOutput> sdl = SdlAudioOutput::open(error);
    if (!sdl) {
        log::warn("AUDIO",
                  "no sound device (" + error + "); sounds are recorded in the event log, not heard");
        installNullOutput(engine);
        return false;
    }
    log::info("AUDIO", "sound device open");
    engine.service<AudioEngine>().setOutput(std::move(sdl));
    return true;
}
}  // namespace audio

}  // namespace hunt
