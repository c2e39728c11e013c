#include "platform/audio/SdlAudioOutput.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <utility>

namespace hunt {

namespace {

// ALSA prints its own complaints to standard error, a line each (nine on a machine without a sound
// card) while SDL opens the device. They are gathered here instead and said as one line of ours.
struct SoundLibraryMessages {
    int count = 0;
    std::string first;
};

SoundLibraryMessages& soundLibraryMessages() {
    static SoundLibraryMessages messages;
    return messages;
}

// SDL's device watcher keeps asking ALSA on a thread of its own while the audio subsystem is up.
std::mutex& soundLibraryMessagesMutex() {
    static std::mutex mutex;
    return mutex;
}

extern "C" void gatherAlsaMessage(const char* file, int line, const char* function, int, const char* format,
                                  ...) {
    std::lock_guard lock(soundLibraryMessagesMutex());
    SoundLibraryMessages& messages = soundLibraryMessages();
    if (messages.count++ > 0) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    messages.first = std::string(file ? file : "?") + ":" + std::to_string(line) + " (" +
                     (function ? function : "?") + ") " + text;
}

/// Points ALSA's error handler at gatherAlsaMessage, once, when the library is there at all; its
/// handle stays open so the handler does too.
void gatherAlsaMessages() {
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(&gatherAlsaMessage);
        return true;
    }();
    (void)done;
}

/// One line for what the sound library said while the device was being opened.
void reportSoundLibraryMessages() {
    SoundLibraryMessages messages;
    {
        std::lock_guard lock(soundLibraryMessagesMutex());
        std::swap(messages, soundLibraryMessages());
    }
    if (messages.count == 0) return;
    log::info("AUDIO", "the sound library reported " + std::to_string(messages.count) +
                           (messages.count == 1 ? " problem: " : " problems; the first: ") + messages.first);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error) {
    gatherAlsaMessages();
    struct Report {
        ~Report() { reportSoundLibraryMessages(); }
    } report;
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
        // Ending SDL's audio now would wait out the nap of its ALSA device watcher, up to a tenth
        // of a second at start-up; left up, it idles until the program ends.
        error = SDL_GetError();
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
