/*
 * Derives a frame's names from the script's path once, when the label is entered.
 */
#include "script/frame.h"

#include "platform/os/code_page.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"

#include <algorithm>

namespace {

constexpr std::size_t longest_base_name = 255;

std::u16string base_name_of(std::u16string_view path) {
    std::u16string_view name = os::file_name(path);
    name.remove_suffix(os::extension_of(name).size());
    return std::u16string(name.substr(0, longest_base_name));
}

std::string call_name_of(std::u16string name) {
    // Replaces each character that is not alphanumeric by one underscore: "ep-01" becomes "ep_01".
    std::ranges::replace_if(
        name, [](char16_t c) { return !os::is_in_class(c, os::char_class_t::alnum); }, u'_');
    return os::to_utf8(name);
}

} // namespace

// Members are initialised in the order of their declaration, so base_name has to be declared
// before call_name, which reads it.
SScriptFrame::SScriptFrame(std::u16string_view path, std::string_view entry_label)
    : script(path), base_name(base_name_of(path)), label(entry_label), call_name(call_name_of(base_name)) {}
