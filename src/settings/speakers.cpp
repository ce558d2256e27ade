/*
 * Holds a volume for each speaker row and mirrors the rows of the table in the registry, one
 * packed number each, beside a switch for each gender. Loading starts from the defaults and lays
 * the stored values over them. Changes that touch several rows write back only those that already
 * have a value, so the others still count as not chosen by the player.
 */
#include "settings/speakers.h"

#include "foundation/system/registry.h"

#include <optional>

namespace settings {
namespace {

// A stored volume is the percentage in the low half, and these.
constexpr std::int32_t muted_bit = 0x10000;
constexpr std::int32_t gender_off_bit = 0x20000;

// One row more than the table, so that other_speaker is a valid index.
constinit std::array<speaker_volume_t, other_speaker + 1> volumes{};

std::u16string_view switch_name(gender_t gender) {
    return gender == gender_t::male ? u"male" : u"female";
}

// Storing a row without a value would create one and clear its unstored flag.
void update_if_stored(std::size_t row) {
    if (is_speaker_volume_stored(row)) {
        store_speaker_volume(row);
    }
}

} // namespace

gender_t gender_of(std::size_t row) {
    return row < speakers.size() ? speakers[row].gender : gender_t::male;
}

// A row beyond other_speaker throws std::out_of_range.
speaker_volume_t& speaker_volume(std::size_t row) {
    return volumes.at(row);
}

void load_speaker_volumes() {
    reset_speaker_volumes();
    for (std::size_t row = 0; row < speakers.size(); ++row) {
        if (const std::optional<std::int32_t> word = RegistryReadDword(voice_section, speakers[row].value_name)) {
            // The cast keeps the low half only, so 0x10050 is read as 80 percent, muted.
            volumes[row] = {
                .percent = static_cast<std::int16_t>(*word), .muted = (*word & muted_bit) != 0, .unstored = false};
        }
        // The gender's switch decides, not the bit in the stored number, and it also applies to a
        // speaker without a value.
        volumes[row].gender_off = !is_gender_enabled(gender_of(row));
    }
}

bool is_speaker_volume_stored(std::size_t row) {
    return row < speakers.size() && RegistryValue(voice_section, speakers[row].value_name);
}

void store_speaker_volume(std::size_t row) {
    speaker_volume_t& volume = speaker_volume(row);
    // Left set, the flag would make the speaker's first line put the default over the player's choice.
    volume.unstored = false;
    if (row < speakers.size()) {
        // The unsigned cast keeps the sign of a negative percentage out of the flag bits. 80
        // percent, muted, with the gender off gives 0x30050.
        const std::int32_t word = static_cast<std::uint16_t>(volume.percent) | (volume.muted ? muted_bit : 0) |
                                  (volume.gender_off ? gender_off_bit : 0);
        RegistryWriteDword(word, voice_section, speakers[row].value_name);
    }
}

bool is_gender_enabled(gender_t gender) {
    return RegistryReadDword(voice_section, switch_name(gender)).value_or(1) != 0;
}

void store_gender_enabled(gender_t gender, bool enabled) {
    RegistryWriteDwordUnlessDefault(voice_section, switch_name(gender), enabled, 1);
    for (std::size_t row = 0; row < volumes.size(); ++row) {
        if (gender_of(row) == gender) {
            volumes[row].gender_off = !enabled;
            update_if_stored(row);
        }
    }
}

void restore_default_speaker_volumes() {
    RegistryDelete(voice_section, switch_name(gender_t::male));
    RegistryDelete(voice_section, switch_name(gender_t::female));
    // The reset must precede the loop, which writes out what is in memory.
    reset_speaker_volumes();
    for (std::size_t row = 0; row < speakers.size(); ++row) {
        update_if_stored(row);
    }
}

void reset_speaker_volumes() {
    volumes = {};
}

} // namespace settings
