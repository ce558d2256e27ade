#include "battle/kinds/summon_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/use_request.h"
#include "battle/turn/picks.h"
#include "battle/unit/kinds.h"
#include "data/dungeon_selectors.h"
#include "data/parameters.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "store/state/tables.h"
#include "store/valets/spoofers.h"

#include <algorithm>
#include <limits>
#include <map>

namespace velmora::battle::kinds {

namespace {

constexpr std::int32_t outside_summons = 131;
constexpr std::int32_t replaces_fallen = 134;
constexpr std::int32_t skill_id_mask = 0xff7fffff;
constexpr std::int32_t any_duration = std::numeric_limits<std::int32_t>::min();
/// Off the floor, where a unit lifted for a placement test blocks no cell.
constexpr logic::cell_t lifted{-100, -100};

bool summoned_kind(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::temporary);
}

/// Calling companions is forbidden: the line says so.
bool forbidden(act::action_t& order, std::int32_t race) {
    if (!dungeon_selectors().flag) {
        return false;
    }
    bt_message_t line{bt_text_expand(241)};
    coloured_text_by_id(line, race);
    log_line(order, 5, std::move(line.text));
    return true;
}

/// A copy of the summon word for the draws of one use; the word itself moves one step.
Xorshift::xorshift_t<32> summon_copy() {
    auto& stored = data::dungeon_word(data::dungeon_word_t::summon);
    auto copy = stored;
    (void)stored.next();
    return copy;
}

/// Whether the held unit's place may be the cell as its holder's placement has it: the holder's square and record on
/// the floor as it stands, where the held unit's own cells count as free.
bool fits_as(const unit::unit_t& holder, unit::unit_t& held, math::point_t cell) {
    logic::kind_floor_t* floor = logic::kind_floor_of()(holder);
    if (floor == nullptr || holder.record() == nullptr) {
        return false;
    }
    const unit::cell_rect_t stood = held.rect;
    logic::place_unit(held, lifted);
    const bool fits = floor->can_place_at(*holder.record(), std::max(holder.rect.width(), 1),
                                          static_cast<std::int32_t>(holder.record()->kind), {cell.x, cell.y});
    held.rect = stood;
    return fits;
}

} // namespace

std::vector<std::shared_ptr<unit::unit_t>> field_valets() {
    std::vector<std::shared_ptr<unit::unit_t>> out;
    for (const auto& member : kind_services().party_members()) {
        if (member && (member->type & unit::type_bit::field_companion) != 0 && !member->has_passive(outside_summons)) {
            out.push_back(member);
        }
    }
    return out;
}

bool summon_t::before_compute(const logic::snapshots_t&) {
    const std::int32_t race = use->caller_value;
    if (forbidden(*order, race)) {
        return false;
    }
    auto field = field_valets();
    dismiss_companions(*order, field, false);
    const auto* unit = join_called_companion(*order, joined, race, 0, user->raw->rect, std::nullopt, 0, 0);
    if (!unit) {
        return false;
    }
    order->use.focus = unit->rect;
    return true;
}

bool s_summon_t::before_compute(const logic::snapshots_t&) {
    // 2 and 3. With a summoned one standing, the summoned ones go and nobody comes.
    auto field = field_valets();
    std::vector<std::shared_ptr<unit::unit_t>> summoned;
    for (const auto& member : field) {
        if (member->hp() >= 1 && (summoned_kind(*member) || member->has_passive(replaces_fallen))) {
            summoned.push_back(member);
        }
    }
    if (!summoned.empty()) {
        dismiss_companions(*order, summoned, false);
        return true;
    }

    // 4 to 6. Whom to call.
    std::int32_t race = definition->params[0];
    if (race == -1) {
        const auto list = collect_known_units(range_table_lookup(definition->id & skill_id_mask), 0);
        if (!list.entries.empty()) {
            auto copy = summon_copy();
            if (const auto* const* picked = logic::pick_weighted(copy, list)) {
                race = (*picked)->id;
            }
        }
    }
    if (race == 0 || forbidden(*order, race)) {
        return false;
    }

    // 7. The first companion of the field hands over its place, its name and its level.
    std::optional<math::point_t> preferred;
    std::int32_t name_id = 0;
    if (!field.empty()) {
        const auto& first = field.front();
        if (const auto hold = first->held_by()) {
            if (const auto holder = hold->holder.lock()) {
                const auto place = first->find_place_near(hold->held_position(),
                                                          [&holder, &first](const unit::unit_t&, math::point_t cell) {
                                                              return fits_as(*holder, *first, cell);
                                                          });
                if (place.found) {
                    hold->held_at = place.position;
                }
                hold->holder_now = hold->holder_start;
            }
            preferred = hold->held_position();
        } else {
            preferred = first->position();
        }
        name_id = first->record() ? first->record()->id : 0;
        (void)store_valet_level(race, level_of_user(*definition, *first));
        dismiss_companions(*order, field, true);
    }

    // 8 and 9. The call, with its condition.
    const std::int32_t mode = 1 + (definition->params[2] != 0 ? 1 : 0);
    logic::unit_snapshot_t* made = nullptr;
    auto* unit =
        join_called_companion(*order, joined, race, definition->id, user->raw->rect, preferred, mode, name_id, &made);
    if (!unit) {
        return false;
    }
    if (const auto* condition = definition->params[1] != 0 ? info::find_conditioninf(definition->params[1]) : nullptr) {
        const auto before = unit->condition_values();
        (void)logic::give_condition(*unit, *unit, *condition, 0, any_duration, 0);
        logic::condition_use_t view;
        view.use.order = order;
        view.use.user = user;
        view.line = definition;
        logic::condition_change_orders(view, *made, *condition, before, true);
    }
    order->use.focus = unit->rect;
    return true;
}

bool r_summon_t::before_compute(const logic::snapshots_t& targets) {
    joined.targets = targets;
    // 1. The companion table brought up to date first: a lone member of a family brings in the rest of it.
    data::normalize_spoofers();
    // 2. The reserve: companions with a record that are not on the floor; a family of ten ids gives one.
    std::vector<std::int32_t> candidates;
    std::map<std::int32_t, std::vector<std::int32_t>> families;
    for (const auto& [race, record] : data::dvalet_table()) {
        if (record.temporary || kind_services().race_on_floor(race)) {
            continue;
        }
        const auto* unit_record = info::find_unitinf(race);
        if (!unit_record || !unit_record->has(info::unit_flag_t::spoofer)) {
            candidates.push_back(race);
        } else {
            families[race / 10 * 10].push_back(race);
        }
    }
    if (candidates.empty() && families.empty()) {
        return false;
    }
    // 4 and 5. One of each family, then the order of the calls, all from one copy of the summon word.
    auto copy = summon_copy();
    for (const auto& [key, members] : families) {
        if (members.size() == 1) {
            candidates.push_back(members.front());
            continue;
        }
        weighted_list_t<std::int32_t> list;
        for (const auto member : members) {
            list.add(1.0, member);
        }
        if (const auto* picked = logic::pick_weighted(copy, list)) {
            candidates.push_back(*picked);
        }
    }
    random_shuffle(copy, candidates);
    // 6 and 7.
    const auto* condition = definition->params[1] != 0 ? info::find_conditioninf(definition->params[1]) : nullptr;
    data::edit_dungeon_data().reserve_called = true;
    // 8. The calls, from the back of the list.
    std::int32_t count = 0;
    while (count < definition->params[0] && !candidates.empty()) {
        const std::int32_t race = candidates.back();
        candidates.pop_back();
        auto* unit = join_called_companion(*order, joined, race, definition->id, user->raw->rect, std::nullopt, 0, 1);
        if (!unit) {
            continue;
        }
        ++count;
        if (condition) {
            (void)logic::give_condition(*unit, *unit, *condition, 0, definition->params[2], 0);
        }
    }
    return count > 0;
}

} // namespace velmora::battle::kinds
