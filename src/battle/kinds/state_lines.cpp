/*
 * Builds the texts of a use's log lines and appends them to its order. The builders expand a
 * battle text by number and fill in its placeholders; log_line then wraps the result in a
 * suborder.
 */
#include "battle/kinds/state_lines.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/unit/names.h"
#include "data/text/message.h"

#include <cmath>

namespace velmora::battle::kinds {

void log_line(act::action_t& order, std::int32_t kind, std::u16string text) {
    if (!text.empty()) {
        order.suborders.push_back(std::make_unique<act::log_line_t>(kind, std::move(text)));
    }
}

std::u16string bt_text_line(std::int32_t text) {
    return bt_text_expand(text);
}

std::u16string named_line(std::int32_t text, const unit::unit_t& unit) {
    bt_message_t line{bt_text_expand(text)};
    unit::format_unit_name(line, unit);
    // A plain return would copy the text, as it is a member of a local and not the local itself.
    return std::move(line.text);
}

std::u16string named_number_line(std::int32_t text, const unit::unit_t& unit, std::int32_t number) {
    bt_message_t line{bt_text_expand(text)};
    unit::format_unit_name(line, unit);
    put_number_text(line, number);
    return std::move(line.text);
}

std::u16string item_line(std::int32_t text, const std::u16string& item) {
    bt_message_t line{bt_text_expand(text)};
    append_coloured_text(line, placeholder_t::item, item);
    return std::move(line.text);
}

std::int32_t shown_magnitude(double value) {
    const double whole = std::trunc(std::fabs(value));
    // NaN has to be caught before the cast, which is undefined for it. Otherwise -12.7 shows as 12
    // and 3e9 as 2147483647.
    if (std::isnan(whole)) {
        return 0;
    }
    return whole >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(whole);
}

} // namespace velmora::battle::kinds
