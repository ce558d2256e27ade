#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <string>

namespace velmora::sound {

enum class voice_flag_t {
    speaker = fld_bit(0x06, 0), ///< Handed to the query for the speaker's volume.
};

/// One voice line. A name that begins with '*' is in the sound folder, any other in the voice folder.
struct voiceinf_t {
    std::uint32_t key = 0;     ///< See voice_key().
    std::int16_t priority = 0; ///< Of the whole category, on its record with id 0. Lower plays first.
    fld_flags_t<voice_flag_t, 0x06, 1> flags;
    std::u16string name;
    std::int16_t volume_percent = 0;
    std::array<std::u16string, 2> alternatives; ///< Empty when absent.

    [[nodiscard]] std::int16_t id() const { return static_cast<std::int16_t>(key); }
    [[nodiscard]] std::int8_t sub() const { return static_cast<std::int8_t>(key >> 16); }
    [[nodiscard]] std::int8_t category() const { return static_cast<std::int8_t>(key >> 24); }

    [[nodiscard]] std::uint32_t fld_key() const { return key; }
    static constexpr std::size_t fld_size = 80;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.key);
        field(0x04, self.priority);
        field(0x06, self.flags);
        field(0x08, self.name, 11);
        field(0x1e, self.volume_percent);
        field(0x20, self.alternatives[0], 12);
        field(0x38, self.alternatives[1], 12);
    }
};

[[nodiscard]] constexpr std::uint32_t voice_key(std::int32_t id, std::int32_t sub, std::int32_t category) {
    const auto bits = [](std::int32_t value, std::uint32_t mask) { return static_cast<std::uint32_t>(value) & mask; };
    return bits(category, 0xff) << 24 | bits(sub, 0xff) << 16 | bits(id, 0xffff);
}

inline constinit fld_t<voiceinf_t> voice_table{u"btVoice"};

[[nodiscard]] inline const voiceinf_t* find_voiceinf(std::uint32_t key) {
    return voice_table.find(key);
}

[[nodiscard]] inline const voiceinf_t* find_voiceinf(std::int32_t id, std::int32_t sub, std::int32_t category) {
    return find_voiceinf(voice_key(id, sub, category));
}

} // namespace velmora::sound
