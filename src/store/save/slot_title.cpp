#include "store/save/slot_title.h"

namespace velmora::data {
namespace {

constexpr auto none = std::u16string_view::npos;

/// Takes the text up to the mark off the front, and the mark too. Without the mark that is all of it.
std::u16string_view take_until(std::u16string_view& text, char16_t mark) {
    const std::size_t end = text.find(mark);
    const std::u16string_view taken = text.substr(0, end);
    text.remove_prefix(end == none ? text.size() : end + 1);
    return taken;
}

} // namespace

std::u16string strip_ruby(std::u16string_view text) {
    std::u16string plain;
    while (!text.empty()) {
        plain += take_until(text, u'{');
        std::u16string_view group = take_until(text, u'}');
        plain += take_until(group, u'/');
    }
    return plain;
}

std::u16string strip_colour_tags(std::u16string_view text) {
    std::u16string plain;
    while (!text.empty()) {
        plain += take_until(text, u'[');
        take_until(text, u']');
    }
    return plain;
}

std::u16string slot_title_text(std::u16string_view title) {
    std::u16string line = strip_colour_tags(strip_ruby(title));
    std::erase_if(line, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    return line;
}

} // namespace velmora::data
