/*
 * Decides how many segments of a message go on a line. language_break_rules supplies the rules,
 * make_line_segment glues a segment to the one before it, and keep_phrases adds a weaker bond
 * within phrases. fit_line then looks for the last end that fits, so the bonds must be set before
 * it is called.
 */
#include "scenario/message/line_breaks.h"

#include "data/locale/localize_info.h"
#include "data/locale/messages.h"
#include "foundation/strings/graphemes.h"
#include "platform/os/code_page.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenario {
namespace {

constexpr std::int32_t closers_message = 10;
constexpr std::int32_t openers_message = 11;

bool starts_with(std::u16string_view text, os::char_class_t char_class) {
    const auto first = GRAPHEME::FirstCodePoint(text);
    return first && os::is_in_class(first->code_point, char_class);
}

bool is_part_of_word(std::u16string_view text) {
    return starts_with(text, os::char_class_t::alnum) || text == u"'" || text == u"\u2019";
}

// With word spacing, "cat sat" may be cut only before the second "s": a blank is glued to what
// precedes it, and letters to letters. Without it "25" stays whole, but "AB" may be cut.
bool belong_together(const break_rules_t& rules, std::u16string_view previous, std::u16string_view text) {
    if (previous.size() == 1 && previous.find_first_of(rules.openers) != previous.npos) {
        return true;
    }
    if (rules.word_spacing) {
        return text == u" " || (is_part_of_word(previous) && is_part_of_word(text));
    }
    return starts_with(previous, os::char_class_t::digit) && starts_with(text, os::char_class_t::digit);
}

} // namespace

break_rules_t language_break_rules() {
    const auto& language = GetLocalizeInfo();
    return {
        .closers = language.wrap[0] ? system_message(closers_message) : u"",
        .openers = language.wrap[1] ? system_message(openers_message) : u"",
        .word_spacing = language.worddivider,
        .phrase_language = language.worddivider ? std::string() : os::to_utf8(language.tag),
    };
}

void keep_phrases(const break_rules_t& rules, std::span<line_segment_t> segments,
                  std::span<const std::u16string_view> texts) {
    if (rules.phrase_language.empty() || segments.size() < 2) {
        return;
    }
    std::u16string line;
    std::vector<int> starts;
    for (const std::u16string_view text : texts) {
        starts.push_back(static_cast<int>(line.size()));
        line += text;
    }
    const std::optional<std::vector<int>> breaks = os::line_break_positions(line, rules.phrase_language);
    if (!breaks) {
        return;
    }
    // The starts count UTF-16 units in the joined line. Three segments of one unit each and a
    // break at 2 mark the second as going on a phrase, but not the third.
    for (std::size_t index = 1; index < segments.size() && index < starts.size(); ++index) {
        segments[index].in_phrase = !std::ranges::binary_search(*breaks, starts[index]);
    }
}

line_segment_t make_line_segment(const break_rules_t& rules, std::u16string_view previous, std::u16string_view text,
                                 double width) {
    const bool hangs = text.find_first_of(rules.closers) != text.npos;
    return {width, hangs || (!previous.empty() && belong_together(rules, previous, text)), hangs};
}

namespace {

line_fit_t fit_line(std::span<const line_segment_t> segments, line_room_t room, bool whole_phrases) {
    line_fit_t best;
    double width = 0;
    // With a width of 100, a hanging width of 120 and segments of 60, 40, a glued closer of 15,
    // and 30, the end after 60 fits. The one after 40 is passed over because the closer is glued.
    // The closer ends at 115, within the hanging width, and 145 stops the search, so the count is
    // 3.
    for (std::size_t count = 1; count <= segments.size(); ++count) {
        const line_segment_t& last = segments[count - 1];
        width += last.width;
        if (count < segments.size() && (segments[count].glued || (whole_phrases && segments[count].in_phrase))) {
            continue;
        }
        const bool fits = width <= (last.hangs ? room.hanging_width : room.width);
        // The first possible end is taken even if it is too wide, so a caller that loops over the
        // segments always moves on.
        if (fits || best.count == 0) {
            best = {count, !fits};
        }
        if (width > room.hanging_width) {
            break;
        }
    }
    return best;
}

} // namespace

line_fit_t fit_line(std::span<const line_segment_t> segments, line_room_t room) {
    // This overflows only if the first phrase is too wide by itself. The second pass may cut
    // inside phrases, but still not between glued segments.
    const line_fit_t whole = fit_line(segments, room, true);
    return whole.overflows ? fit_line(segments, room, false) : whole;
}

} // namespace scenario
