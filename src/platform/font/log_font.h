#pragma once

#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The numbers below are stored in language files and in the settings.

inline constexpr std::int32_t FW_THIN = 100;
inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_SEMIBOLD = 600;
inline constexpr std::int32_t FW_BOLD = 700;
inline constexpr std::int32_t FW_HEAVY = 900;

inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
inline constexpr std::uint8_t HANGUL_CHARSET = 129;
inline constexpr std::uint8_t GB2312_CHARSET = 134;
inline constexpr std::uint8_t CHINESEBIG5_CHARSET = 136;

inline constexpr std::uint8_t DEFAULT_QUALITY = 0;
inline constexpr std::uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr std::uint8_t ANTIALIASED_QUALITY = 4;

inline constexpr std::uint8_t DEFAULT_PITCH = 0x00;
inline constexpr std::uint8_t FIXED_PITCH = 0x01;
inline constexpr std::uint8_t VARIABLE_PITCH = 0x02;
inline constexpr std::uint8_t FF_ROMAN = 0x10;
inline constexpr std::uint8_t FF_SWISS = 0x20;
inline constexpr std::uint8_t FF_MODERN = 0x30;

namespace font {

/// The font that a caller asks for. It is stored as a 92-byte LOGFONTW, with the fields in this order.
struct log_font_t {
    static constexpr std::size_t stored_size = 92;
    static constexpr std::size_t max_face_length = 31;

    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0; ///< 100 to 900; 0 is FW_NORMAL.
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    std::uint8_t charset = ANSI_CHARSET;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = DEFAULT_QUALITY;
    std::uint8_t pitch_and_family = DEFAULT_PITCH; ///< Picks the substitute when the face is not installed.
    std::u16string face_name{};                    ///< Cut to max_face_length when it is stored.

    friend bool operator==(const log_font_t&, const log_font_t&) = default;
};

/// Nothing unless the bytes are exactly one stored record.
[[nodiscard]] std::optional<log_font_t> decode_log_font(os::byte_view_t bytes);
[[nodiscard]] os::bytes_t encode_log_font(const log_font_t& font);

/// A font together with the way the game lays text out in it. Font sets, the message font setting and the
/// drawing fonts all pass this record around.
struct description_t {
    static constexpr std::uint32_t no_ascii_atlas = 0x1;
    static constexpr std::uint32_t proportional = 0x2;
    /// Turns into the two flags above when the face proves to have a variable pitch.
    static constexpr std::uint32_t detect_pitch = 0x4;

    log_font_t font{};
    std::uint32_t flags = 0; ///< The flags above; higher bits are the drawing font's text flags.

    friend bool operator==(const description_t&, const description_t&) = default;
};

} // namespace font
