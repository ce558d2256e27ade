#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Text as the reader sees it: in whole characters, which layout and typing never cut apart.
namespace GRAPHEME {

/// A run of code units; the end is exclusive.
struct SSEGMENT {
    int start = 0;
    int end = 0;

    [[nodiscard]] int length() const { return end - start; }
    [[nodiscard]] std::u16string_view of(std::u16string_view text) const { return text.substr(start, length()); }
    [[nodiscard]] std::string_view of(std::string_view text) const { return text.substr(start, length()); }
    bool operator==(const SSEGMENT&) const = default;
};

enum class status_t {
    finished = 0,
    open_tag = 1, ///< the text ended inside a tag, which was reported all the same
    stopped = 100 ///< a callback returned false
};

/// Returns whether to go on.
using segment_callback_t = std::function<bool(const SSEGMENT&)>;
/// Gets the closing character and what lies between the marks. Returns whether to go on.
using tag_callback_t = std::function<bool(int closing, const SSEGMENT&)>;
/// The character that closes a tag opened by this one, or 0 when it opens none.
using tag_function_t = std::function<int(int opening)>;

status_t EnumGraphemes(std::u16string_view text, const segment_callback_t& callback);
/// The segments count bytes.
status_t EnumGraphemesUtf8(std::string_view text, const segment_callback_t& callback);

/// Reports the text's graphemes, line breaks (CR, LF or both) and tags. A doubled opening mark is one plain mark.
/// Any of the callbacks may be empty.
status_t ParseText(std::u16string_view text, const segment_callback_t& on_grapheme,
                   const segment_callback_t& on_line_break = {}, const tag_function_t& closing_mark = {},
                   const tag_callback_t& on_tag = {});

struct first_code_point_t {
    char32_t code_point = 0;
    bool alone = true; ///< whether it is the whole grapheme

    bool operator==(const first_code_point_t&) const = default;
};

/// Nothing for the empty text, and for a longer grapheme that begins with a combining mark.
[[nodiscard]] std::optional<first_code_point_t> FirstCodePoint(std::u16string_view grapheme);

/// The printable graphemes of the text. Other white space becomes one blank each, and the rest is dropped.
[[nodiscard]] std::u16string printable_text(std::u16string_view text);

} // namespace GRAPHEME
