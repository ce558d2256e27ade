/*
 * Reads the tags that a text holds, and copies texts without them. D3DFont_QualifySelector tells
 * the grapheme parser which marks open a tag, and the read functions turn what lies between the
 * marks into a colour, an icon number or a transform. Malformed input is not refused: what cannot
 * be read as a number counts as 0, and large values are clamped or wrap.
 */
#include "device/text/markup.h"

#include "foundation/strings/graphemes.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr float radians_per_degree = 0.017453292f;
constexpr gfx::color_t rgb_bits = 0x00ffffff;

/// As the C library reads one: blanks, a sign and "0x" may lead, and what follows the digits is ignored.
std::int64_t read_hexadecimal(std::u16string_view text) {
    // Stops at the first unit beyond ASCII, which narrowing to char could turn into something
    // else. Too many digits give the largest 64-bit value, which the callers bring into their own
    // range.
    const std::string ascii(text.begin(), std::ranges::find_if(text, [](char16_t c) { return c > 0x7f; }));
    return std::strtoll(ascii.c_str(), nullptr, 16);
}

bool take(std::u16string_view& text, char16_t mark) {
    const bool found = text.starts_with(mark);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

std::int32_t take_integer(std::u16string_view& text) {
    const bool negative = !take(text, u'+') && take(text, u'-');
    std::int32_t value = 0;
    for (; !text.empty() && text[0] >= u'0' && text[0] <= u'9'; text.remove_prefix(1)) {
        value = math::wrapping_add(math::wrapping_mul(value, 10), text[0] - u'0');
    }
    return negative ? math::wrapping_sub(0, value) : value;
}

} // namespace

int D3DFont_QualifySelector::operator()(int opening) const {
    if (!tags_) {
        return 0;
    }
    switch (opening) {
    case '[': return ']';
    case '{': return '}';
    case '<': return angle_tags_ ? '>' : 0;
    default: return 0;
    }
}

gfx::color_t read_color_tag(std::u16string_view tag, gfx::color_t base) {
    if (tag.empty()) {
        return base;
    }
    const auto color = static_cast<gfx::color_t>(
        std::min<std::int64_t>(read_hexadecimal(tag), std::numeric_limits<gfx::color_t>::max()));
    // Six digits leave the top byte 0, which counts as opaque, so [FF0000] is solid red.
    // [80FF0000] over a base alpha of 128 gets 128 * 128 / 255 = 64.
    const std::uint32_t alpha = color <= rgb_bits ? 0xff : gfx::alpha_of(color);
    return gfx::with_alpha(color, alpha * gfx::alpha_of(base) / 255);
}

std::int32_t read_icon_tag(std::u16string_view tag) {
    using limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(read_hexadecimal(tag), limits::min(), limits::max()));
}

std::optional<glyph_transform_t> read_angle_tag(std::u16string_view tag, std::int32_t font_height) {
    if (tag.empty()) {
        return std::nullopt;
    }
    const auto take_shift = [&] {
        return static_cast<float>(take_integer(tag)) * static_cast<float>(font_height) / 100;
    };
    glyph_transform_t transform{.angle = static_cast<float>(take_integer(tag)) * radians_per_degree};
    if (take(tag, u':')) {
        transform.shift.y = take_shift();
        if (take(tag, u',')) {
            // The first number was taken for y; a comma makes it x. At a font height of 50,
            // 0:-10,20 shifts by (-5, 10).
            transform.shift = {transform.shift.y, take_shift()};
        }
    }
    return transform;
}

gfx::color_t GreyColour(gfx::color_t color, bool grey) {
    if (!grey) {
        return color | rgb_bits;
    }
    const auto [darkest, lightest] = std::minmax({gfx::red_of(color), gfx::green_of(color), gfx::blue_of(color)});
    // Halfway between the weakest and strongest channel, so pure red gives (0 + 255) / 2 = 127.
    const std::uint32_t lightness = (darkest + lightest) / 2;
    return gfx::argb(gfx::alpha_of(color), lightness, lightness, lightness);
}

std::u16string CopyGraphemes(std::size_t capacity, std::u16string_view text, std::uint32_t flags) {
    const std::size_t limit = capacity > 0 ? capacity - 1 : 0;
    std::u16string copy;
    const auto append = [&](std::u16string_view units) {
        // The copy never outgrows the limit, so the subtraction cannot wrap. The last grapheme may
        // be cut in the middle.
        copy += units.substr(0, limit - copy.size());
        return copy.size() < limit;
    };
    GRAPHEME::ParseText(
        text, [&](const GRAPHEME::SSEGMENT& grapheme) { return append(grapheme.of(text)); },
        [&](const GRAPHEME::SSEGMENT&) { return append(u"\n"); }, D3DFont_QualifySelector(flags));
    return copy;
}
