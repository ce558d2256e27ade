/*
 * Splits a message into graphemes, line breaks and tags, and hands them to a visitor in order.
 * for_each_piece lets the parser find the brackets, and read_tag decides what each tag means.
 * Stripping and measuring use the same walk, but with flags of 0 instead of a font's. Curly
 * brackets open a tag whatever the flags are.
 */
#include "scenario/message/message_text.h"

#include "device/text/icon_sheet.h"
#include "device/text/markup.h"
#include "foundation/strings/graphemes.h"
#include "platform/os/code_page.h"
#include "settings/settings.h"

namespace scenario {
namespace {

using GRAPHEME::SSEGMENT;
using kind_t = message_piece_t::kind_t;

bool names_icon(std::u16string_view content) {
    // Without an icon texture no tag is an icon, so "{1F}" becomes an unknown tag.
    return font_icons().texture && !content.empty() &&
           content.find_first_not_of(u"0123456789abcdefABCDEF") == content.npos;
}

message_piece_t read_tag(std::u16string_view message, int closing, const SSEGMENT& inside) {
    const std::u16string_view content = inside.of(message);
    // One unit more at each end takes in the brackets, so an unknown tag can be shown as it was
    // written.
    const std::u16string_view whole = SSEGMENT{inside.start - 1, inside.end + 1}.of(message);
    const bool closed = inside.end < std::ssize(message);
    if (!closed) {
        return {kind_t::unknown_tag, whole};
    }
    // Tested before the icon, so "{AB/CD}" is the base AB with the reading CD, while "{AB}" can be
    // an icon.
    if (const std::optional<ruby_t> ruby = split_ruby(closing, content)) {
        return {kind_t::ruby, ruby->base, ruby->reading};
    }
    if (closing == ']') {
        return {kind_t::color, content};
    }
    return {closing == '}' && names_icon(content) ? kind_t::icon : kind_t::unknown_tag, whole};
}

} // namespace

int Script_QualifySelector::operator()(int opening) const {
    return opening == '{' ? '}' : D3DFont_QualifySelector(flags_)(opening);
}

std::optional<ruby_t> split_ruby(int closing, std::u16string_view content) {
    const std::size_t slash = content.find(u'/');
    // A base is required, but a reading is not: "{/x}" is no ruby and "{x/}" is one with an empty
    // reading. The first slash divides, so further ones belong to the reading.
    if (closing != '}' || slash == 0 || slash == content.npos) {
        return std::nullopt;
    }
    return ruby_t{content.substr(0, slash),
                  settings::message().use_ruby ? content.substr(slash + 1) : std::u16string_view()};
}

void for_each_piece(std::u16string_view message, std::uint32_t flags,
                    const std::function<void(const message_piece_t&)>& visit) {
    const auto report = [&](kind_t kind) {
        // `kind` is copied because the returned function outlives the parameter.
        return [&, kind](const SSEGMENT& segment) {
            visit({kind, segment.of(message)});
            return true;
        };
    };
    GRAPHEME::ParseText(message, report(kind_t::grapheme), report(kind_t::line_break), Script_QualifySelector(flags),
                        [&](int closing, const SSEGMENT& inside) {
                            visit(read_tag(message, closing, inside));
                            return true;
                        });
}

std::u16string StripMessageTags(std::u16string_view message) {
    std::u16string plain;
    for_each_piece(message, 0, [&](const message_piece_t& piece) {
        // "A{B/C}" gives "AB": the base stays, while readings, icons, colours, unknown tags and
        // line breaks drop out and do not count towards the length.
        if (piece.kind == kind_t::grapheme || piece.kind == kind_t::ruby) {
            plain += piece.text;
        }
    });
    return plain;
}

std::int32_t GetMessageLength(std::u16string_view message, length_unit_t unit) {
    const std::u16string plain = StripMessageTags(message);
    if (unit != length_unit_t::graphemes) {
        return static_cast<std::int32_t>(unit == length_unit_t::ansi_bytes ? os::to_narrow(plain).size()
                                                                           : plain.size());
    }
    std::int32_t count = 0;
    // The comparison is true after each increment, which keeps the enumeration going to the end.
    GRAPHEME::EnumGraphemes(plain, [&](const SSEGMENT&) { return ++count > 0; });
    return count;
}

} // namespace scenario
