/*
 * Narrows what one skill use could hit down to kept directions and one target for each of them.
 * The pruning functions work first, on raw area hits, and take units and cells out of them in
 * place. The direction selectors then read finished direction records and run through select_by,
 * which rebuilds the choice map together with the kept list, so the two belong together. Where
 * several units match, most selectors go through prefer_other_species to pick_target. That last
 * step may draw on the unit's own engine 1, so calling a selector again can give another target
 * and moves the random stream on.
 */
#include "battle/ai/skill_targets.h"

#include "battle/ai/skill_candidates.h"
#include "battle/logic/controller.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/unit_scene.h"
#include "battle/resolve/warp.h"
#include "battle/unit/kinds.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::ai {
namespace {

using info::skill_flag_t;

constexpr std::int32_t units_selector = 0x220000f1;
constexpr std::int32_t full_hp_object_kind = 23;
constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();

// Casts const away because shared_from_this is needed on a mutable unit here. The unit must
// already be owned by a shared pointer, or shared_from_this throws.
[[nodiscard]] unit_ptr_t share(const unit::unit_t& unit) {
    return std::static_pointer_cast<unit::unit_t>(const_cast<unit::unit_t&>(unit).shared_from_this());
}

// Zero while from lies in the closed range, otherwise the steps to its nearer end: with a range of
// 5 to 8, from 2 gives 3 and from 10 gives 2.
[[nodiscard]] std::int64_t gap(std::int64_t from, std::int64_t low, std::int64_t high_inclusive) {
    return std::max<std::int64_t>({0, low - from, from - high_inclusive});
}

/// Chebyshev distance from a cell to a rectangle.
[[nodiscard]] std::int64_t cell_to_rect(std::int64_t x, std::int64_t y, const cell_rect_t& r) {
    // The right and bottom edges are exclusive, hence the minus one. The sums are made in 64 bits
    // so that extreme coordinates cannot overflow. For cell (0, 0) and columns 3 to 4, row 1, the
    // gaps are 3 and 1, and the distance is 3.
    return std::max(gap(x, r.left, std::int64_t{r.right} - 1), gap(y, r.top, std::int64_t{r.bottom} - 1));
}

// Compares addresses, not ids. A null unit would match an empty slot, so callers check their unit
// before they ask.
[[nodiscard]] bool holds(const std::vector<unit_ptr_t>& units, const unit::unit_t* unit) {
    return std::ranges::any_of(units, [&](const unit_ptr_t& u) { return u.get() == unit; });
}

/// The units of a record that pass, in record order.
template <class Pass>
std::vector<unit_ptr_t> matching(const direction_hits_t& record, const Pass& pass) {
    // Empty slots are dropped before the test runs, so the result holds no null and callers may
    // dereference every element.
    std::vector<unit_ptr_t> found;
    for (const unit_ptr_t& unit : record.units) {
        if (unit && pass(*unit)) {
            found.push_back(unit);
        }
    }
    return found;
}

/// Keeps the records for which choose gives a target, and enters it.
template <class Choose>
direction_list_t select_by(const direction_list_t& records, choice_map_t& choices, const Choose& choose) {
    // Emptied even when no record is kept, so a choice from an earlier selector cannot be taken
    // for one of this run.
    choices.clear();
    direction_list_t kept;
    for (const direction_hits_t& record : records) {
        if (unit_ptr_t target = choose(record)) {
            choices[record.direction] = std::move(target);
            kept.push_back(record);
        }
    }
    return kept;
}

} // namespace

std::int32_t species_group(const unit::unit_t& unit) {
    // A unit without a record counts as id 0 and falls into group 0.
    const std::int32_t id = unit.record() ? unit.record()->id : 0;
    // Ids from 300 up share groups with ids 200 lower: 305 becomes 105 and then group 10, the same
    // as 105 itself, while 257 stays in group 25.
    return (id > 299 ? id - 200 : id) / 10;
}

// Only the four corner cells of the first rectangle are measured, so the order of the arguments
// matters for large units; the calls here pass the candidate first and the acting unit second. For
// columns and rows 0 to 2 against the single cell (5, 1), the nearest corners lie in column 2 and
// give 3.
std::int32_t rect_distance(const cell_rect_t& a, const cell_rect_t& b) {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const std::int64_t x : {std::int64_t{a.left}, std::int64_t{a.right} - 1}) {
        for (const std::int64_t y : {std::int64_t{a.top}, std::int64_t{a.bottom} - 1}) {
            best = std::min(best, cell_to_rect(x, y, b));
        }
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(best, std::numeric_limits<std::int32_t>::max()));
}

// The held unit is referenced weakly: null comes back both when nothing is held and when the held
// unit no longer exists.
unit_ptr_t link_partner_of(const unit::unit_t& unit) {
    return unit.holding() ? unit.holding()->held.lock() : nullptr;
}

unit_ptr_t link_owner_of(const unit::unit_t& unit) {
    // The local shared pointer keeps the link record alive while its holder is locked.
    const std::shared_ptr<unit::hug_t> hug = unit.held_by();
    return hug ? hug->holder.lock() : nullptr;
}

// The cache belongs to one skill and one unit width. Whoever moves on to another skill has to set
// it back to 0, or the old answer is returned.
bool range_flag_cached(tri_state_t& cache, const info::skillinf_t& skill, const unit::unit_t& unit) {
    if (cache == 0) {
        const logic::rangeinf_t* entry = logic::range_offsets({.id = skill.range_id}, unit.rect.width());
        // A range without a table entry is stored as -1 as well, so the failed lookup is not
        // repeated.
        cache = entry && (entry->flags & logic::range_flag::connected) != 0 ? 1 : -1;
    }
    return cache > 0;
}

// Refusing companions comes first and holds even for an unrestricted unit. After that the rules
// depend on who acts: a unit that is no companion refuses inanimate targets, while a companion
// refuses them only under an unconditional warp. The player-side refusal therefore has an effect
// only when a companion acts; an enemy with the same flag set may still take the player.
bool target_test_t::allowed(const unit::unit_t& target) const {
    if (refuse_companions && (side_a(target) & 2u) != 0) {
        return false;
    }
    if (!unrestricted) {
        if ((side_a(*unit) & 2u) == 0) {
            if (target.is_inanimate()) {
                return false;
            }
        } else if ((refuse_player_side && (side_a(target) & 1u) != 0) ||
                   (warp && warp->unconditional() && target.is_inanimate())) {
            return false;
        }
    }
    return true;
}

bool target_in_reach(const target_test_t& test, const npc_sight_t& sight, const logic::battle_scene_t& scene,
                     const unit::unit_t& target) {
    if (!test.allowed(target)) {
        return false;
    }
    // A blind unit skips the room and distance test altogether, so every allowed target passes.
    if (sight.blind) {
        return true;
    }
    // The room is that of the unit's origin cell, also for a unit that covers several cells.
    const std::int32_t room = scene.floor().at(test.unit->rect.origin()).room;
    return logic::rect_in_reach(test.unit->rect, logic::body_of(share(target)), scene.floor(), room, sight.margin,
                                false);
}

unit_ptr_t link_partner_target(const target_test_t& test) {
    if (test.unrestricted || !test.skill || !skill_is_exempt(*test.skill)) {
        return nullptr;
    }
    unit_ptr_t partner = link_partner_of(*test.unit);
    if (!partner || !test.allowed(*partner)) {
        return nullptr;
    }
    // Each of the two needs a non-zero byte on a different side. A unit whose two side bytes are
    // both zero belongs to neither side and never gives a partner here.
    const bool opposite =
        (side_a(*test.unit) != 0 && side_b(*partner) != 0) || (side_b(*test.unit) != 0 && side_a(*partner) != 0);
    return opposite ? partner : nullptr;
}

bool object_target_present(const object_test_t& test) {
    const unit::unit_t& unit = *test.unit;
    const info::skillinf_t& skill = *test.skill;
    // The unit and the skill are read before anything is checked, so both must be set; only the
    // definitions may be null, which answers false.
    if ((unit.record() && unit.record()->has(info::unit_flag_t::knocked_out_not_killed)) ||
        !skill.has(skill_flag_t::aims_at_friends) || skill.range_id == units_selector || test.unrestricted ||
        test.fixed_direction || !test.definitions) {
        return false;
    }
    return std::ranges::any_of(*test.definitions, [](const info::skillinf_t* definition) {
        return definition->kind == 3 && definition->params[1] == full_hp_object_kind &&
               definition->has(skill_flag_t::hit_test);
    });
}

void prune_hits_in_rect(hit_list_t& hits, gameid::UNIT_ID id, const cell_rect_t& rect) {
    for (logic::area_hit_t& hit : hits) {
        // Cells go from every hit, including hits that do not list the unit. Other units standing
        // on those cells stay listed, and a hit left without units is not removed here; that is up
        // to the caller.
        std::erase_if(hit.cells, [&](cell_t cell) { return rect.contains(cell); });
        std::erase_if(hit.units, [&](const logic::area_unit_t& unit) { return !unit.unit || unit.id == id; });
    }
}

void prune_all_hits_in_rect(hit_list_t& hits, const std::map<gameid::UNIT_ID, cell_rect_t>& units) {
    for (const auto& [id, rect] : units) {
        prune_hits_in_rect(hits, id, rect);
    }
}

void prune_hits_where(hit_list_t& hits, const std::function<bool(const unit::unit_t&)>& leaves) {
    // All leaving units are gathered before anything is erased, because pruning changes the very
    // unit lists that are being walked. Keying by id also means that a unit listed in several hits
    // is pruned once.
    std::map<gameid::UNIT_ID, cell_rect_t> leaving;
    for (const logic::area_hit_t& hit : hits) {
        for (const logic::area_unit_t& unit : hit.units) {
            if (unit.unit && leaves(*unit.unit)) {
                leaving.emplace(unit.id, unit.unit->rect);
            }
        }
    }
    prune_all_hits_in_rect(hits, leaving);
}

void prune_hits_by_passive(hit_list_t& hits, const unit::unit_t& unit, const info::skillinf_t& skill,
                           std::int32_t passive, bool invert) {
    std::vector<gameid::CONDITION_ID> conditions;
    (void)unit.test_passive(passive, [&](const info::passiveinf_t& record) {
        if (record.params[1] == skill.id) {
            conditions.push_back(record.params[0]);
        }
        // Answers false for a matching record too, since the visit serves to gather conditions and
        // its result is dropped.
        return false;
    });
    // This return matters for the inverted form: none_of over an empty list is true, so without it
    // every unit would leave when no record names the skill.
    if (conditions.empty()) {
        return;
    }
    prune_hits_where(hits, [&](const unit::unit_t& target) {
        const auto held = [&](gameid::CONDITION_ID id) { return target.has_condition(id); };
        // With conditions 5 and 9 and a target that holds only 5, the plain form removes the
        // target and the inverted form keeps it.
        return invert ? std::ranges::none_of(conditions, held) : !std::ranges::all_of(conditions, held);
    });
}

bool target_pick_t::is_excluded(gameid::UNIT_ID id) const {
    return std::ranges::binary_search(excluded, id);
}

unit_ptr_t pick_target(const target_pick_t& pick, const std::vector<unit_ptr_t>& candidates, bool option) {
    if (candidates.empty()) {
        return nullptr;
    }
    unit::unit_t& unit = *pick.unit;
    // The ordered choice is for companions and for connected ranges; other units go straight to
    // the random draw.
    if (option && ((side_a(unit) & 2u) != 0 || pick.range_connected)) {
        const math::vec2_t centre = unit.area_center();
        const auto key = [&](const unit_ptr_t& candidate) {
            const bool ahead = logic::direction_of(candidate->area_center() - centre) == unit.dir;
            // Facing outranks nearness because the tuple compares its first element first: a unit
            // ahead at distance 5 gives (0, 5) and beats one behind at distance 1 with (1, 1).
            return std::tuple{ahead ? 0 : 1, rect_distance(candidate->rect, unit.rect)};
        };
        const unit_ptr_t* best = nullptr;
        for (const unit_ptr_t& candidate : candidates) {
            // The strict comparison lets the earlier candidate win a tie.
            if (candidate && (!best || key(candidate) < key(*best))) {
                best = &candidate;
            }
        }
        if (best && best->get() != &unit) {
            return *best;
        }
    }
    // This is the unit's live engine, not a copy, so each draw changes later ones. The draw covers
    // the whole list, the acting unit included if it is a candidate.
    logic::engine64_t& engine = logic::ai_of(unit).engines[1];
    return candidates[engine.next() % candidates.size()];
}

unit_ptr_t prefer_other_species(const target_pick_t& pick, const std::vector<unit_ptr_t>& candidates) {
    // One candidate is returned as it is, without touching the engine.
    if (candidates.size() <= 1) {
        return candidates.empty() ? nullptr : candidates.front();
    }
    if (!pick.unrestricted && !pick.fixed_direction) {
        const std::int32_t own = species_group(*pick.unit);
        std::vector<unit_ptr_t> others;
        for (const unit_ptr_t& candidate : candidates) {
            if (candidate && species_group(*candidate) != own) {
                others.push_back(candidate);
            }
        }
        // The preference applies only to a mixed list. With own group 10 and candidates of groups
        // 10, 10 and 12, the last is taken without a draw; if all or none differ, the full list
        // goes on to pick_target.
        if (!others.empty() && others.size() < candidates.size()) {
            return others.size() == 1 ? others.front() : pick_target(pick, others, true);
        }
    }
    return pick_target(pick, candidates, true);
}

unit_ptr_t prefer_other_species_unlisted(const target_pick_t& pick, std::vector<unit_ptr_t> candidates) {
    // The list is taken by value so that erasing leaves the caller's record whole.
    std::erase_if(candidates, [&](const unit_ptr_t& unit) { return !unit || pick.is_excluded(unit->id()); });
    return prefer_other_species(pick, candidates);
}

direction_list_t select_player_directions(const unit_ptr_t& player, const direction_list_t& records,
                                          choice_map_t& choices) {
    return select_by(records, choices, [&](const direction_hits_t& record) -> unit_ptr_t {
        return player && holds(record.units, player.get()) ? player : nullptr;
    });
}

direction_list_t select_partner_directions(const target_pick_t& pick, const direction_list_t& records,
                                           choice_map_t& choices) {
    // The held unit is tried before the holder, and the holder gets its turn only when no record
    // contains the held unit.
    for (const unit_ptr_t& linked : {link_partner_of(*pick.unit), link_owner_of(*pick.unit)}) {
        if (!linked || pick.is_excluded(linked->id())) {
            continue;
        }
        direction_list_t kept = select_by(records, choices, [&](const direction_hits_t& record) -> unit_ptr_t {
            return holds(record.units, linked.get()) ? linked : nullptr;
        });
        if (!kept.empty()) {
            return kept;
        }
    }
    // Needed for the case where both links were skipped and select_by never ran to empty the map.
    choices.clear();
    return {};
}

direction_list_t select_companion_directions(const target_pick_t& pick, const direction_list_t& records,
                                             choice_map_t& choices) {
    if (!skill_use_hooks().has_living_companion(*pick.unit)) {
        choices.clear();
        return {};
    }
    return select_by(records, choices, [&](const direction_hits_t& record) -> unit_ptr_t {
        const std::vector<unit_ptr_t> found = matching(
            record, [&](const unit::unit_t& unit) { return (side_a(unit) & 2u) != 0 && !pick.is_excluded(unit.id()); });
        if (found.empty()) {
            return nullptr;
        }
        const std::int32_t nearest = rect_distance(found.front()->rect, pick.unit->rect);
        std::vector<unit_ptr_t> equal;
        for (const unit_ptr_t& unit : found) {
            if (rect_distance(unit->rect, pick.unit->rect) == nearest) {
                equal.push_back(unit);
            }
        }
        return prefer_other_species(pick, equal);
    });
}

direction_list_t select_enemy_directions(const target_pick_t& pick, const direction_list_t& records,
                                         choice_map_t& choices) {
    return select_by(records, choices, [&](const direction_hits_t& record) -> unit_ptr_t {
        const std::vector<unit_ptr_t> found = matching(
            record, [&](const unit::unit_t& unit) { return (side_b(unit) & 2u) != 0 && !pick.is_excluded(unit.id()); });
        // The first match in record order is taken, so this selector never draws on the engine.
        return found.empty() ? nullptr : found.front();
    });
}

direction_list_t select_foe_directions(const target_pick_t& pick, const direction_list_t& records,
                                       choice_map_t& choices) {
    return select_by(records, choices, [&](const direction_hits_t& record) -> unit_ptr_t {
        return prefer_other_species(pick, matching(record, [&](const unit::unit_t& unit) {
                                        // Accepts units of the enemies' side whether or not they
                                        // carry the bit that select_enemy_directions asks for, but
                                        // leaves out inanimate ones.
                                        return side_b(unit) != 0 && !unit.is_inanimate() &&
                                               !pick.is_excluded(unit.id());
                                    }));
    });
}

direction_list_t select_listed_directions(const target_pick_t& pick, const direction_list_t& records,
                                          choice_map_t& choices) {
    return select_by(records, choices, [&](const direction_hits_t& record) -> unit_ptr_t {
        return prefer_other_species(pick, matching(record, [&](const unit::unit_t& unit) {
                                        // No side is tested here: any unit other than the acting
                                        // one counts.
                                        return &unit != pick.unit && !pick.is_excluded(unit.id());
                                    }));
    });
}

bool direction_watch_t::changed(cell_t point) const {
    const auto coordinate = [](std::int32_t value) {
        // Without this the lowest int32 would convert to an ordinary, very distant coordinate and
        // yield a real direction.
        return value == lowest ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
    };
    return logic::direction_of(math::vec2_t{coordinate(point.x), coordinate(point.y)} - centre) != direction;
}

bool direction_watch_t::changed(const unit::unit_t* unit) const {
    return !unit || logic::direction_of(unit->area_center() - centre) != direction;
}

bool add_unit_cells(std::set<gameid::UNIT_ID>& seen, cell_list_t& cells, const unit::unit_t& unit) {
    // The insert doubles as the test, so a unit met in several lists adds its cells once.
    if (seen.insert(unit.id()).second) {
        const cell_list_t own = logic::rect_cells(unit.rect);
        cells.insert(cells.end(), own.begin(), own.end());
    }
    return true;
}

} // namespace velmora::battle::ai
