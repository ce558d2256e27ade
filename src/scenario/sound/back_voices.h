#pragma once

#include "data/random/xorshift.h"
#include "device/sound/sound_buffer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

/// Voices that murmur behind the scene, one after another in random order. One gives way while its speaker talks.
class back_voice_player_t {
public:
    /// An empty name adds nothing. The volume is in percent.
    void AddBackVoice(std::u16string_view name, std::int32_t volume);
    /// It plays from now on, if it has any voices.
    void start() { playing_ = !items_.empty(); }
    /// Fades out, and forgets its voices.
    void StopBackVoices();
    /// Falls silent at once, and forgets everything.
    void ResetBackVoices();
    /// The next step looks at what is sounding, however recently the last one did.
    void look_again() { timer_ = 0; }

    void StepBackVoices(double seconds);

private:
    struct item_t {
        std::u16string name;
        std::int32_t volume;

        friend bool operator==(const item_t&, const item_t&) = default;
    };

    struct fading_t {
        std::shared_ptr<DSSound> sound;
        double weight = 1;
    };

    void step_fades(double seconds);
    void fade_out_current();
    [[nodiscard]] item_t next_item();
    bool play(const item_t& item);
    bool play_next();

    std::vector<item_t> items_;
    /// What is left of the round, last first.
    std::vector<item_t> shuffled_;
    velmora::Xorshift::xorshift_t<32> engine_;
    std::shared_ptr<DSSound> current_;
    /// It outlasts a voice that gave way, and so keeps the channel quiet until the speaker has finished.
    std::u16string current_name_;
    std::vector<fading_t> fading_;
    bool playing_ = false;
    double timer_ = 0;
};

/// By the numbers that scripts give them.
[[nodiscard]] std::map<std::int32_t, back_voice_player_t>& back_voice_channels();

} // namespace scenario
