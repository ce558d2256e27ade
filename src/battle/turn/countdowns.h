#pragma once

#include "battle/act/order.h"
#include "battle/system/system.h"

#include <memory>
#include <optional>

namespace velmora::battle::unit {
class unit_t;
}

/// The floor's alert and anacoustic states each last some turns; the end of every full npc phase takes one turn off
/// each, and a state that runs out is dropped and its end shown.
namespace velmora::battle::turn {

/// The texts of the two ends.
inline constexpr std::int32_t alert_end_text = 149;
inline constexpr std::int32_t anacoustic_end_text = 263;

/// True when the state ended in this call. The end's orders are about `current` while it lives.
bool alert_countdown(std::optional<global_state_t::alert_t>& slot, const std::weak_ptr<unit::unit_t>& current,
                     act::order_list_t& orders);
bool anacoustic_countdown(std::optional<global_state_t::alert_t>& slot, const std::weak_ptr<unit::unit_t>& current,
                          act::order_list_t& orders);

} // namespace velmora::battle::turn
