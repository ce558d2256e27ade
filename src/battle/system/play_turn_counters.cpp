/*
 * Moves a turn record's target counters: a command adds a step, and a list whose last turnend_t
 * has reset_run set adds a round, so one call may add both.
 */
#include "battle/system/play_turn_counters.h"

#include "battle/system/system.h"

#include <cstdint>

namespace velmora::battle {
namespace {

// The counters are compared for equality only, so they may wrap.
void advance(std::int32_t& counter) {
    // Adding as unsigned avoids signed overflow, which is undefined.
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

bool ends_turn(const act::order_list_t& orders) {
    // Searched from the back, so the last turnend_t alone decides.
    for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
        if (const auto* end = dynamic_cast<const act::turnend_t*>(it->get())) {
            return end->reset_run;
        }
    }
    return false;
}

} // namespace

void count_turn_orders(turn_record_t& turn, const act::order_list_t& orders, bool command) {
    if (command) {
        advance(turn.target_steps);
    }
    if (ends_turn(orders)) {
        advance(turn.target_rounds);
    }
}

void count_player_turn(turn_record_t& turn) {
    advance(turn.turn_number);
}

} // namespace velmora::battle
