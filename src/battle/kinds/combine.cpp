/*
 * Brings a target together with one partner from the floor: a non-zero params[0] replaces both
 * with a new unit, while zero only makes the partner jump close to the target. The choice to use
 * such a line comes from combine_partners, which checks the races and draws a chance; apply then
 * searches for the partner again instead of relying on that answer. For gathering lines the two
 * share the user's kind_value, which grows by turn while the line is being considered and is set
 * to -1 once it has been used.
 */
#include "battle/kinds/combine.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

// Kept apart from the other conditions in a merge: its passive orders are set on the old units,
// and it is not copied to the new one.
constexpr gameid::CONDITION_ID shown_passive_key = 0x24000007;
constexpr std::int32_t line_kind = 6;
constexpr std::int32_t merged_line_kind = 0;
// A cell far off the floor, where a unit is parked while a landing place is searched for it.
constexpr cell_t lifted{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};

enum message : std::int32_t { came_together = 143, merged = 144, gathered = 172 };

bool is_npc(const unit::unit_t& unit) {
    return dynamic_cast<const unit::npc_unit_t*>(&unit) != nullptr;
}

gameid::UNIT_ID store_id_of(const unit::unit_t& unit) {
    return unit.id();
}

std::u16string plain_name(const unit::unit_t& unit) {
    std::u16string name;
    unit.name(name);
    return name;
}

} // namespace

partner_search_t find_partners(const unit::unit_t& target, const info::skillinf_t& line) {
    partner_search_t search;
    kind_floor_t* floor = kind_floor_of()(target);
    if (!floor) {
        return search;
    }
    for (const auto& unit : floor->units()) {
        // The target never merges with itself.
        if (unit.get() == &target || !unit->record() || unit->record()->id != line.params[1] ||
            second_side_byte(*unit) == 0 || unit->hp() < 1.0) {
            continue;
        }
        // The first match ends the search whether or not it is an npc, so there is at most one
        // partner. If that match is not an npc, the list stays empty and the search fails.
        if (is_npc(*unit)) {
            search.partners.push_back(unit);
        }
        break;
    }
    search.ok = search.partners.size() == 1;
    return search;
}

bool combine_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& joined = *target.raw;
    kind_floor_t* floor = kind_floor_of()(joined);
    // Looked up for both modes: a gathering line without a valid params[2] is refused too, though
    // it makes no unit. combine_partners applies the same rule.
    const info::unitinf_t* merged_record = info::find_unitinf(definition->params[2]);
    if (!floor || subject.hit_grade < 2 || joined.hp() < 1.0 || joined.is_inanimate() ||
        second_side_byte(joined) == 0 || !merged_record) {
        return false;
    }
    const partner_search_t search = find_partners(joined, *definition);
    if (!search.ok) {
        return false;
    }
    // The target goes first, which sets the order in which conditions are copied below. These
    // shared pointers also keep both units alive after they are erased from the floor.
    std::vector<std::shared_ptr<unit::unit_t>> merging{target.unit};
    merging.insert(merging.end(), search.partners.begin(), search.partners.end());
    const bool gathering = definition->params[0] == 0;

    std::shared_ptr<unit::unit_t> made;
    if (gathering) {
        for (const auto& unit : merging) {
            if (unit.get() == &joined) {
                continue;
            }
            const std::int32_t d = direction_between(joined.rect, unit->rect);
            const cell_t step = direction_step(d);
            const cell_t before = cell_of(*unit);
            // Lifted off the floor so that the unit's own body does not count against the landing
            // cells. `before` is saved first for the way back.
            place_unit(*unit, lifted);
            const placement_query_t query{.mode = unit->record() ? static_cast<std::int32_t>(unit->record()->kind) : 1,
                                          .size = std::max(unit->rect.width(), 1),
                                          .data = unit->record()};
            const auto rule = [floor, &unit](const placement_query_t& asked, cell_t cell) {
                return unit->record() && floor->can_place_at(*unit->record(), asked.size, asked.mode, cell);
            };
            // The search starts two steps from the target on the partner's side: with the target
            // at (10, 10) and a step of (1, 0), it starts at (12, 10).
            const cell_t centre = cell_of(joined) + step + step;
            const cell_result_t found = find_free_cell_near(centre, d, query, d, nullptr, rule);
            if (found.found) {
                place_unit(*unit, {found.x, found.y});
                unit->dir = d;
                floor->queue_view_refresh(unit);
            } else {
                // With no landing free the unit returns to its old cell and keeps its facing.
                place_unit(*unit, before);
            }
        }
    } else {
        // An enemy, keeping whether the target was a key or a special unit.
        const std::uint32_t sides = unit::type_bit::boss >> 1 | (second_side_byte(joined) & 6u) << 8;
        // Nothing has been changed yet in this mode, so a failure can simply return. In `sides`, a
        // side byte of 2 adds 0x200 and one of 4 adds 0x400.
        made = floor->make_enemy(*merged_record, cell_of(joined), joined.dir, joined.level(), sides);
        if (!made) {
            return false;
        }
        for (const auto& unit : merging) {
            if (unit->has_condition(shown_passive_key)) {
                use_hooks().set_passive_orders(*order, *unit, shown_passive_key, 1);
            }
        }
        double sum = 0;
        for (const auto& unit : merging) {
            // Fractions are added before rounding down: 30.6 and 21.7 make 52.3 and so 52, not 30
            // + 21 = 51. The result is at least 1.
            sum += unit->effective_hp();
        }
        (void)made->set_hp(std::max(1.0, std::floor(sum)), false);
        auto shown =
            std::make_unique<act::show_hp_t>(made->id(), made->effective_hp(), made->max_hp(), made->in_pinch());
        shown->flag = true;
        order->suborders.push_back(std::move(shown));
        bool added = false;
        for (const auto& unit : merging) {
            for (const auto& entry : unit->conditions()) {
                // Entries are copied without looking for duplicates, so a condition that both
                // units carry arrives twice.
                if (entry.passive.id != shown_passive_key) {
                    made->conditions_for_update().push_back(entry);
                    added = true;
                }
            }
        }
        if (added) {
            // The list was edited directly, so values cached from the old conditions are dropped
            // before the new ones are shown.
            made->clear_caches();
            show_conditions(*order, *made, true);
        }
    }

    // The partner jumps into the target. When the two stay apart (gathering) both then stand where the rule left
    // them, which is the partner's landing cell, or its own cell when no landing was free.
    for (std::size_t i = 0; i < search.partners.size(); ++i) {
        const auto& partner = *search.partners[i];
        auto shown = std::make_unique<act::combine_t>();
        shown->unit = partner.id();
        shown->unit_value = store_id_of(partner);
        shown->toward_partner = direction_between(partner.rect, joined.rect);
        shown->partner_facing = joined.dir;
        shown->partner = joined.id();
        shown->partner_value = store_id_of(joined);
        // The first partner takes its locator from params[3], a second would take params[4], and
        // further ones get 0.
        shown->partner_locator = i < 2 ? definition->params[3 + i] : 0;
        if (gathering) {
            // Read after the move above, so this is where the partner ended up. In a merge,
            // separation stays null.
            const cell_t landed = cell_of(partner);
            shown->separation = std::make_unique<act::combine_t::separation_t>(act::combine_t::separation_t{
                .unit_x = landed.x,
                .unit_y = landed.y,
                .unit_direction = partner.dir,
                .partner_x = cell_of(joined).x,
                .partner_y = cell_of(joined).y,
                .partner_direction = joined.dir,
            });
        }
        order->suborders.push_back(std::move(shown));
    }
    // The markers are drawn again at the second time, without a new detection value.
    order->suborders.push_back(std::make_unique<act::update_marker_t>());
    if (is_npc(*user->raw)) {
        // From now on combine_partners refuses gathering lines for this user when asked in mode 0;
        // merging lines never read this value.
        ai_of(*user->raw).kind_value = -1;
    }

    if (gathering) {
        // Sorting by race id makes the wording independent of which unit was the target. With ids
        // 300 and 120, the line is about 300 and names 120 in its text; equal ids keep the target
        // first.
        std::ranges::stable_sort(merging, {}, [](const auto& unit) { return unit->record() ? unit->record()->id : 0; });
        if (merging.size() >= 2) {
            bt_message_t line = unit_message(came_together, *merging[1]);
            append_coloured_text(line, placeholder_t::str, plain_name(*merging[0]));
            log_line(*order, merged_line_kind, std::move(line.text));
        }
        log_line(*order, line_kind, bt_text_expand(gathered));
        return true;
    }
    for (const auto& partner : search.partners) {
        bt_message_t line = unit_message(came_together, *user->raw);
        append_coloured_text(line, placeholder_t::str, plain_name(*partner));
        log_line(*order, merged_line_kind, std::move(line.text));
    }
    log_line(*order, line_kind, unit_message(merged, *made).text);
    // Their bodies leave the stage with the combine's own order, at the contact.
    for (const auto& unit : merging) {
        // References such as `joined` stay valid past this point because `merging` still owns the
        // units.
        floor->erase_unit(unit->id());
    }
    return true;
}

// A straight line from (a0, c0) to (a1, c1), not clamped at its ends. With a0 = 0, a1 = 10, c0 =
// 20 and c1 = 80, a count of 5 gives 50 and one of 12 gives 92. Equal a0 and a1 would divide by
// zero, so c1 is used.
double combine_chance(double count, float a0, float a1, float c0, float c1) {
    const double t = a1 == a0 ? 1.0 : (count - a0) / (double{a1} - a0);
    return c1 == c0 ? double{c0} : c0 + (double{c1} - c0) * t;
}

namespace {

bool draw_chance(double count, const info::skillinf_t& line) {
    // The count range is scale to bias, and the chance range is ratio to extra.
    const double chance = combine_chance(count, line.scale, line.bias, line.ratio, line.extra);
    return random_chance(data::dungeon_word(data::dungeon_word_t::general), chance);
}

} // namespace

bool combine_partners(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& line, std::int32_t mode) {
    if (second_side_byte(target) == 0 || !info::find_unitinf(line.params[2])) {
        return false;
    }
    // Merging ignores `mode`. Its count is the sum of the hit_value of partner and target, and a
    // target that is not an npc is accepted without a draw.
    if (line.params[0] != 0) {
        const partner_search_t search = find_partners(target, line);
        if (!search.ok) {
            return false;
        }
        double count = 0;
        for (const auto& partner : search.partners) {
            count += ai_of(*partner).hit_value;
        }
        if (!is_npc(target)) {
            return true;
        }
        count += ai_of(target).hit_value;
        return draw_chance(count, line);
    }
    // For gathering, mode 1 accepts at once and any other non-zero mode refuses; neither touches
    // the counter or draws.
    if (mode != 0) {
        return mode == 1;
    }
    ai_t& ai = ai_of(user);
    if (ai.kind_value < 0) {
        return false;
    }
    kind_floor_t* floor = kind_floor_of()(user);
    const auto turn = static_cast<std::uint32_t>(floor ? floor->turn_counter() : 0);
    // aux_b holds the last turn counted, so several questions in one turn raise the count once: 3
    // becomes 4 and stays 4, though each question draws again. The count stops at the largest
    // integer instead of overflowing.
    if (ai.aux_b != turn) {
        ai.aux_b = turn;
        ai.kind_value = ai.kind_value == std::numeric_limits<std::int32_t>::max() ? ai.kind_value : ai.kind_value + 1;
    }
    return draw_chance(ai.kind_value, line);
}

// Not a pure query: in mode 0 it can advance the user's count and use up a random word, so an
// extra call can change later results.
usefulness_t combine_useful(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& line, std::int32_t mode) {
    return combine_partners(user, target, line, mode) ? usefulness_t::useful : usefulness_t::useless;
}

} // namespace velmora::battle::logic
