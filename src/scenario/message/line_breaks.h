#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Where a line of a message may end.
namespace scenario {

struct break_rules_t {
    /// These never begin a line, and may hang over its end instead.
    std::u16string_view closers;
    /// These never end one.
    std::u16string_view openers;
    /// Words stay whole, with the blank after them. Otherwise only numbers do.
    bool word_spacing = false;
    /// For a language that puts no blanks between its words (a tag such as "ja-JP"): its phrases stay whole too, unless
    /// one is wider than a line.
    std::string phrase_language;
};

[[nodiscard]] break_rules_t language_break_rules();

/// What is never cut: a grapheme, or all of a tag.
struct line_segment_t {
    double width = 0;
    /// No line ends before it.
    bool glued = false;
    bool hangs = false;
    /// A line ends before it only when the phrase that it goes on is wider than the line.
    bool in_phrase = false;
};

/// `previous` is empty at the start of a line.
[[nodiscard]] line_segment_t make_line_segment(const break_rules_t& rules, std::u16string_view previous,
                                               std::u16string_view text, double width);

/// Marks the segments that go on the phrase before them. `texts` are the segments' own, one for each.
void keep_phrases(const break_rules_t& rules, std::span<line_segment_t> segments,
                  std::span<const std::u16string_view> texts);

struct line_room_t {
    double width = 0;
    /// For a line that ends in a hanging segment.
    double hanging_width = 0;
};

struct line_fit_t {
    std::size_t count = 0;
    /// The segments are glued together, and wider than the line.
    bool overflows = false;
};

/// How many of the segments go on the next line: at least one, if there are any.
[[nodiscard]] line_fit_t fit_line(std::span<const line_segment_t> segments, line_room_t room);

} // namespace scenario
