/*
 * Builds display orders and hands them back to the caller. A maker allocates the order, lets
 * single or pair_or_single decide whom it is about and whether it waits, and then fills in the
 * fields of its kind. Most leave the queueing to the caller; emplace_scope_order appends its order
 * itself. The functions for condition 7 at the end differ: they change the unit's conditions first
 * and then pass the ids before and after to hooks held in one shared object.
 */
#include "battle/turn/order_makers.h"

#include "battle/turn/display_serial.h"
#include "store/records/passive_map.h"

#include "battle/unit/unit.h"
#include <algorithm>

namespace velmora::battle::turn {
namespace {

// Writes all four targeting fields, so whatever an earlier call set is fully replaced. A unit of 0
// stands for no target.
void single(act::toppable_t& order, gameid::UNIT_ID unit, bool gated) {
    order.target = unit;
    order.targets.clear();
    order.chained = false;
    order.gated = gated;
}

} // namespace

// For unit 7 with partner 9 the result is target 0, targets {7, 9} and not gated. Without a
// partner it is target 7, no list and gated. Only the partner's id is stored, so the pointer need
// not outlive the call.
void pair_or_single(act::toppable_t& order, gameid::UNIT_ID unit, const unit::object_t* partner) {
    if (partner != nullptr) {
        order.target = 0;
        order.targets = {unit, partner->id()};
        order.chained = false;
        order.gated = false;
    } else {
        single(order, unit, true);
    }
}

std::shared_ptr<act::log_t> emplace_log_order(const unit::object_t& unit, const unit::object_t* partner,
                                              std::u16string text) {
    // The serial is read when the line is made, not when it is shown, so lines have to be created
    // at the point of the turn they belong to.
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    pair_or_single(*order, unit.id(), partner);
    return order;
}

std::shared_ptr<act::log_t> make_log_order_plain(std::u16string text) {
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    single(*order, 0, false);
    return order;
}

std::shared_ptr<act::log_t> make_log_order_for(const unit::object_t& unit, std::u16string text) {
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    single(*order, unit.id(), false);
    return order;
}

std::shared_ptr<act::log_t> make_log_order(std::u16string text) {
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    // Unlike the plain form this one is gated, although it names no unit either.
    single(*order, 0, true);
    return order;
}

std::shared_ptr<act::change_valet_turn_t> emplace_change_valet_turn_order(const unit::object_t& unit,
                                                                          const unit::object_t* partner, std::int32_t a,
                                                                          std::int32_t b, std::int32_t c) {
    auto order = std::make_shared<act::change_valet_turn_t>();
    pair_or_single(*order, unit.id(), partner);
    // The second slot is fixed at zero, so the arguments do not line up with the slots: 3, 5 and 7
    // become {3, 0, 5, 7}.
    order->values = {a, 0, b, c};
    return order;
}

std::shared_ptr<act::footer_t> emplace_footer_order(const unit::object_t& unit, const unit::object_t* partner,
                                                    gameid::UNIT_ID shown, std::u16string text) {
    // The footer concerns the shown unit, while the targeting below comes from the other one; the
    // two may differ.
    auto order = std::make_shared<act::footer_t>(shown, std::move(text));
    pair_or_single(*order, unit.id(), partner);
    return order;
}

std::shared_ptr<act::del_unit_actor_t> make_del_unit_actor_order(const unit::object_t& unit, gameid::UNIT_ID removed,
                                                                 double fade) {
    // The removed unit goes into the order itself, and the unit given first only supplies the
    // target to wait on. That allows one unit's actor to go after another's display.
    auto order = std::make_shared<act::del_unit_actor_t>(removed, fade);
    single(*order, unit.id(), true);
    return order;
}

std::shared_ptr<act::del_unit_actor_t> make_del_unit_actor_order_untargeted(gameid::UNIT_ID removed) {
    // With no unit to name, the target is 0 and the fade is fixed at zero, but the order is still
    // gated.
    auto order = std::make_shared<act::del_unit_actor_t>(removed, 0.0);
    single(*order, 0, true);
    return order;
}

std::shared_ptr<act::discard_t> make_discard_order(const unit::object_t& unit, std::shared_ptr<const void> reference) {
    // The reference moves into the order, which keeps the object alive for as long as it holds the
    // entry. The type is erased to const void, yet the shared pointer still destroys the object by
    // its original deleter.
    auto order = std::make_shared<act::discard_t>(std::vector<std::shared_ptr<const void>>{std::move(reference)});
    single(*order, unit.id(), true);
    return order;
}

// Takes an id instead of a unit, so it can be made without the object at hand.
std::shared_ptr<act::discard_t> make_free_discard_order(gameid::UNIT_ID about, std::shared_ptr<const void> reference) {
    auto order = std::make_shared<act::discard_t>(std::vector<std::shared_ptr<const void>>{std::move(reference)});
    single(*order, about, false);
    return order;
}

std::shared_ptr<act::actor_condition_t> make_actor_condition_order(const unit::object_t& unit, gameid::UNIT_ID id,
                                                                   std::vector<std::int32_t>&& icons,
                                                                   std::vector<Interface::aura_t>&& auras) {
    auto order = std::make_shared<act::actor_condition_t>(id);
    single(*order, unit.id(), true);
    order->icons = std::move(icons);
    // A vector that was moved from has no guaranteed content; the clear is what promises the
    // caller an empty list.
    icons.clear();
    order->auras = std::move(auras);
    return order;
}

std::shared_ptr<act::scope_t> make_scope_order(const unit::object_t& unit, std::int32_t range,
                                               const std::shared_ptr<const void>& token, bool on) {
    auto order = std::make_shared<act::scope_t>(range, Interface::watched_t(token), on);
    // The flag is inverted here: on = true gives an order that is not gated, on = false one that
    // is.
    single(*order, unit.id(), !on);
    return order;
}

// Has no partner parameter, unlike the other emplace functions, so the order it queues always has
// the single form.
void emplace_scope_order(order_list_t& orders, const unit::object_t& unit, std::int32_t range,
                         const std::shared_ptr<const void>& token, bool on) {
    orders.push_back(make_scope_order(unit, range, token, on));
}

std::shared_ptr<act::log_t> emplace_log_order_timed(const unit::object_t& unit, const unit::object_t* partner,
                                                    double time, std::u16string text) {
    std::shared_ptr<act::log_t> order = emplace_log_order(unit, partner, std::move(text));
    // Only the delay is added. The line keeps the serial from the moment it was made, however late
    // it appears.
    order->delay = time;
    return order;
}

namespace {

/// What both level-change makers say of the changed unit.
void fill_change_lv(act::change_lv_t& order, const unit::unit_t& changed, std::int32_t level, double hp_after,
                    double maximum, std::int32_t gained, std::int32_t footer, bool pop) {
    // Level and hit points come from the caller and are not read from the unit, so they may
    // describe a moment other than the present one. The area and the side flags are taken from the
    // unit as it is now.
    order.level = level;
    order.hp = hp_after;
    order.max_hp = maximum;
    order.gained = gained;
    order.area = changed.area();
    order.footer = footer;
    // The two bits are tested separately: a type of 2 sets only the valet flag, a type of 3 sets
    // both.
    order.player = (changed.type & 0x1u) != 0;
    order.valet = (changed.type & 0x2u) != 0;
    order.with_sound = pop;
}

} // namespace

std::shared_ptr<act::change_lv_t> emplace_change_lv_order(const unit::object_t& unit, const unit::object_t* partner,
                                                          const unit::unit_t& changed, std::int32_t level,
                                                          double hp_after, double maximum, std::int32_t footer,
                                                          bool pop, std::int32_t change) {
    auto order = std::make_shared<act::change_lv_t>(changed.id());
    pair_or_single(*order, unit.id(), partner);
    // The change stands last in this function's parameters but goes before the footer in the call.
    // Both are 32-bit integers, so the compiler would not notice if they were swapped.
    fill_change_lv(*order, changed, level, hp_after, maximum, change, footer, pop);
    // This form has no line and follows no unit, so the serial stays 0 as well;
    // make_change_lv_order fills all three.
    order->follow_unit = 0;
    order->serial = 0;
    return order;
}

std::shared_ptr<act::change_lv_t> make_change_lv_order(const unit::object_t& unit, const unit::unit_t& changed,
                                                       std::int32_t level, double hp_after, double maximum,
                                                       std::int32_t gained, std::int32_t footer, bool pop,
                                                       gameid::UNIT_ID follow_unit, std::u16string line,
                                                       std::shared_ptr<const void> held) {
    auto order = std::make_shared<act::change_lv_t>(changed.id());
    single(*order, unit.id(), true);
    fill_change_lv(*order, changed, level, hp_after, maximum, gained, footer, pop);
    order->follow_unit = follow_unit;
    order->serial = display_serial();
    order->line = std::move(line);
    // The order takes over the caller's share of the token, so the token lives at least as long as
    // the order holds it.
    order->held = std::move(held);
    return order;
}

std::shared_ptr<act::singly_od> emplace_singly_order(const unit::object_t& unit, const unit::object_t* partner,
                                                     std::int32_t singly, gameid::UNIT_ID shown,
                                                     const math::rect_t& rect) {
    // One rectangle serves for both areas of the effect, and the shown unit is also its origin.
    // The first unit parameter affects only the targeting.
    auto order = std::make_shared<act::singly_od>(singly, rect, shown, rect);
    pair_or_single(*order, unit.id(), partner);
    order->origin = shown;
    order->delay = partner != nullptr ? 0.0 : 1.0;
    return order;
}

std::shared_ptr<act::singly_od> make_singly_order(const unit::object_t& unit, std::int32_t singly,
                                                  gameid::UNIT_ID shown, const math::rect_t& rect, double delay) {
    auto order = std::make_shared<act::singly_od>(singly, rect, shown, rect);
    single(*order, unit.id(), true);
    order->origin = shown;
    order->delay = delay;
    return order;
}

std::shared_ptr<act::actor_condition_t> emplace_actor_condition_order(const unit::object_t& unit,
                                                                      const unit::object_t* partner, gameid::UNIT_ID id,
                                                                      std::vector<std::int32_t>&& icons,
                                                                      std::vector<Interface::aura_t>&& auras) {
    std::shared_ptr<act::actor_condition_t> order =
        make_actor_condition_order(unit, id, std::move(icons), std::move(auras));
    // Has to follow the inner maker, which has already set the single form; in the opposite order
    // the pair would be overwritten. Without a partner this writes the same values again.
    pair_or_single(*order, unit.id(), partner);
    return order;
}

std::shared_ptr<act::se_speak_t> emplace_se_speak_order(const unit::object_t& unit, const unit::object_t* partner,
                                                        gameid::UNIT_ID speaking, std::string sound,
                                                        Interface::voices_t&& lines) {
    auto order = std::make_shared<act::se_speak_t>(speaking);
    pair_or_single(*order, unit.id(), partner);
    order->sound = std::move(sound);
    order->lines = std::move(lines);
    // As with the condition icons, the caller's container is certain to be empty only after this
    // clear.
    lines.clear();
    return order;
}

std::shared_ptr<act::change_hp_t> emplace_change_hp_order(const unit::unit_t& unit, const unit::object_t* partner,
                                                          const act::hp_ex& hp, bool pop, double delay) {
    auto order = std::make_shared<act::change_hp_t>(unit.id());
    pair_or_single(*order, unit.id(), partner);
    order->hp = hp;
    // The area is taken when the order is made, so the pop stays at that place even if the unit
    // has moved by the time it is shown.
    order->pop_area = unit.area();
    order->dp_gauge = (unit.type & 0x1u) != 0;
    order->pc_gauge = (unit.type & 0x2u) != 0;
    order->pop = pop;
    order->delay = delay;
    return order;
}

std::shared_ptr<act::pop_hp_t> emplace_pop_hp_order(const unit::unit_t& unit, const unit::object_t* partner,
                                                    const act::hp_ex& hp, bool flag, double delay) {
    auto order = std::make_shared<act::pop_hp_t>(unit.id());
    pair_or_single(*order, unit.id(), partner);
    order->hp = hp;
    // Changes only the order's copy. The kind in the caller's value is left as it was, so the same
    // value can also go into a hit point change.
    order->hp.kind = 0;
    order->pop_area = unit.area();
    order->flag = flag;
    order->delay = delay;
    return order;
}

condition_presenters_t& condition_presenters() {
    // One object for the whole program, built at the first call. Hooks set through the returned
    // reference are the ones that both functions below use.
    static condition_presenters_t presenters;
    return presenters;
}

namespace {

/// Takes the condition and the empty entries off; the ids before and after, or nothing when none went.
bool take_condition_7(unit::unit_t& unit, condition_presenters_t::ids_t& before, condition_presenters_t::ids_t& after) {
    data::timed_passive_map& conditions = unit.conditions_for_update();
    const auto gone = [](const data::timed_passive_t& entry) {
        return entry.kind == 0 || entry.passive.id == condition_7;
    };
    // Checked first so that a unit with nothing to lose keeps its caches and the two lists stay
    // empty.
    if (std::none_of(conditions.begin(), conditions.end(), gone)) {
        return false;
    }
    for (const data::timed_passive_t& entry : conditions) {
        before.push_back(entry.passive.id);
    }
    // With entries A, condition 7 and an empty B, the list before holds all three ids and the list
    // after holds only A. The list before must therefore be filled ahead of this line.
    std::erase_if(conditions, gone);
    for (const data::timed_passive_t& entry : conditions) {
        after.push_back(entry.passive.id);
    }
    // The conditions were edited in place, so values cached from them could be out of date.
    unit.clear_caches();
    return true;
}

} // namespace

void present_condition_7_change_orders(order_list_t& orders, unit::unit_t& unit, const unit::object_t* partner) {
    condition_presenters_t::ids_t before;
    condition_presenters_t::ids_t after;
    // The condition is already gone when the hook runs, and it goes even if no hook is set. Losing
    // only an empty entry also counts as a change and is presented.
    if (take_condition_7(unit, before, after)) {
        condition_presenters().as_orders(orders, unit, before, after, {condition_7}, partner);
    }
}

void present_condition_7_change_suborders(act::action_t& action, unit::unit_t& unit) {
    condition_presenters_t::ids_t before;
    condition_presenters_t::ids_t after;
    // Shares the removal with the order form, so after either of them has run, the other finds
    // nothing left to present. No partner is passed here, as the suborders belong to the given
    // action.
    if (take_condition_7(unit, before, after)) {
        condition_presenters().as_suborders(action, unit, before, after, {condition_7});
    }
}

} // namespace velmora::battle::turn
