/*
 * Brings companions onto the battle floor and takes units off it again, by two routes each way.
 * Inside an effect, join_called_companion and dismiss_companions write suborders and log lines
 * into the running action; outside one, join_replacement_companion, depart_valet and vanish_enemy
 * queue whole orders in an order list. Both joins build their unit through make_valet_on_floor and
 * word their message with join_log_text. Departures set the hit points to 0 and take the unit off
 * the floor before its body is hidden, and those outside an effect reach the floor run through
 * departure_floor_t.
 */
#include "battle/kinds/companion_joining.h"

#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/ai/companion_lookups.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/kinds/use_view.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/picks.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/parameters.h"
#include "data/tables/condition.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::kinds {

namespace {

constexpr std::int32_t replaces_fallen = 134;
// Put on by join_replacement_companion and taken off by clear_passive_134_condition, which acts
// only on units with passive 134.
constexpr gameid::CONDITION_ID replacement_condition = 0x2400002b;
constexpr gameid::CONDITION_ID held_condition = 0x24000007;

/// The first field companion still standing.
std::shared_ptr<unit::unit_t> leading_valet() {
    // Standing means at least 1.0 hit points, so a companion left with 0.5 is passed over. The
    // order of the party list decides between several.
    for (const auto& member : kind_services().party_members()) {
        if (member && (member->type & unit::type_bit::field_companion) != 0 && member->hp() >= 1.0) {
            return member;
        }
    }
    return nullptr;
}

void add_panel_entry(act::action_t& order, const unit::unit_t& unit) {
    auto shown = std::make_unique<act::add_valet_cockpit_so>();
    auto& entry = shown->entry;
    entry.actor_id = unit.record() ? unit.record()->id : 0;
    entry.unit = unit.id();
    entry.hp = unit.hp();
    entry.max_hp = unit.max_hp();
    entry.level = unit.level();
    // Only a companion has an order key; any other unit leaves the entry's order and tie at their
    // defaults.
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
        entry.order = static_cast<std::int32_t>(valet->order_key.position);
        entry.tie = valet->order_key.tie;
    }
    order.suborders.push_back(std::move(shown));
}

} // namespace

std::int32_t store_valet_level(std::int32_t race, const info::level_record_t& level) {
    const auto added = data::add_valet(race);
    if (!added.record) {
        return 0;
    }
    // Whether the race is of the temporary kind is read from the unit that the store record names,
    // so the record has to be fetched before the test. The level is written only after both checks
    // pass.
    const auto* record = info::find_unitinf(added.record->unit_id);
    if (!record || !record->has(info::unit_flag_t::temporary)) {
        return -1;
    }
    (void)data::valet_set_exp(*added.record, level);
    return 1;
}

info::level_record_t level_of_user(const info::skillinf_t& definition, const unit::unit_t& unit) {
    // The definition's third parameter comes first and matters only for the battle player. After
    // it the order is the store record, the player's record, then the bare battle level.
    if (definition.params[2] != 0 && battle_player(unit)) {
        return data::pc_level_record();
    }
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
        // A companion without a store record is not an error: it falls through to the tests below.
        if (const auto* record = data::find_valet(valet->store_id())) {
            return record->level;
        }
    }
    if ((unit.type & unit::type_bit::player) != 0) {
        return data::pc_level_record();
    }
    // Any other unit knows only its level: the record starts at it, with the experience that the level takes.
    return info::level_record_t::at_level(unit.level());
}

std::shared_ptr<unit::unit_t> make_valet_on_floor(std::int32_t race, std::int32_t origin_skill,
                                                  std::optional<math::rect_t> anchor,
                                                  std::optional<math::point_t> preferred, std::int32_t name_id) {
    // Race 0 stands for no companion, and it is turned away before the services are asked.
    if (race == 0 || !kind_services().can_make_valet(race)) {
        return nullptr;
    }
    const auto leader = leading_valet();
    // An anchor from the caller wins over the leader's place. With neither, the anchor stays empty
    // and only the preferred cell guides the placing; when both an anchor and a preferred cell
    // exist, both are handed on.
    if (!anchor && leader) {
        anchor = leader->rect;
    }
    auto made = kind_services().make_valet_unit({race, origin_skill, leader, anchor, preferred, name_id == 1});
    if (!made) {
        return nullptr;
    }
    // The controller is made here when the new unit has none yet.
    if (dynamic_cast<unit::npc_unit_t*>(made.get()) != nullptr) {
        logic::ai_of(*made).acted = true;
    }
    kind_services().settle_step_flags(*made);
    return made;
}

std::u16string join_log_text(const unit::unit_t& unit, std::int32_t mode, std::int32_t name_id) {
    // Mode 2 takes text 248 whatever the name id is. Mode 1 takes text 243 only for a real name:
    // with name id 7 it does, while ids 0 and 1 fall to text 93, since 1 is the flag value that
    // make_valet_on_floor tests for. Any other mode gives text 93.
    if ((mode == 1 && name_id != 0 && name_id != 1) || mode == 2) {
        bt_message_t line{bt_text_expand(mode == 2 ? 248 : 243)};
        append_coloured_text(line, placeholder_t::str, bt_text(text_group::names, name_id));
        unit::format_unit_name(line, unit);
        return std::move(line.text);
    }
    return named_line(93, unit);
}

unit::unit_t* join_called_companion(act::action_t& order, joined_snapshots_t& joined, std::int32_t race,
                                    std::int32_t origin_skill, std::optional<math::rect_t> anchor,
                                    std::optional<math::point_t> preferred, std::int32_t mode, std::int32_t name_id,
                                    logic::unit_snapshot_t** made) {
    const auto unit = make_valet_on_floor(race, origin_skill, anchor, preferred, name_id);
    if (!unit) {
        return nullptr;
    }
    // The targets are plain pointers into the owned snapshots. Each snapshot has its own
    // allocation, so the pointers stay good when the owning vector grows, but they must not be
    // used after it is gone.
    joined.owned.push_back(std::make_unique<logic::unit_snapshot_t>(unit));
    joined.targets.push_back(joined.owned.back().get());
    // Written only on success: when no companion could be made, the caller's pointer keeps its
    // earlier value.
    if (made) {
        *made = joined.owned.back().get();
    }
    add_panel_entry(order, *unit);
    log_line(order, 3, join_log_text(*unit, mode, name_id));
    return unit.get();
}

// Returns null when the list has no other race, when nothing is picked or when the unit cannot be
// made. The request's serial serves twice, as the key of the summon list and as the new unit's
// origin skill.
unit::unit_t* join_replacement_companion(act::order_list_t& orders, const data::replacement_request_t& request) {
    // 1 and 2. The fallen one's summon list, without its own race.
    const auto candidates = ai::ids_without(request.serial, request.race_id);
    if (candidates.entries.empty()) {
        return nullptr;
    }
    // 3. The pick, from a copy of the summon word; the word itself moves one step.
    auto& stored = data::dungeon_word(data::dungeon_word_t::summon);
    // The copy is taken before the step, so the pick draws from the word's old state. However many
    // draws the pick needs, the stored word moves exactly once, also when nothing is picked; with
    // an empty list it does not move at all.
    auto copy = stored;
    (void)stored.next();
    const auto* const* picked = logic::pick_weighted(copy, candidates);
    if (!picked) {
        return nullptr;
    }
    const std::int32_t race = (*picked)->id;
    // 4 and 5. The level first, even when the companion cannot be made.
    (void)store_valet_level(race, request.level);
    // No anchor is given, so the leading companion's place is used when one stands, with the
    // fallen one's cell as the preferred spot.
    const auto unit =
        make_valet_on_floor(race, request.serial, std::nullopt, math::point_t{request.x, request.z}, request.race_id);
    if (!unit) {
        return nullptr;
    }
    // Keeps the new companion alive until its orders have played.
    orders.push_back(turn::make_discard_order(*unit, unit));
    // Mode 2 with the fallen one's race as the name id gives text 248: the fallen one's name
    // first, then the newcomer's.
    kind_services().announce_valet(orders, *unit, join_log_text(*unit, 2, request.race_id));
    // 6. Its replacement condition, without a presentation.
    if (const auto* condition = info::find_conditioninf(replacement_condition)) {
        (void)unit::apply_condition_rows(*unit, *condition, 32767);
    }
    return unit.get();
}

void clear_passive_134_condition(unit::unit_t& unit) {
    if (unit.has_passive(replaces_fallen)) {
        (void)unit::remove_conditions_from(unit, replacement_condition);
    }
}

// A unit that is sent away leaves a null slot in the caller's list, while an excluded one keeps
// its slot, so the list afterwards holds just those that stayed. Null slots on entry are skipped.
void dismiss_companions(act::action_t& order, std::vector<std::shared_ptr<unit::unit_t>>& units, bool quiet) {
    for (auto& unit : units) {
        if (!unit) {
            continue;
        }
        auto& subject = subject_of(order, *unit);
        // Grade 1 marks the excluded unit. Grade 0 is raised to 2 below, and higher grades are
        // left as they are.
        if (subject.hit_grade == 1) {
            continue;
        }
        if (subject.hit_grade == 0) {
            subject.hit_grade = 2;
        }
        // The hold is ended on its own before all conditions are cleared, because the passive
        // orders need the ids held before the change. Read after the removal, that list would
        // already lack the hold.
        if (unit->in_hold() && unit->has_condition(held_condition)) {
            const auto before = unit->condition_ids();
            (void)unit::remove_conditions_from(*unit, held_condition);
            kind_services().set_passive_orders(&order, nullptr, *unit, before);
        }
        (void)unit::clear_conditions(*unit);
        kind_services().remove_floor_unit(unit->id());
        clear_passive_134_condition(*unit);
        (void)unit->set_hp(0.0, false);
        kind_services().remove_floor_unit(unit->id());
        // Quiet leaves out only the message; the unit is still removed and hidden.
        if (!quiet) {
            log_line(order, 3, named_line(238, *unit));
        }
        kind_services().hide_with_held(order, *unit);
        // Gives up the list's share of the unit, so it has to stay the last step: the calls above
        // still use the object.
        unit.reset();
    }
}

namespace {

/// Steps 1 to 3 of a departure; the passive-134 entries go for a companion only.
void leave_floor(departure_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, bool companion,
                 std::int32_t text) {
    if (companion) {
        clear_passive_134_condition(unit);
    }
    (void)unit.set_hp(0.0, false);
    kind_services().remove_floor_unit(unit.id());
    floor.hide_dead_unit(orders, unit);
    floor.log_order(orders, named_line(text, unit));
    floor.singly_order(orders, 31, unit);
}

} // namespace

// The body's order follows the message and singly order queued by leave_floor. The darkness is
// asked about last, when the unit no longer stands on the floor.
bool depart_valet(departure_floor_t& floor, act::order_list_t& orders, unit::unit_t& companion) {
    leave_floor(floor, orders, companion, true, 238);
    floor.kill_and_hide(orders, companion);
    floor.show_dark(orders);
    return true;
}

// Shares the first steps with a companion's departure, but logs text 239 instead of 238, keeps the
// passive-134 entries and ends in the defeat handling with growth.
bool vanish_enemy(departure_floor_t& floor, act::order_list_t& orders, unit::unit_t& enemy) {
    leave_floor(floor, orders, enemy, false, 239);
    // Its body fades on the unit's own hiding handle, which goes with the unit: the actor leaves the stage after it.
    turn::emplace_fallen_foe_leaving(orders, enemy, {}, 0);
    floor.kill_unit_growth(orders, enemy, 3, 3, 1);
    floor.show_dark(orders);
    return true;
}

bool depart_unit(departure_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit) {
    // The choice goes by the unit's class, not by its type bits.
    if (dynamic_cast<unit::valet_unit_t*>(&unit)) {
        return depart_valet(floor, orders, unit);
    }
    if (dynamic_cast<unit::enemy_unit_t*>(&unit)) {
        return vanish_enemy(floor, orders, unit);
    }
    return false;
}

void depart_listed_valets(departure_floor_t& floor, act::order_list_t& orders,
                          std::vector<std::shared_ptr<unit::unit_t>>& units) {
    for (const auto& unit : units) {
        if (!unit) {
            continue;
        }
        // The same early end of a hold as in dismiss_companions, but its orders go to the list, so
        // the action argument is null. It has to come before depart_valet, which sets the hit
        // points to 0. Unlike there, the caller's list keeps its units.
        if (unit->in_hold() && unit->has_condition(held_condition)) {
            const auto before = unit->condition_ids();
            (void)unit::remove_conditions_from(*unit, held_condition);
            kind_services().set_passive_orders(nullptr, &orders, *unit, before);
        }
        (void)depart_valet(floor, orders, *unit);
    }
}

} // namespace velmora::battle::kinds
