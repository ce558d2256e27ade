/*
 * Builds the orders that bring the floor's picture up to date after its state has changed: ended
 * masks, vanished objects and a unit's condition marks. The functions only append to the caller's
 * list and leave the floor itself as it is, so they are given the old and new values or the
 * removed objects. Every order is aimed at the unit, paired with the partner if there is one.
 */
#include "battle/turn/floor_display_orders.h"

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "data/text/message.h"
#include "store/state/tables.h"

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t mask_ended_line = 293;
constexpr std::int32_t vanished_line = 24;

} // namespace

bool floor_map_revealed() {
    // The record is tested first, so that its data is read only when there is one.
    return data::has_dungeon_record() &&
           (data::dungeon_data().floor_start_word & data::dungeon_data_t::reveals_map) != 0;
}

void floor_mask_orders(order_list_t& orders, const unit::unit_t& unit, std::int32_t old_mask, std::int32_t new_mask,
                       std::int32_t marker_value, const unit_ptr& partner) {
    // Keeps the bits that were set and no longer are: 6 before and 2 now leaves 4. Newly set bits
    // do not count.
    const std::int32_t ended = old_mask & ~new_mask;
    const std::u16string names = turn_hooks().floor_mask_names(ended);
    // When no ended kind has a name the line is dropped, but the marker update below still goes
    // out.
    if (!names.empty()) {
        bt_message_t line{bt_text_expand(mask_ended_line)};
        append_coloured_text(line, placeholder_t::str, names);
        emplace_unit_log(orders, unit, partner, std::move(line.text));
    }
    auto marker = std::make_shared<act::upd_marker_t>(true, marker_value, floor_map_revealed());
    target_pair_or_single(*marker, unit, partner);
    orders.push_back(std::move(marker));
}

void vanished_object_orders(order_list_t& orders, const unit::unit_t& unit,
                            const std::vector<std::shared_ptr<unit::lower_t>>& objects, const unit_ptr& partner) {
    for (const std::shared_ptr<unit::lower_t>& object : objects) {
        if (!object) {
            continue;
        }
        // The list's shared pointers keep each object alive, so its id and name can still be read
        // after it has left the floor.
        auto removal = std::make_shared<act::del_unit_actor_t>(object->id(), 0.0);
        target_pair_or_single(*removal, unit, partner);
        orders.push_back(std::move(removal));
        bt_message_t line{bt_text_expand(vanished_line)};
        emplace_unit_log(orders, unit, partner, unit::format_object_name(line, *object).text);
    }
}

void actor_condition_order(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner) {
    auto order = std::make_shared<act::actor_condition_t>(unit.id());
    target_pair_or_single(*order, unit, partner);
    turn_hooks().condition_marks(unit, order->icons, order->auras);
    orders.push_back(std::move(order));
}

} // namespace velmora::battle::turn
