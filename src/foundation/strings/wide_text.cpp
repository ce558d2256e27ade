#include "foundation/strings/wide_text.h"

#include "platform/os/unicode.h"

std::u16string trim_wide(std::u16string_view text) {
    while (!text.empty() && os::is_in_class(text.front(), os::char_class_t::space)) {
        text.remove_prefix(1);
    }
    while (!text.empty() && os::is_in_class(text.back(), os::char_class_t::space)) {
        text.remove_suffix(1);
    }
    return std::u16string(text);
}

std::u16string normalize_newlines(std::u16string_view text) {
    std::u16string normal;
    char16_t previous = 0;
    for (const char16_t c : text) {
        if (c != u'\r' && c != u'\n') {
            normal += c;
        } else if (c == u'\r' || previous != u'\r') {
            normal += u"\r\n";
        }
        previous = c;
    }
    return normal;
}

std::u16string format_wide_bounded(std::size_t capacity, std::u16string_view format, os::format_args_t args) {
    std::u16string text = os::vformat(format, args);
    if (text.size() >= capacity) {
        text.clear();
    }
    return text;
}
