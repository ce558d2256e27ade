/*
 * Takes one turn off a timed floor state and, once its last turn is used up, empties the slot and
 * appends two orders: first the one that shows the end, then its log line. The two public
 * functions share one template and differ only in the order type and the text number they pass.
 */
#include "battle/turn/countdowns.h"

#include "battle/act/stage_orders.h"
#include "battle/turn/order_makers.h"
#include "battle/unit/unit.h"
#include "data/text/message.h"

namespace velmora::battle::turn {
namespace {

template <class EndOrder>
bool countdown(std::optional<global_state_t::alert_t>& slot, const std::weak_ptr<unit::unit_t>& current,
               act::order_list_t& orders, std::int32_t text) {
    if (!slot) {
        return false;
    }
    // A state that has run out ends at once, however far below zero a saved count went.
    if (slot->turns > 1) {
        // A count of 3 goes to 2, then to 1, and the third call ends the state.
        --slot->turns;
        return false;
    }
    slot.reset();
    const std::shared_ptr<unit::unit_t> about = current.lock();
    auto shown = std::make_shared<EndOrder>(false);
    // When the unit is gone the end still shows, with target 0 and a plain line.
    shown->target = about ? about->id() : 0;
    orders.push_back(std::move(shown));
    std::u16string line = bt_text_expand(text);
    orders.push_back(about ? make_log_order_for(*about, std::move(line)) : make_log_order_plain(std::move(line)));
    return true;
}

} // namespace

bool alert_countdown(std::optional<global_state_t::alert_t>& slot, const std::weak_ptr<unit::unit_t>& current,
                     act::order_list_t& orders) {
    return countdown<act::show_alert_t>(slot, current, orders, alert_end_text);
}

bool anacoustic_countdown(std::optional<global_state_t::alert_t>& slot, const std::weak_ptr<unit::unit_t>& current,
                          act::order_list_t& orders) {
    return countdown<act::show_anacoustic_t>(slot, current, orders, anacoustic_end_text);
}

} // namespace velmora::battle::turn
