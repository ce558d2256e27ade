#pragma once

#include "data/game_id.h"

#include <cstdint>
#include <string>

namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// The log lines that the kinds append to a use's order.
namespace velmora::battle::kinds {

/// Appends a line of the log's kind to the order; an empty text appends nothing.
void log_line(act::action_t& order, std::int32_t kind, std::u16string text);
/// A battle text as it stands.
[[nodiscard]] std::u16string bt_text_line(std::int32_t text);
/// A battle text with a unit's coloured name.
[[nodiscard]] std::u16string named_line(std::int32_t text, const unit::unit_t& unit);
/// The same with a number "%d" in the number colour.
[[nodiscard]] std::u16string named_number_line(std::int32_t text, const unit::unit_t& unit, std::int32_t number);
/// A battle text with an item's text (its name with the count).
[[nodiscard]] std::u16string item_line(std::int32_t text, const std::u16string& item);

/// The magnitude of a change as a log line shows it: truncated, and saturated in the int range.
[[nodiscard]] std::int32_t shown_magnitude(double value);

} // namespace velmora::battle::kinds
