/*
 * Turns a font record into its 92 stored bytes and back. Both functions walk the fields in the
 * same order, so a field moved in one must move in the other: five 4-byte numbers, eight single
 * bytes and 32 two-byte units of face name make 20 + 8 + 64 = 92.
 */
#include "platform/font/log_font.h"

#include <string_view>

namespace font {
namespace {

constexpr std::size_t face_field_length = log_font_t::max_face_length + 1;

} // namespace

std::optional<log_font_t> decode_log_font(os::byte_view_t bytes) {
    if (bytes.size() != log_font_t::stored_size) {
        return std::nullopt;
    }
    os::byte_reader_t in(bytes);
    // A braced list is evaluated from left to right, so the reads follow the stored order.
    return log_font_t{
        .height = in.i32(),
        .width = in.i32(),
        .escapement = in.i32(),
        .orientation = in.i32(),
        .weight = in.i32(),
        .italic = in.u8() != 0,
        .underline = in.u8() != 0,
        .strike_out = in.u8() != 0,
        .charset = in.u8(),
        .out_precision = in.u8(),
        .clip_precision = in.u8(),
        .quality = in.u8(),
        .pitch_and_family = in.u8(),
        .face_name = in.fixed_wide_text(log_font_t::max_face_length),
    };
}

os::bytes_t encode_log_font(const log_font_t& font) {
    os::byte_writer_t out;
    out.i32(font.height).i32(font.width).i32(font.escapement).i32(font.orientation).i32(font.weight);
    out.u8(font.italic).u8(font.underline).u8(font.strike_out).u8(font.charset);
    out.u8(font.out_precision).u8(font.clip_precision).u8(font.quality).u8(font.pitch_and_family);
    // The cut to 31 units leaves room for a terminator in the field of 32.
    out.fixed_wide_text(std::u16string_view(font.face_name).substr(0, log_font_t::max_face_length), face_field_length);
    return out.take();
}

} // namespace font
