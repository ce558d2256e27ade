/*
 * Ends an npc's pending appearance, either as orders in a list or as suborders of one action. The
 * pending state is the unit's appear token, and what waits for the appearance goes on once a
 * discard has let that token go. Both forms clear the controller's shown mark even when nothing
 * was pending, while the show and discard entries are made only for a unit that still has its
 * token.
 */
#include "battle/turn/appearance_orders.h"

#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/logic/controller.h"
#include "battle/turn/sight.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/kinds.h"

namespace velmora::battle::turn {
namespace {

constexpr double show_hold = 0.1;
constexpr std::int32_t show_priority = 1;
constexpr std::int32_t pending_selector = 3;
constexpr std::int32_t token_selector = 6;

std::shared_ptr<act::discard_t> discard_of(std::shared_ptr<const void> object) {
    return std::make_shared<act::discard_t>(std::vector<std::shared_ptr<const void>>{std::move(object)});
}

} // namespace

void emplace_show_t(unit::npc_unit_t& unit, order_list_t& orders, bool visible, const unit::unit_t* viewer) {
    if (unit.appear_token) {
        if (visible) {
            // The show order holds this token only weakly and the hold order below owns it.
            // Without the hold the token would be gone at the end of this block, and the show with
            // it.
            auto token = std::make_shared<int>(0);
            auto show = std::make_shared<act::show_t>(unit.id(), std::weak_ptr<const void>(token));
            show->target = unit.id();
            show->gated = true;
            show->priority = show_priority;
            orders.push_back(std::move(show));
            auto hold =
                std::make_shared<act::waited_discard_t>(std::vector<std::shared_ptr<const void>>{token}, show_hold);
            hold->target = unit.id();
            hold->gated = true;
            orders.push_back(std::move(hold));
            // Queued after the show and its hold, so what waits for the npc goes on only once it
            // has been seen.
            auto release = discard_of(unit.appear_token);
            release->target = unit.id();
            release->gated = true;
            orders.push_back(std::move(release));
        } else {
            auto release = discard_of(unit.appear_token);
            // With a viewer the release is tied to that unit and is not gated; without one it is
            // gated on the npc itself.
            if (viewer != nullptr) {
                release->target = viewer->id();
                release->gated = false;
            } else {
                release->target = unit.id();
                release->gated = true;
            }
            orders.push_back(std::move(release));
        }
        unit.appear_alpha = 1.0;
        // The discard order has its own reference, so clearing the unit's here does not end the
        // token early.
        unit.appear_token.reset();
    }
    logic::ai_of(unit).shown = false;
    mark_presence_in_actions(orders, unit.id(), false);
}

void emplace_show_so(unit::npc_unit_t& unit, act::action_t& action, bool visible) {
    if (unit.appear_token) {
        suborder_makers_t& make = suborder_makers();
        if (visible) {
            auto token = std::make_shared<int>(0);
            suborder_makers_t::show_entries_t entries;
            // The weak reference must be taken before the token is moved into its discard below.
            entries.emplace_back(unit.id(), std::weak_ptr<const void>(token));
            push_suborder(action.suborders, make.shows(pending_selector, std::move(entries), true, false, 1));
            push_suborder(action.suborders, make.discard_object(token_selector, std::move(token)));
        }
        push_suborder(action.suborders, make.discard_object(pending_selector, std::move(unit.appear_token)));
        unit.appear_alpha = 1.0;
        unit.appear_token.reset();
    }
    logic::ai_of(unit).shown = false;
}

} // namespace velmora::battle::turn
