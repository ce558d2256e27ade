/*
 * Turns the text of a choice into a menu row with its flags, caption and shortcut keys. The marks
 * are eaten from the front of the view one by one, in whatever order they stand, and what is left
 * becomes the caption.
 */
#include "scenario/choice/choice_item.h"

#include "platform/os/format.h"
#include "platform/window/key_codes.h"
#include "scenario/choice/menu_look.h"

namespace scenario {
namespace {

struct shortcut_t {
    char16_t character = 0;
    bool shown = false;
};

char16_t take_character(std::u16string_view& text) {
    const char16_t first = text.empty() ? 0 : text.front();
    text.remove_prefix(text.empty() ? 0 : 1);
    return first;
}

// "&-y" gives y with shown false, "&y" and "&+y" give y with shown true. An "&" at the very end
// gives character 0, for which keys_of finds no key.
shortcut_t take_shortcut(std::u16string_view& text) {
    const char16_t first = take_character(text);
    return {first == u'+' || first == u'-' ? take_character(text) : first, first != u'-'};
}

/// Only letters and digits are their own virtual keys: the code of another character would be some other key's.
std::vector<std::uint32_t> keys_of(char16_t character) {
    if (character >= u'0' && character <= u'9') {
        // A digit answers to both the main row and the number pad.
        return {character, static_cast<std::uint32_t>(VK_NUMPAD0 + (character - u'0'))};
    }
    // y (121) becomes Y (89). A character past z lands above Z and so gets no key.
    const auto upper = static_cast<std::uint32_t>(character >= u'a' ? character - (u'a' - u'A') : character);
    if ((upper >= u'A' && upper <= u'Z') || character == u' ') {
        return {upper};
    }
    return {};
}

} // namespace

std::optional<choice_item_t> parse_choice_item(std::u16string_view text) {
    choice_item_t item;
    shortcut_t shortcut;
    while (text.find_first_of(u"!*@+&") == 0) {
        switch (const char16_t mark = take_character(text)) {
        case u'!': item.is_default = true; break;
        case u'+': item.row.flags |= CMenu::SItem::centred; break;
        // Takes its characters whatever they are, even another mark; a later "&" replaces an
        // earlier one.
        case u'&': shortcut = take_shortcut(text); break;
        default:
            item.row.flags |= mark == u'*' ? CMenu::SItem::unselectable : CMenu::SItem::undecidable;
            item.row.color = heading_color;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    item.keys = keys_of(shortcut.character);
    // A space still chooses the row, but would show as empty brackets. With "!&yYes" the caption
    // is " Yes(y) ".
    const bool names_key = shortcut.shown && !item.keys.empty() && shortcut.character != u' ';
    item.row.text = names_key ? os::format(u" %s(%C) ", text, shortcut.character) : os::format(u" %s ", text);
    return item;
}

} // namespace scenario
