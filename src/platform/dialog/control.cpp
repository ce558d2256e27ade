/*
 * Finds the selected item, converts the text to and from a number, and decides whether a control
 * can be operated, all from the control's own fields and without calling a handler.
 */
#include "platform/dialog/control.h"

#include <algorithm>
#include <limits>

namespace dialog {

const item_t* control_t::selected() const {
    return selection >= 0 && selection < std::ssize(items) ? &items[selection] : nullptr;
}

void control_t::select_data(std::int64_t data) {
    const auto item = std::ranges::find(items, data, &item_t::data);
    selection = item == items.end() ? -1 : static_cast<int>(item - items.begin());
}

std::optional<int> control_t::number() const {
    // A sign or a space is refused as well, so "-5" gives nothing rather than 5.
    if (text.empty() || text.find_first_not_of(u"0123456789") != text.npos) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    for (const char16_t digit : text) {
        // Limiting after each digit keeps the 64-bit product from overflowing, however long the
        // text is: 99999999999 reaches 2147483647 and stays there.
        number = std::min<std::int64_t>(number * 10 + (digit - u'0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(number);
}

void control_t::set_number(int number) {
    const std::string digits = std::to_string(number);
    text.assign(digits.begin(), digits.end());
}

bool control_t::takes_focus() const {
    if (!enabled || !visible || id == no_id) {
        return false;
    }
    switch (kind) {
    case kind_t::label:
    case kind_t::group:
    case kind_t::separator:
    case kind_t::progress:
    case kind_t::picture:
    case kind_t::icon: return false;
    case kind_t::edit: return !read_only;
    default: return true;
    }
}

} // namespace dialog
