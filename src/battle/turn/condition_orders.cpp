/*
 * Turns the difference between two condition lists into what the stage shows. Both presenters fill
 * a condition_callbacks_t and pass it with the lists to present_condition_changes;
 * set_passive_orders2 answers its calls by appending to an order list, set_passive_orders by
 * appending suborders to an action. The two differ in more than form: the first runs cell events
 * itself and asks turn_hooks about defeat on expiry, while the second leaves moves to turn_hooks
 * and answers false on expiry. present_target_conditions is the entry for a target snapshot of an
 * action.
 */
#include "battle/turn/condition_orders.h"

#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/records.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/logic/use_request.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/display_serial.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/suborder_emplacers.h"
#include "battle/turn/suborder_makers.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/kinds.h"
#include "interface/interface.h"

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t shape_aura = 5;
constexpr std::int32_t passive79_aura = 2;
constexpr double bogey_fade = 0.5;

Interface::aura_t aura_of(const unit::unit_t& unit, std::int32_t kind) {
    const std::array<float, 2> values = unit.passives_119();
    return {kind, values[0], values[1]};
}

// On a grid 10 wide, (3, 2) gives 23. Without a battle both sizes are 0, so every position fails
// the bounds test and gives -1.
std::int32_t cell_index(const unit::unit_t& unit) {
    turn_battle_t* battle = battle_of(unit);
    const std::int32_t width = battle != nullptr ? battle->grid_width() : 0;
    const std::int32_t height = battle != nullptr ? battle->grid_height() : 0;
    const math::point_t at = unit.position();
    if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= height) {
        return -1;
    }
    return at.x + at.y * width;
}

/// The builders of the order-list form, over one step's list.
struct order_builders_t {
    // All three members are references, so a builder must not outlive the call whose list, unit
    // and partner it was made from.
    order_list_t& orders;
    unit::unit_t& unit;
    const unit_ptr& partner;

    void single_or_pair(act::toppable_t& order) const { target_pair_or_single(order, unit, partner); }

    // The gated form needs the flag, a unit with a second side and a partner with a first side; in
    // any other case the line goes out as a plain unit log. Unlike log(), neither path here raises
    // the display serial itself.
    void lost_log(const std::u16string& line, bool flag) const {
        if (flag && second_side(unit) != 0 && partner && first_side(*partner) != 0) {
            turn_battle_t* battle = battle_of(unit);
            auto order = std::make_shared<act::log_t>(battle != nullptr ? battle->display_serial() : 0, line);
            single_or_pair(*order);
            order->gated = true;
            orders.push_back(std::move(order));
            return;
        }
        emplace_unit_log(orders, unit, partner, line);
    }

    // Appends three orders in a fixed sequence: HP, actor, aura.
    void shape(const shape_change_t& change) const {
        auto hp = std::make_shared<act::change_hp_t>(unit.id());
        single_or_pair(*hp);
        // The change is 0.0 and the HP before and after are the same, so this refreshes the gauge
        // against the present maximum without showing damage or healing.
        hp->hp = make_hp_change_record(0.0, unit.in_pinch(), unit.hp(), unit.hp(), unit.max_hp());
        hp->pop_area = unit.area();
        hp->dp_gauge = (first_side(unit) & 1u) != 0;
        hp->pc_gauge = (first_side(unit) & 2u) != 0;
        orders.push_back(std::move(hp));

        auto modify = std::make_shared<act::modify_actor_t>(unit.id(), unit.area(), turn_hooks().actor_shape(change));
        single_or_pair(*modify);
        modify->forced = true;
        modify->plain = change.plain;
        modify->quick = change.transformed_look;
        modify->footer = {change.footer.text, change.footer.hp, change.footer.max, change.footer.flag};
        orders.push_back(std::move(modify));

        auto aura = std::make_shared<act::change_aura_t>(unit.id(), aura_of(unit, shape_aura), change.transformed_look);
        single_or_pair(*aura);
        orders.push_back(std::move(aura));
    }

    void aura(bool shown) const {
        auto order = std::make_shared<act::change_aura_t>(unit.id(), aura_of(unit, passive79_aura), shown);
        single_or_pair(*order);
        orders.push_back(std::move(order));
    }

    // The cell events go in ahead of the end_hug order. When a hold begins, they are all that this
    // form appends.
    void hug(unit::unit_t& held, bool ended) const {
        if (dynamic_cast<unit::npc_unit_t*>(&held) != nullptr) {
            // The old cell passed is the one the npc stands on now, so its cell events are worked
            // out again without a real step.
            npc_move_step_default(orders, held, cell_index(held), true);
        }
        if (!ended) {
            return;
        }
        auto order = std::make_shared<act::end_hug_t>(held.id(), held.position(), held.dir);
        single_or_pair(*order);
        order->gated = false;
        orders.push_back(std::move(order));
    }

    // The two halves are independent: there may be an actor to remove, a link to discard, both or
    // neither.
    void bogey_swap(std::shared_ptr<void>&& link, std::shared_ptr<unit::bogey_unit_t>&& removed) const {
        if (removed && partner) {
            auto order = std::make_shared<act::del_unit_actor_t>(removed->id(), bogey_fade);
            single_or_pair(*order);
            orders.push_back(std::move(order));
        } else if (removed) {
            orders.push_back(make_del_unit_actor_order(unit, removed->id(), bogey_fade));
        }
        if (link) {
            // The link is moved into the order, which then shares ownership, so the object is not
            // released before the order is done with it unless other owners decide nothing: this
            // reference simply lasts as long as the order.
            auto order = std::make_shared<act::discard_t>(std::vector<std::shared_ptr<const void>>{std::move(link)});
            single_or_pair(*order);
            orders.push_back(std::move(order));
        }
    }

    void log(const std::u16string& line) const {
        if (line.empty()) {
            return;
        }
        emplace_unit_log(orders, unit, partner, line);
        if (turn_battle_t* battle = battle_of(unit)) {
            // Raised after the line is appended, so a gated lost_log that follows takes a new
            // serial. An empty line returns earlier and uses up no number.
            ++battle->display_serial();
        }
    }

    void passive(std::int32_t mark, bool shown) const {
        auto order = std::make_shared<act::set_passive_t>(unit.id(), mark, shown, false);
        single_or_pair(*order);
        orders.push_back(std::move(order));
    }
};

} // namespace

// The callbacks capture locals and parameters by reference, so they are valid just for the
// present_condition_changes call at the end. Orders land in the list in the order the callbacks
// are called.
void set_passive_orders2(order_list_t& orders, unit::unit_t& unit, const condition_list_t& before,
                         const condition_list_t& after, const excluded_set_t& excluded, const unit_ptr& partner,
                         std::uint8_t variant, std::int32_t mode) {
    const order_builders_t build{orders, unit, partner};
    condition_callbacks_t callbacks;
    callbacks.on_lost_log = [&](const std::u16string& line, std::int32_t, bool flag) { build.lost_log(line, flag); };
    // Filled with an empty body because calling an unset std::function throws.
    callbacks.on_spare = [](bool) {};
    callbacks.on_shape = [&](const shape_change_t& change) { build.shape(change); };
    callbacks.on_condition_6 = [&](bool) {
        if (auto* player = dynamic_cast<unit::player_unit_t*>(&unit)) {
            // Old and new cell are the same, so nothing moves; the step is run for its refresh_b
            // pass over the player's surroundings. Other units are skipped.
            player_move_step(orders, *player, cell_index(unit), cell_index(unit), false, true);
        }
    };
    callbacks.on_hug = [&](unit::unit_t& held, bool ended) { build.hug(held, ended); };
    callbacks.on_aura = [&](bool shown) { build.aura(shown); };
    // The hook's answer is handed back to the presenter, and the hook may add its own orders to
    // the same list.
    callbacks.on_expire = [&]() { return turn_hooks().defeat_on_expire(orders, unit, partner); };
    callbacks.on_bogey_swap = [&](std::shared_ptr<unit::bogey_unit_t>&&, std::shared_ptr<void>&& link,
                                  std::shared_ptr<unit::bogey_unit_t>&& removed) {
        build.bogey_swap(std::move(link), std::move(removed));
    };
    callbacks.on_log = [&](const std::u16string& line) { build.log(line); };
    callbacks.on_passive = [&](std::int32_t mark, bool shown) { build.passive(mark, shown); };
    present_condition_changes(unit, before, after, excluded, variant, mode, callbacks);
}

// Works like set_passive_orders2 but writes into the action. It takes no partner, and its mode is
// fixed at 0 where the other form lets the caller choose.
void set_passive_orders(act::action_t& action, unit::unit_t& unit, const condition_list_t& before,
                        const condition_list_t& after, const excluded_set_t& excluded, std::uint8_t variant,
                        std::int32_t default_timing) {
    suborder_makers_t& make = suborder_makers();
    act::suborder_list_t& list = action.suborders;
    condition_callbacks_t callbacks;
    // timed_log_line is called once, here, and its result is kept inside the callback; each lost
    // line then brings its own timing.
    callbacks.on_lost_log = [lost_line = timed_log_line(action, default_timing)](
                                const std::u16string& line, std::int32_t timing, bool) { lost_line(line, timing); };
    callbacks.on_spare = [](bool) {};
    callbacks.on_shape = [&](const shape_change_t& change) {
        auto hp = std::make_unique<act::show_hp_t>(unit.id(), unit.hp(), unit.max_hp(), unit.in_pinch());
        hp->flag = false;
        list.push_back(std::move(hp));
        push_suborder(list, make.modify_actor(unit.id(), unit.area(), change, default_timing == -4));
        push_suborder(list, make.aura(unit.id(), aura_of(unit, shape_aura), change.transformed_look));
        // TP is read through static calls that take no unit, so it is shown for the player alone.
        if (dynamic_cast<unit::player_unit_t*>(&unit) != nullptr) {
            push_suborder(list, make.show_tp(unit.id(), unit::player_tp(), unit::player_tp_cap()));
        }
    };
    callbacks.on_condition_6 = [&](bool) { turn_hooks().unit_moved(unit); };
    callbacks.on_hug = [&](unit::unit_t& held, bool ended) {
        // The hook is told of the move before either hug suborder is appended, for a beginning
        // hold as well as an ending one.
        turn_hooks().unit_moved(held);
        if (!ended) {
            // The stage shows the hold as it begins: the held unit leaps onto the carrier.
            push_suborder(list, make.begin_hug(held.id(), unit.id(), false));
            return;
        }
        push_suborder(list, make.end_hug(held.id(), held.position(), held.dir));
        // The action keeps its own shown_area for its subjects and user. The held unit may be
        // among them, even more than once, so every match takes the area it has after the release.
        for (act::subject_t& subject : action.subjects) {
            if (subject.id == held.id()) {
                subject.shown_area = held.area();
            }
        }
        if (action.user.id == held.id()) {
            action.user.shown_area = held.area();
        }
    };
    callbacks.on_aura = aura_change(action, unit);
    callbacks.on_expire = []() { return false; };
    callbacks.on_bogey_swap = [&](std::shared_ptr<unit::bogey_unit_t>&&, std::shared_ptr<void>&& link,
                                  std::shared_ptr<unit::bogey_unit_t>&& removed) {
        if (removed) {
            // Just the id of the removed bogey is needed, so the suborder does not keep the unit
            // alive.
            auto erase = std::make_unique<act::erase_actor_t>(removed->id());
            erase->delay = bogey_fade;
            erase->flag = false;
            list.push_back(std::move(erase));
        }
        if (link) {
            push_suborder(list, make.discard_object(3, std::move(link)));
        }
    };
    // Unlike the order-list form, this neither filters out empty lines here nor raises the display
    // serial here.
    callbacks.on_log = [&](const std::u16string& line) { emplace_show_log<8>(action, line); };
    callbacks.on_passive = passive_display(action, unit);
    present_condition_changes(unit, before, after, excluded, variant, 0, callbacks);
}

} // namespace velmora::battle::turn

namespace velmora::battle::turn {

void present_target_conditions(logic::unit_snapshot_t& target, act::action_t& action, const condition_list_t& before,
                               const condition_list_t& after, const excluded_set_t& excluded,
                               std::int32_t default_timing) {
    // Set before the null test, so the target is marked as changed even when it has no unit behind
    // it and nothing is shown.
    target.use.passive_change = true;
    if (target.raw != nullptr) {
        set_passive_orders(action, *target.raw, before, after, excluded, 0, default_timing);
    }
}

} // namespace velmora::battle::turn
