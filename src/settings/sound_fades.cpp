/*
 * Keeps a table of running fades and lowers volumes by the lowest level among them. The free
 * functions refuse NaN and clamp levels, then hand over to a single table guarded by a mutex. A
 * change to the table drops its combined factors, and the next request works them out again. The
 * volume functions take the factor from there and apply it to the gain, not to the stored level.
 */
#include "settings/sound_fades.h"

#include "platform/math/convert.h"
#include "settings/loudness.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

namespace {

struct fade_factors_t {
    double music = 1;
    double sound = 1;
};

class sound_fade_table_t {
public:
    sound_fade_id_t add(double level, sound_fade_targets_t affects) {
        const std::lock_guard held(mutex_);
        // The counter may wrap round through the negative numbers, and the loop steps over 0, so 0
        // stays free to mean no fade.
        do {
            last_id_ = math::wrapping_add(last_id_, 1);
        } while (last_id_ == 0);
        fades_[last_id_] = {level, affects};
        factors_.reset();
        return last_id_;
    }

    void set_level(sound_fade_id_t id, double level) {
        const std::lock_guard held(mutex_);
        if (const auto found = fades_.find(id); found != fades_.end()) {
            found->second.level = level;
            factors_.reset();
        }
    }

    void remove(sound_fade_id_t id) {
        const std::lock_guard held(mutex_);
        fades_.erase(id);
        factors_.reset();
    }

    void clear() {
        const std::lock_guard held(mutex_);
        fades_.clear();
        factors_.reset();
    }

    // The pair is copied out under the lock, so both factors come from the same set of fades even
    // when another thread changes one right after.
    fade_factors_t factors() {
        const std::lock_guard held(mutex_);
        if (!factors_) {
            factors_ = lowest_levels();
        }
        return *factors_;
    }

private:
    struct fade_t {
        double level = 1;
        sound_fade_targets_t affects;
    };

    // Fades do not multiply: 0.5 and 0.3 on the music give 0.3, not 0.15. Without fades both
    // factors stay 1. The caller must hold the mutex.
    [[nodiscard]] fade_factors_t lowest_levels() const {
        fade_factors_t lowest;
        for (const auto& [id, fade] : fades_) {
            if (fade.affects.music) {
                lowest.music = std::min(lowest.music, fade.level);
            }
            if (fade.affects.sound) {
                lowest.sound = std::min(lowest.sound, fade.level);
            }
        }
        return lowest;
    }

    std::mutex mutex_;
    std::map<sound_fade_id_t, fade_t> fades_;
    sound_fade_id_t last_id_ = 0;
    /// Empty from a change until the next request.
    std::optional<fade_factors_t> factors_;
};

sound_fade_table_t& sound_fade_table() {
    static sound_fade_table_t table;
    return table;
}

} // namespace

// NaN has to be caught first, since clamping lets it through.
sound_fade_id_t AddSoundFade(double level, sound_fade_targets_t affects) {
    return std::isnan(level) ? 0 : sound_fade_table().add(std::clamp(level, 0.0, 1.0), affects);
}

void SetSoundFadeLevel(sound_fade_id_t id, double level) {
    if (!std::isnan(level)) {
        sound_fade_table().set_level(id, std::clamp(level, 0.0, 1.0));
    }
}

void RemoveSoundFade(sound_fade_id_t id) {
    sound_fade_table().remove(id);
}

void ResetSoundFades() {
    sound_fade_table().clear();
}

// Asking for the factors is what refreshes them. A target counts as lowered only below 1, so a
// fade at full level reports nothing.
sound_fade_targets_t RefreshSoundFades() {
    const fade_factors_t factors = sound_fade_table().factors();
    return {.music = factors.music < 1, .sound = factors.sound < 1};
}

std::int32_t FadedMusicVolume() {
    const std::int32_t volume = settings::sound_levels().music;
    const double factor = sound_fade_table().factors().music;
    // Without a fade the volume is returned untouched, which spares it the rounding of a trip
    // through gain and back.
    if (factor >= 1) {
        return volume;
    }
    return GainToMusicVolume(std::clamp(static_cast<double>(volume) / full_level, 0.0, 1.0) * factor);
}

// Levels are logarithmic, so the factor must be applied to the linear gain: halving that takes off
// about 602 hundredths of a decibel, not half the level.
std::int32_t FadedSoundVolume(std::int32_t level) {
    const double factor = sound_fade_table().factors().sound;
    return factor < 1 ? VolumeToLevel(AttenuationToGain(LevelToAttenuation(level)) * factor) : level;
}
