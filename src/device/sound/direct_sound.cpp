/*
 * Keeps at most one device, which owns a mixer, the output opened on that mixer if there is one,
 * and a list of weak references to the sounds made from it. A file passes from LoadFile through
 * DecodeSound and AmplifySound to CreateBuffer, which gives the samples to the mixer and wraps the
 * resulting buffer in a DSSound. Callers own the sounds, while the device reaches them through its
 * list to pass on a new ceiling or to detach them when it is destroyed. Initialize therefore has
 * to come before a sound is made, and a second Initialize detaches the sounds of the first device.
 */
#include "device/sound/direct_sound.h"

#include "foundation/files/file_lookup.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"

#include <algorithm>
#include <utility>

namespace {

std::unique_ptr<DirectSound>& the_device() {
    // Left alone at exit: the timers that its sounds hold may be gone by then.
    static auto& device = *new std::unique_ptr<DirectSound>;
    return device;
}

// Nothing is copied between this and a device's own ceiling. If -500 is set here and a device is
// then made, SoundCeiling gives 0, and after Release it gives -500 again.
std::int32_t ceiling_without_device = 0;

} // namespace

HRESULT DirectSound::Initialize(sound_output_t output) {
    Release();
    if (output == sound_output_t::device) {
        the_device() = open_sound_card();
        if (the_device()) {
            return S_OK;
        }
        DebugPrint("%s: no sound device could be opened, so the game plays without sound.", "DirectSound::Initialize");
    }
    // A failed attempt to open the card ends up here too, so S_FALSE still leaves a device on
    // which CreateBuffer can work.
    the_device().reset(
        new DirectSound(output == sound_output_t::by_hand ? audio::pace_t::mixing : audio::pace_t::clock));
    return output == sound_output_t::device ? S_FALSE : S_OK;
}

std::unique_ptr<DirectSound> DirectSound::open_sound_card() {
    std::unique_ptr<DirectSound> device(new DirectSound(audio::pace_t::mixing));
    device->output_ = audio::output_t::open(device->mixer_);
    if (!device->output_) {
        return nullptr;
    }
    device->drivers_.push_back(ReportSoundDriver(device->output_->driver()));
    return device;
}

void DirectSound::Release() {
    the_device().reset();
}

DirectSound* DirectSound::Get() {
    return the_device().get();
}

// The list holds shared pointers, so no sound can vanish during the loop. The members are
// destroyed after this body in reverse order, which ends output_ before the mixer_ it was opened
// on.
DirectSound::~DirectSound() {
    for (const std::shared_ptr<DSSound>& sound : live_sounds()) {
        sound->detach();
    }
}

HRESULT DirectSound::CreateBuffer(std::shared_ptr<DSSound>& out, std::uint32_t flags, audio::pcm_t sound) {
    out.reset();
    DirectSound* const device = Get();
    if (!device) {
        return E_FAIL;
    }
    // Chosen before the sound is moved away. A null buffer for a playable format is blamed on the
    // arguments, otherwise on the format.
    const HRESULT failure = sound.format.is_playable() ? E_INVALIDARG : DSERR_BADFORMAT;
    std::unique_ptr<audio::buffer_t> buffer = device->mixer_.create_buffer(std::move(sound));
    if (!buffer) {
        DebugPrint("%s: %s", "DirectSound::CreateBuffer", HResultName(failure));
        return failure;
    }
    out.reset(new DSSound(std::move(buffer), flags, device->ceiling_));
    // Expired entries go whenever a sound is made, so the list does not grow with every sound ever
    // played. New ones join at the end, which keeps the oldest first for find_scene_sound.
    std::erase_if(device->sounds_, [](const std::weak_ptr<DSSound>& listed) { return listed.expired(); });
    device->sounds_.push_back(out);
    return S_OK;
}

HRESULT DirectSound::CreateWaveBuffer(std::u16string_view path, std::shared_ptr<DSSound>& out, std::uint32_t flags,
                                      std::uint32_t requested_length, float gain) {
    out.reset();
    // Checked here as well as in CreateBuffer, so that no file is read and decoded in vain.
    if (!Get()) {
        return E_FAIL;
    }
    std::optional<audio::pcm_t> sound = DecodeFile(path, requested_length, gain);
    const HRESULT result = sound ? CreateBuffer(out, flags, std::move(*sound)) : E_FAIL;
    if (FAILED(result)) {
        DebugPrintW(u"%S: %S \"%s\"", "DirectSound::CreateWaveBuffer", HResultName(result), ShownPath(path));
    }
    return result;
}

HRESULT DirectSound::PlayWave(std::u16string_view path, std::int32_t attenuation, std::uint32_t flags, float gain) {
    std::shared_ptr<DSSound> sound;
    const HRESULT result = CreateWaveBuffer(path, sound, flags, 0, gain);
    if (SUCCEEDED(result)) {
        sound->SetVolume(attenuation);
        // The local pointer ends with this function and the device's list is weak, so from here on
        // only PlayAndDelete can see to it that the sound lives on.
        sound->PlayAndDelete();
    }
    return result;
}

std::optional<audio::pcm_t> DirectSound::DecodeFile(std::u16string_view path, std::uint32_t requested_length,
                                                    float gain) {
    constexpr std::size_t whole_file = 0;
    // A requested length of 1000 loads 1044 bytes, the header and the samples. The length is
    // widened to std::size_t before the header is added.
    const auto file =
        LoadFile(path, requested_length == 0 ? whole_file : std::size_t{requested_length} + wave_header_size);
    std::optional<audio::pcm_t> sound = file ? DecodeSound(*file, path, requested_length) : std::nullopt;
    if (sound) {
        AmplifySound(*sound, gain);
    }
    return sound;
}

std::optional<wave_header_t> DirectSound::DecodeFileHeader(std::u16string_view path) {
    const auto head = LoadFile(path, wave_header_size);
    return head ? DecodeSoundHeader(*head, path) : std::nullopt;
}

std::vector<std::shared_ptr<DSSound>> DirectSound::GetBufferList() {
    return Get() ? Get()->live_sounds() : std::vector<std::shared_ptr<DSSound>>();
}

std::vector<std::shared_ptr<DSSound>> DirectSound::live_sounds() const {
    std::vector<std::shared_ptr<DSSound>> live;
    for (const std::weak_ptr<DSSound>& listed : sounds_) {
        if (std::shared_ptr<DSSound> sound = listed.lock()) {
            live.push_back(std::move(sound));
        }
    }
    return live;
}

void DirectSound::SetCeiling(std::int32_t ceiling) {
    // Stored as well as passed on, because CreateBuffer gives this value to sounds made later.
    ceiling_ = ceiling;
    for (const std::shared_ptr<DSSound>& sound : live_sounds()) {
        sound->set_ceiling(ceiling);
    }
}

std::int32_t SoundCeiling() {
    const DirectSound* const device = DirectSound::Get();
    return device ? device->GetCeiling() : ceiling_without_device;
}

void set_sound_ceiling(std::int32_t ceiling) {
    if (DirectSound* const device = DirectSound::Get()) {
        device->SetCeiling(ceiling);
    } else {
        ceiling_without_device = ceiling;
    }
}

std::shared_ptr<DSSound> find_scene_sound(std::u16string_view name) {
    const std::vector<std::shared_ptr<DSSound>> live = DirectSound::GetBufferList();
    const auto found = std::ranges::find(live, name, &DSSound::GetName);
    // An empty name would match a sound whose own name is empty, so it finds nothing.
    return name.empty() || found == live.end() ? nullptr : *found;
}
