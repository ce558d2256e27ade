#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// The voice volume of each speaking character.
namespace settings {

inline constexpr std::u16string_view voice_section = u"voice";

enum class gender_t { male, female };

struct speaker_t {
    std::u16string_view prefix; ///< Of the speaker's voice files.
    std::u16string_view value_name;
    std::u16string_view preview_sample; ///< "*" for none.
    std::int32_t control_id;            ///< The check box on the voice page.
    gender_t gender;
};

inline constexpr std::u16string_view default_voice_sample = u"Ms00039";

inline constexpr std::array speakers{
    speaker_t{u"Me", u"MENS", u"*", 1191, gender_t::male},
    speaker_t{u"Ms", u"HEROINE1", default_voice_sample, 1031, gender_t::female},
    speaker_t{u"Mo", u"HEROINE2", default_voice_sample, 1033, gender_t::female},
    speaker_t{u"La", u"LADIES", u"*", 1192, gender_t::female},
};

/// The row after the table, for a voice that has none of its prefixes. It counts as male, and has no stored value.
inline constexpr std::size_t other_speaker = speakers.size();

struct speaker_volume_t {
    std::int16_t percent = 100;
    bool muted = false;
    bool gender_off = false; ///< Follows the switch of the speaker's gender.
    bool unstored = true;    ///< No value was found at start-up, and the speaker has not been heard since.
};

[[nodiscard]] gender_t gender_of(std::size_t row);

/// Of a row up to other_speaker.
[[nodiscard]] speaker_volume_t& speaker_volume(std::size_t row);
void load_speaker_volumes();
[[nodiscard]] bool is_speaker_volume_stored(std::size_t row);
void store_speaker_volume(std::size_t row);

/// Reads the switch from the registry. It is on until the player turns it off.
[[nodiscard]] bool is_gender_enabled(gender_t gender);
/// Stores the switch, and brings that gender's rows up to date in memory and wherever they are stored.
void store_gender_enabled(gender_t gender, bool enabled);

/// Deletes both switches and gives every speaker the full volume, in memory and wherever it is stored.
void restore_default_speaker_volumes();

void reset_speaker_volumes();

} // namespace settings
