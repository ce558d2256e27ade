#pragma once

#include "effect/effect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// Plays an effect sound ("sound\NAME") at once, or after the delay through a CSoundEffect. The loudness is the
/// percent times CEffect::VolumePercent times the faded sound volume. A name played less than 0.05 s ago is skipped.
/// True in every case but a delayed sound that could not be made.
bool PlaySoundEffect(std::u16string_view name, std::int32_t volume_percent, double delay);
bool PlaySoundEffect(std::string_view name, std::int32_t volume_percent, double delay);

/// False while the name's hold-off runs; otherwise starts it.
bool CheckSoundHoldOff(std::u16string_view name);
/// Counted down by CEffect::UpdateAll in frames that take time.
void CountDownSoundHoldOffs(double seconds);
void ClearSoundHoldOffs();

/// Where sounds go: the path and the attenuation in hundredths of a decibel. The sound device by default.
[[nodiscard]] std::function<void(std::u16string_view path, std::int32_t attenuation)>& SoundEffectPlayer();

/// A sound that waits out its delay as an effect of the never-drawn group, then plays once and ends.
class CSoundEffect : public CEffect {
public:
    CSoundEffect(std::u16string name, std::int32_t volume_percent, double delay);
    bool Update(double seconds) override;

    /// From the sound folder; otherwise it is a voice.
    bool sound = true;
    std::u16string name;
    std::int32_t percent;
};
