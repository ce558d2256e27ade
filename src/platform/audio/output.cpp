/*
 * Opens an SDL audio device whose callback pulls frames from a mixer. The default device is tried
 * first, then the listed ones by name. On success the hold on the audio subsystem passes to the
 * returned object, whose destructor gives it back; on failure open() gives it back itself.
 */
#include "platform/audio/output.h"

#include <SDL.h>

#include <utility>

namespace audio {
namespace {

/// 23 ms: short enough for a click to sound at once, long enough to ride out a busy frame.
constexpr Uint16 device_block_frames = 1024;

// SDL calls this on its audio thread with a size in bytes: 1024 stereo frames are 4096 bytes, or
// 2048 samples. mix() overwrites the whole block, so it need not be cleared.
void SDLCALL pull_samples(void* mixer, Uint8* stream, int byte_count) {
    static_cast<mixer_t*>(mixer)->mix({reinterpret_cast<std::int16_t*>(stream), byte_count / sizeof(std::int16_t)});
}

/// 0 on failure. SDL converts when the device wants another format.
SDL_AudioDeviceID open_device(const char* name, mixer_t& mixer) {
    SDL_AudioSpec wanted{};
    wanted.freq = output_format.samples_per_second;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = output_format.channels;
    wanted.samples = device_block_frames;
    wanted.callback = pull_samples;
    wanted.userdata = &mixer;
    return SDL_OpenAudioDevice(name, SDL_FALSE, &wanted, nullptr, 0);
}

std::string default_device_name() {
    std::string result = "Default";
#if SDL_VERSION_ATLEAST(2, 24, 0)
    char* name = nullptr;
    SDL_AudioSpec ignored{};
    // SDL allocates the name for the caller, so it is copied and then freed. On failure the
    // fallback text stays.
    if (SDL_GetDefaultAudioInfo(&name, &ignored, SDL_FALSE) == 0 && name) {
        result = name;
        SDL_free(name);
    }
#endif
    return result;
}

} // namespace

std::unique_ptr<output_t> output_t::open(mixer_t& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    if (const SDL_AudioDeviceID device = open_device(nullptr, mixer)) {
        return std::unique_ptr<output_t>(new output_t(device, default_device_name()));
    }
    const int device_count = SDL_GetNumAudioDevices(SDL_FALSE);
    for (int i = 0; i < device_count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, SDL_FALSE);
        // A null name is passed over, since SDL would take it as a request for the default device
        // again.
        if (const SDL_AudioDeviceID device = name ? open_device(name, mixer) : 0) {
            return std::unique_ptr<output_t>(new output_t(device, name));
        }
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
}

output_t::output_t(std::uint32_t device, std::string name) : device_(device) {
    SDL_version version{};
    SDL_GetVersion(&version);
    driver_ = {std::move(name), SDL_GetCurrentAudioDriver(), {version.major, version.minor, version.patch, 0}};
    // SDL opens devices paused; the callback starts from here on.
    SDL_PauseAudioDevice(device_, SDL_FALSE);
}

output_t::~output_t() {
    // Once this returns the callback no longer runs, so the mixer may be destroyed afterwards.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace audio
