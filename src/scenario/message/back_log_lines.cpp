/*
 * Turns a message into the few lines that an entry has room for. split_log_lines() removes icons
 * and cuts at line breaks, condense_log_lines() brings the result down to three lines at most, and
 * line_after() keeps a colour from running on from one line to the next. Colour tags are
 * bracketed, and an empty pair ends the colour. Lengths and blankness are judged by what
 * visible_text() gives, while the lines returned keep their markup.
 */
#include "scenario/message/back_log_lines.h"

#include "device/text/markup.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <span>

namespace scenario {
namespace {

using text_t = std::u16string_view;

constexpr std::size_t most_lines = 3;
constexpr std::size_t longest_measured = 4096;

std::u16string without_icons(text_t text) {
    std::u16string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An icon is a pair of braces with nothing but hex digits between them, or nothing at all:
        // "a{1F}b" becomes "ab", while "{xy}" and an unclosed brace stay.
        const std::size_t end = text[i] == u'{' ? text.find_first_not_of(u"0123456789abcdefABCDEF", i + 1) : text.npos;
        if (end != text.npos && text[end] == u'}') {
            i = end;
        } else {
            kept += text[i];
        }
    }
    return kept;
}

std::u16string visible_text(text_t line) {
    return CopyGraphemes(longest_measured, line);
}

bool is_in(text_t characters, char16_t c) {
    return characters.find(c) != characters.npos;
}

bool looks_blank(text_t line, text_t blanks) {
    // A line with no visible characters counts as blank too, since all_of is true for an empty
    // range.
    return std::ranges::all_of(visible_text(line), [blanks](char16_t c) {
        return is_in(blanks, c) || os::is_in_class(c, os::char_class_t::space);
    });
}

/// Without the blanks and colour tags at its ends, but for the colour that it starts in.
std::u16string trimmed(text_t line, text_t blanks) {
    text_t color;
    while (!line.empty()) {
        const std::size_t close = line.starts_with(u'[') ? line.find(u']') : line.npos;
        if (close != line.npos) {
            // The last tag at the start decides, and an empty one cancels those before it. With
            // the space among the blanks, "[c] text [] " becomes "[c]text".
            color = close > 1 ? line.substr(0, close + 1) : text_t();
            line.remove_prefix(close + 1);
        } else if (is_in(blanks, line.front())) {
            line.remove_prefix(1);
        } else {
            break;
        }
    }
    while (!line.empty()) {
        const std::size_t open = line.ends_with(u']') ? line.rfind(u'[') : line.npos;
        if (open != line.npos) {
            line = line.substr(0, open);
        } else if (is_in(blanks, line.back())) {
            line.remove_suffix(1);
        } else {
            break;
        }
    }
    return std::u16string(color).append(line);
}

// Needs at least one line, as it reads the front. The empty tag between two lines ends the colour
// of the first, and trimmed() has kept the colour that the second starts in.
std::u16string joined(std::span<const std::u16string> lines, text_t blanks) {
    std::u16string all = trimmed(lines.front(), blanks);
    for (const std::u16string& line : lines.subspan(1)) {
        all += u" []" + trimmed(line, blanks);
    }
    return all;
}

} // namespace

std::vector<std::u16string> split_log_lines(text_t message) {
    constexpr text_t breaks = u"\r\n";
    const std::u16string text = without_icons(message);
    if (text.find_first_of(breaks) == text.npos) {
        return {text};
    }
    std::vector<std::u16string> lines;
    // A run of breaks counts as one, so CR LF makes no empty line, and a message of breaks alone
    // gives no lines. At the last line `end` is npos: substr() stops at the end of the text and
    // the next search ends the loop.
    for (std::size_t start = text.find_first_not_of(breaks); start != text.npos;) {
        const std::size_t end = text.find_first_of(breaks, start);
        lines.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(breaks, end);
    }
    return lines;
}

std::vector<std::u16string> condense_log_lines(std::vector<std::u16string> lines, text_t blanks) {
    if (lines.size() > most_lines) {
        std::erase_if(lines, [blanks](text_t line) { return looks_blank(line, blanks); });
    }
    if (lines.size() <= most_lines) {
        return lines;
    }
    const auto length = [](text_t line) { return visible_text(line).size(); };
    const auto longest = std::ranges::max_element(lines, {}, length);
    if (longest == lines.begin()) {
        return {*longest, joined({longest + 1, lines.end()}, blanks)};
    }
    if (length(lines.back()) == length(*longest)) {
        return {joined({lines.begin(), lines.end() - 1}, blanks), lines.back()};
    }
    // The longest is neither first nor last here, so both joined ranges hold a line.
    return {joined({lines.begin(), longest}, blanks), *longest, joined({longest + 1, lines.end()}, blanks)};
}

std::u16string line_after(text_t previous, text_t line) {
    // Only the last tag counts. After "[c]a" the line "b" becomes "[]b"; after "[c]a[]" it stays
    // "b", and a line that starts with a tag of its own is never changed.
    const std::size_t close = previous.rfind(u']');
    const bool color_open = close != previous.npos && close > 0 && previous[close - 1] != u'[';
    return std::u16string(color_open && !line.starts_with(u'[') ? u"[]" : u"").append(line);
}

} // namespace scenario
