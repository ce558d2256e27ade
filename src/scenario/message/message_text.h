#pragma once

#include "platform/graphics/color.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a message is made of. Besides plain text, in which a doubled opening mark stands for the mark itself:
//
//     [RRGGBB]  [AARRGGBB]  []      a colour, and the message's own again
//     {base/reading}                text with a reading (ruby) above it
//     {1F}                          an icon, while a script has loaded some
//
// Any other tag is shown as it is written.
namespace scenario {

/// Tells GRAPHEME::ParseText which characters open a tag. Braces do so whatever the style's text_flags are.
class Script_QualifySelector {
public:
    explicit Script_QualifySelector(std::uint32_t flags) : flags_(flags) {}

    /// The closing mark, or 0.
    [[nodiscard]] int operator()(int opening) const;

private:
    std::uint32_t flags_;
};

struct ruby_t {
    std::u16string_view base;
    /// Also empty when the player wants none.
    std::u16string_view reading;
};

/// Takes what lies between a tag's marks. Nothing unless they are braces around a base and a '/'.
[[nodiscard]] std::optional<ruby_t> split_ruby(int closing, std::u16string_view content);

struct message_piece_t {
    enum class kind_t { grapheme, line_break, ruby, color, icon, unknown_tag };

    kind_t kind;
    /// The base of a ruby tag; what lies between the marks of a colour; else all of the piece.
    std::u16string_view text{};
    std::u16string_view reading{};
};

void for_each_piece(std::u16string_view message, std::uint32_t flags,
                    const std::function<void(const message_piece_t&)>& visit);

/// A ruby tag leaves its base.
[[nodiscard]] std::u16string StripMessageTags(std::u16string_view message);

enum class length_unit_t { code_units = 0, ansi_bytes = 1, graphemes = 2 };
/// Of the message without its tags.
[[nodiscard]] std::int32_t GetMessageLength(std::u16string_view message, length_unit_t unit);

} // namespace scenario
