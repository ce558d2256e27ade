#include "foundation/strings/graphemes.h"

#include "platform/os/unicode.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace GRAPHEME {
namespace {

bool is_combining_mark(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> ranges[] = {{0x0300, 0x036f}, {0x180b, 0x180d}, {0x1ab0, 0x1aff},
                                                               {0x1dc0, 0x1dff}, {0x20d0, 0x20ff}, {0x3099, 0x309a},
                                                               {0xfe00, 0xfe0f}, {0xfe20, 0xfe2f}, {0xe0100, 0xe01ef}};
    return std::ranges::any_of(ranges, [c](const auto& range) { return c >= range.first && c <= range.second; });
}

/// Without the break rules, a grapheme is a code point and the combining marks after it.
std::vector<int> grapheme_ends(std::u16string_view text) {
    if (auto ends = os::grapheme_ends(text)) {
        return std::move(*ends);
    }
    std::vector<int> ends;
    for (std::size_t position = 0; position < text.size();) {
        if (is_combining_mark(os::next_code_point(text, position)) && !ends.empty()) {
            ends.pop_back();
        }
        ends.push_back(static_cast<int>(position));
    }
    return ends;
}

/// Without the break rules, each byte stands alone.
std::vector<int> grapheme_ends(std::string_view text) {
    if (auto ends = os::grapheme_ends_utf8(text)) {
        return std::move(*ends);
    }
    std::vector<int> ends(text.size());
    std::iota(ends.begin(), ends.end(), 1);
    return ends;
}

status_t walk(const std::vector<int>& ends, const segment_callback_t& callback) {
    int start = 0;
    for (const int end : ends) {
        if (!callback({std::exchange(start, end), end})) {
            return status_t::stopped;
        }
    }
    return status_t::finished;
}

/// A grapheme that can look at the one after it.
struct SGRAPHEMEEX : SSEGMENT {
    int next_end = 0;
};

class parser_t {
public:
    parser_t(std::u16string_view text, const segment_callback_t& on_grapheme, const segment_callback_t& on_line_break,
             const tag_function_t& closing_mark, const tag_callback_t& on_tag)
        : text_(text), on_grapheme_(on_grapheme), on_line_break_(on_line_break), closing_mark_(closing_mark),
          on_tag_(on_tag) {}

    status_t run() {
        const std::vector<int> ends = grapheme_ends(text_);
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (!handle({{i == 0 ? 0 : ends[i - 1], ends[i]}, ends[std::min(i + 1, ends.size() - 1)]})) {
                return status_t::stopped;
            }
        }
        if (closing_ == 0) {
            return status_t::finished;
        }
        close_tag(static_cast<int>(text_.size()));
        return status_t::open_tag;
    }

private:
    static bool report(const segment_callback_t& callback, const SSEGMENT& segment) {
        return !callback || callback(segment);
    }

    /// The grapheme's character, or 0 when it is not a single unit.
    [[nodiscard]] int single_unit(const SSEGMENT& grapheme) const {
        return grapheme.length() == 1 ? text_[grapheme.start] : 0;
    }

    bool handle(const SGRAPHEMEEX& grapheme) {
        if (std::exchange(skip_next_, false)) {
            return true;
        }
        if (std::exchange(literal_next_, false)) {
            return report(on_grapheme_, grapheme);
        }
        const int c = single_unit(grapheme);
        const int next = single_unit({grapheme.end, grapheme.next_end});
        if (c == 0 && grapheme.length() == 1) {
            return true;
        }
        if (grapheme.of(text_) == u"\r\n") {
            return report(on_line_break_, grapheme);
        }
        if (closing_ != 0) {
            // Of a run of closing marks only the last one closes.
            return c != closing_ || next == c || close_tag(grapheme.start);
        }
        if (c == u'\n' || c == u'\r') {
            skip_next_ = c == u'\r' && next == u'\n';
            return report(on_line_break_, {grapheme.start, skip_next_ ? grapheme.next_end : grapheme.end});
        }
        const int closing = c != 0 && closing_mark_ ? closing_mark_(c) : 0;
        if (closing == 0) {
            return report(on_grapheme_, grapheme);
        }
        if (next == c) {
            literal_next_ = true;
        } else {
            closing_ = closing;
            tag_start_ = grapheme.end;
        }
        return true;
    }

    bool close_tag(int end) {
        const int closing = std::exchange(closing_, 0);
        return !on_tag_ || on_tag_(closing, {tag_start_, end});
    }

    std::u16string_view text_;
    const segment_callback_t& on_grapheme_;
    const segment_callback_t& on_line_break_;
    const tag_function_t& closing_mark_;
    const tag_callback_t& on_tag_;

    bool skip_next_ = false;
    bool literal_next_ = false;
    int closing_ = 0; ///< of the open tag; 0 outside one
    int tag_start_ = 0;
};

} // namespace

status_t EnumGraphemes(std::u16string_view text, const segment_callback_t& callback) {
    return walk(grapheme_ends(text), callback);
}

status_t EnumGraphemesUtf8(std::string_view text, const segment_callback_t& callback) {
    return walk(grapheme_ends(text), callback);
}

status_t ParseText(std::u16string_view text, const segment_callback_t& on_grapheme,
                   const segment_callback_t& on_line_break, const tag_function_t& closing_mark,
                   const tag_callback_t& on_tag) {
    return parser_t(text, on_grapheme, on_line_break, closing_mark, on_tag).run();
}

std::optional<first_code_point_t> FirstCodePoint(std::u16string_view grapheme) {
    if (grapheme.empty()) {
        return std::nullopt;
    }
    std::size_t position = 0;
    const char32_t first = os::next_code_point(grapheme, position);
    const bool alone = position == grapheme.size();
    if (!alone && is_combining_mark(first)) {
        return std::nullopt;
    }
    return first_code_point_t{first, alone};
}

std::u16string printable_text(std::u16string_view text) {
    std::u16string printable;
    EnumGraphemes(text, [&](const SSEGMENT& grapheme) {
        const auto first = FirstCodePoint(grapheme.of(text));
        if (first && os::is_in_class(first->code_point, os::char_class_t::print)) {
            printable += grapheme.of(text);
        } else if (first && os::is_in_class(first->code_point, os::char_class_t::space)) {
            printable += u' ';
        }
        return true;
    });
    return printable;
}

} // namespace GRAPHEME
