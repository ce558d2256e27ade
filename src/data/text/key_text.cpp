/*
 * Copies a key name and, where the current language's worddivider is unset, erases the characters
 * that os::is_in_class counts as space.
 */
#include "data/text/key_text.h"

#include "data/locale/localize_info.h"
#include "platform/os/unicode.h"

namespace velmora {

std::u16string format_text_line(std::u16string_view key_name) {
    std::u16string text(key_name);
    if (!GetLocalizeInfo().worddivider) {
        std::erase_if(text, [](char16_t c) { return os::is_in_class(c, os::char_class_t::space); });
    }
    return text;
}

} // namespace velmora
