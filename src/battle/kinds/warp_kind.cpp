/*
 * Moves the units hit by a warp to another place on the floor. before_compute widens the targets
 * to the living party once one of them is on the player's side, and is_hit and apply then work on
 * one target at a time. In apply a party-side unit first tries to land beside a subject earlier in
 * the order; failing that, a cell is chosen from the destinations, the rings round them or the
 * floor at large. Both ways end in place_warped_unit, which writes the new area into the subject,
 * where later followers read it, so subjects must be applied in order.
 */
#include "battle/kinds/warp_kind.h"

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/reservation_placement.h"
#include "battle/kinds/state_lines.h"
#include "battle/kinds/use_view.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/use_request.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "foundation/util/grid.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace velmora::battle::kinds {

using logic::unit_snapshot_t;
using math::point_t;
using math::rect_t;

namespace {

constexpr std::int32_t warp_ward = 136;
constexpr gameid::CONDITION_ID held_condition = 0x24000007;
constexpr std::int32_t warp_trap_kind = 4;

// The low byte of the type decides the side; the byte above it is tested separately where a marker
// or a log colour is chosen.
bool player_side(const unit::unit_t& unit) {
    return (unit.type & 0xffu) != 0;
}

// Right and bottom are exclusive: cell (4, 5) with size 2 gives {4, 5, 6, 7}.
rect_t area_at(point_t cell, std::int32_t size) {
    return {cell.x, cell.y, cell.x + size, cell.y + size};
}

/// The Chebyshev distance from a cell to an area; 0 inside it.
std::int32_t distance_to(const rect_t& area, point_t cell) {
    // With low 4 and high 6, value 2 gives 2, value 5 gives 0 and value 8 gives 3, since the last
    // cell inside is 5.
    const auto axis = [](std::int32_t value, std::int32_t low, std::int32_t high) {
        return value < low ? low - value : value >= high ? value - (high - 1) : 0;
    };
    return std::max(axis(cell.x, area.left, area.right), axis(cell.y, area.top, area.bottom));
}

bool inside_floor(point_t cell) {
    const auto& grid = floor_grid_size();
    return cell.x >= 0 && cell.y >= 0 && static_cast<std::uint32_t>(cell.x) < grid.width &&
           static_cast<std::uint32_t>(cell.y) < grid.height;
}

bool fits(const unit::unit_t& unit, point_t cell) {
    return kind_services().can_place_at(unit, cell.x, cell.y);
}

/// The cell search of the turn code, with the battle's own placement test.
logic::cell_result_t free_cell_near(const unit::unit_t& unit, point_t centre, std::int32_t direction,
                                    const point_t* reference) {
    // The query carries the unit, but the placement test ignores it and uses the captured unit, so
    // the search accepts a cell by the same rule as fits.
    const logic::placement_query_t query{.mode = 1, .size = unit.size, .data = &unit};
    return logic::find_free_cell_near(
        centre, direction, query, 0, reference,
        [&unit](const logic::placement_query_t&, logic::cell_t cell) { return fits(unit, cell); });
}

/// A unit taken off the floor while the player's destination is searched, and put back afterwards.
struct lifted_t {
    // Shared ownership keeps the unit alive until its area is written back.
    std::shared_ptr<unit::unit_t> unit;
    rect_t area;
};

// Takes the field companions off, and whichever unit the player holds or is held by. The caller
// must write each saved area back, or these units stay at (-1, -1).
std::vector<lifted_t> lift_party(const unit::unit_t& player) {
    std::vector<lifted_t> lifted;
    const auto lift = [&](const std::shared_ptr<unit::unit_t>& unit) {
        // A companion can also be the held unit. Lifting it twice would save the (-1, -1) area as
        // a second entry, and putting the entries back in order would leave it there.
        if (unit && unit.get() != &player &&
            std::none_of(lifted.begin(), lifted.end(), [&](const lifted_t& l) { return l.unit == unit; })) {
            lifted.push_back({unit, unit->rect});
            // The size is kept while the origin goes to (-1, -1): size 1 gives {-1, -1, 0, 0}.
            unit->rect = {-1, -1, unit->size - 1, unit->size - 1};
        }
    };
    for (const auto& member : kind_services().party_members()) {
        if (member && (member->type & unit::type_bit::field_companion) != 0) {
            lift(member);
        }
    }
    if (const auto& holding = player.holding()) {
        lift(holding->held.lock());
    }
    if (const auto held_by = player.held_by()) {
        lift(held_by->holder.lock());
    }
    return lifted;
}

} // namespace

// In a party of three the members rank 1 to 3 and all other snapshots, null ones included, rank 4.
// The stable sort leaves those others in their former order behind the party.
void order_by_party_rank(logic::snapshots_t& targets, const std::vector<std::shared_ptr<unit::unit_t>>& party) {
    const auto rank = [&](const unit_snapshot_t* snapshot) {
        for (std::size_t i = 0; i < party.size(); ++i) {
            if (snapshot && party[i].get() == snapshot->raw) {
                return i + 1;
            }
        }
        return party.size() + 1;
    };
    std::stable_sort(targets.begin(), targets.end(),
                     [&](const unit_snapshot_t* a, const unit_snapshot_t* b) { return rank(a) < rank(b); });
}

// Prefers destinations more than 6 cells from the area, then those more than 3 away, and otherwise
// returns them all. Distances 2, 5 and 9 keep only 9; distances 2 and 5 keep 5. A single
// destination is returned however near it is.
std::vector<point_t> spread_candidates(const std::vector<point_t>& candidates, const rect_t& area) {
    if (candidates.size() < 2) {
        return candidates;
    }
    for (const std::int32_t beyond : {6, 3}) {
        std::vector<point_t> kept;
        for (const auto& cell : candidates) {
            if (distance_to(area, cell) > beyond) {
                kept.push_back(cell);
            }
        }
        if (!kept.empty()) {
            return kept;
        }
    }
    return candidates;
}

// Collects the fitting cells of all three rings round each centre, not just those of the nearest
// ring that has one. The unit's own cell is returned only when nothing else fits.
std::vector<point_t> ring_candidates(const std::vector<point_t>& around, point_t own,
                                     const std::function<bool(point_t)>& fits_at) {
    std::vector<point_t> found;
    bool met_own = false;
    for (std::int32_t ring = 1; ring <= 3; ++ring) {
        for (const auto& centre : around) {
            for (std::int32_t dy = -ring; dy <= ring; ++dy) {
                for (std::int32_t dx = -ring; dx <= ring; ++dx) {
                    // Only the edge of the square belongs to the ring, so rings 1, 2 and 3 test 8,
                    // 16 and 24 cells and a centre is never tested for itself.
                    if (std::max(std::abs(dx), std::abs(dy)) != ring) {
                        continue;
                    }
                    const point_t cell{centre.x + dx, centre.y + dy};
                    // The bounds are tested first, so fits_at never sees a cell outside the floor.
                    if (!inside_floor(cell) || !fits_at(cell)) {
                        continue;
                    }
                    if (cell == own) {
                        met_own = true;
                    } else {
                        found.push_back(cell);
                    }
                }
            }
        }
    }
    const auto row_order = [](point_t a, point_t b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    // Rings of neighbouring centres overlap. Sorting brings equal cells together for unique,
    // without which a shared cell would be drawn more often; it also makes the result independent
    // of the order of the centres.
    std::sort(found.begin(), found.end(), row_order);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (found.empty() && met_own) {
        found.push_back(own);
    }
    return found;
}

// A shield always prevents the hit. A unit with the ward passive is hit only when test_passive
// returns false for a non-zero first parameter.
bool warp_t::is_hit(unit_snapshot_t& target) {
    if (target.shielded) {
        return false;
    }
    const unit::unit_t& unit = *target.raw;
    if (!unit.has_passive(warp_ward)) {
        return true;
    }
    return !unit.test_passive(warp_ward, [](const info::passiveinf_t& record) { return record.params[0] != 0; });
}

// Returns whether a living unit is among the gathered ones, so a use with only fallen targets
// reports false.
bool warp_t::before_compute(const logic::snapshots_t& targets) {
    gathered = targets;
    const bool party_hit = std::any_of(targets.begin(), targets.end(), [](const unit_snapshot_t* each) {
        return each && each->raw && player_side(*each->raw);
    });
    if (party_hit) {
        const auto party = kind_services().party_members();
        bool grew = false;
        for (const auto& member : party) {
            if (!member || member->hp() < 1.0 ||
                std::any_of(targets.begin(), targets.end(),
                            [&](const unit_snapshot_t* each) { return each && each->raw == member.get(); })) {
                continue;
            }
            // The list of targets holds bare pointers, so the added snapshots are owned here. Each
            // has its own allocation and keeps its address when the vector grows.
            added.push_back(std::make_unique<unit_snapshot_t>(member));
            gathered.push_back(added.back().get());
            grew = true;
        }
        if (grew) {
            // Added members were appended at the end; sorting puts the party back in its own
            // order, ahead of the other targets.
            order_by_party_rank(gathered, party);
        }
    }
    return std::any_of(gathered.begin(), gathered.end(),
                       [](const unit_snapshot_t* each) { return each && each->raw && each->raw->hp() >= 1.0; });
}

bool warp_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || unit.hp() < 1.0 || target.shielded) {
        return false;
    }
    const bool is_player =
        (unit.type & unit::type_bit::player) != 0 && dynamic_cast<unit::player_unit_t*>(&unit) != nullptr;

    // 2. The traps under the player are remembered by its controller.
    if (is_player) {
        // This must come before the move, because unit.rect still covers the cells being left. A
        // trap counts when its origin lies in that area.
        std::vector<gameid::UNIT_ID> under;
        for (auto* trap : kind_services().floor_traps()) {
            if (trap && trap->ext && unit.rect.contains(trap->area().origin())) {
                under.push_back(trap->id());
            }
        }
        if (!under.empty()) {
            kind_services().traps_under_player(unit, under);
        }
    }

    // 3. A member of the party follows the nearest one before it.
    if (player_side(unit) && follow_party(subject, target)) {
        return true;
    }

    // 4 and 5. The destinations.
    const auto listed = destinations();
    const auto candidates = spread_candidates(listed, unit.rect);

    // 6 to 8. The cells free for the target, with the party out of the way.
    std::vector<lifted_t> lifted;
    // Only the player may land where its companions or hold partner stand; for other units those
    // cells stay taken.
    if ((unit.type & unit::type_bit::player) != 0) {
        lifted = lift_party(unit);
    }
    const point_t own = unit.position();
    std::vector<point_t> free;
    for (const auto& cell : candidates) {
        if (cell != own && fits(unit, cell)) {
            free.push_back(cell);
        }
    }
    // The rings go round every destination, the near ones too.
    if (free.empty() && !listed.empty()) {
        free = ring_candidates(listed, own, [&](point_t cell) { return fits(unit, cell); });
    }
    // The areas go back only after the last fits test, and before the floor search and the move,
    // which need the units in their real places.
    for (const auto& each : lifted) {
        each.unit->rect = each.area;
    }

    // 9. The choice.
    std::optional<point_t> chosen;
    // The floor is asked first with the area grown by 3 on each side, {10, 10, 11, 11} becoming
    // {7, 7, 14, 14}, then with the plain area. The unit's own cell comes last, so chosen always
    // holds a value.
    if (free.empty()) {
        rect_t grown = unit.rect;
        grown.left -= 3;
        grown.top -= 3;
        grown.right += 3;
        grown.bottom += 3;
        chosen = kind_services().floor_free_cell(unit, grown);
        if (!chosen) {
            chosen = kind_services().floor_free_cell(unit, unit.rect);
        }
        if (!chosen) {
            chosen = own;
        }
    } else if (free.size() == 1) {
        chosen = free.front();
    } else {
        // The dungeon generator advances only when there are two or more cells to choose from. A
        // draw of 7 among 3 cells takes index 1.
        const std::uint32_t x = data::dungeon_word(data::dungeon_word_t::warp).next();
        chosen = free[x % free.size()];
    }

    // 10 and 11.
    place_warped_unit(subject, target, *chosen);
    log_warp(target);
    return true;
}

// Places the unit near the closest earlier subject that has a free cell. False means nothing was
// moved, and apply goes on to the destinations.
bool warp_t::follow_party(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    auto& subjects = order->subjects;
    const auto found = order->use.subject_index.find(unit.id());
    if (found == order->use.subject_index.end()) {
        return false;
    }
    const auto player = battle_player(unit);
    const point_t* reference = nullptr;
    point_t player_cell;
    // The player's cell is passed as reference only for another unit that fits there. The copy
    // lives outside the loop because the search takes a pointer to it.
    if (player && player.get() != &unit && fits(unit, player->position())) {
        player_cell = player->position();
        reference = &player_cell;
    }
    // The search starts opposite to the way the unit faces: direction 6 gives 2. A direction
    // outside 0 to 7 gives -1.
    const std::int32_t start = unit.dir >= 0 && unit.dir < 8 ? (unit.dir + 4) % 8 : -1;
    // Walks back from the subject just before this one: index 3 tries 2, 1 and 0, and index 0
    // tries none, so the first subject has to find a destination.
    for (std::size_t i = found->second; i-- > 0;) {
        const auto& leader = subjects[i];
        if ((leader.shape & 0xffu) == 0 || !kind_services().unit_exists(leader.id)) {
            continue;
        }
        // shown_area is the leader's place after its own warp when it has already been applied.
        const auto cell = free_cell_near(unit, leader.shown_area.origin(), start, reference);
        if (cell.found) {
            place_warped_unit(subject, target, {cell.x, cell.y});
            return true;
        }
    }
    return false;
}

// The second parameter picks the source: 1 the exit, 2 the origins of the traps of the warp kind.
// Other values give an empty list, which sends apply to the floor search.
std::vector<point_t> warp_t::destinations() const {
    std::vector<point_t> cells;
    switch (definition->params[1]) {
    case 1:
        if (const auto exit = kind_services().exit_position()) {
            cells.push_back(*exit);
        }
        break;
    case 2:
        for (auto* trap : kind_services().floor_traps()) {
            if (trap && trap->record() && static_cast<std::int32_t>(trap->record()->kind) == warp_trap_kind) {
                cells.push_back(trap->area().origin());
            }
        }
        break;
    default: break;
    }
    return cells;
}

void warp_t::place_warped_unit(act::subject_t& subject, unit_snapshot_t& target, point_t cell) {
    unit::unit_t& unit = *target.raw;
    // 1. The partner of a hold shows it again.
    std::shared_ptr<unit::unit_t> partner;
    if (const auto& holding = unit.holding()) {
        partner = holding->held.lock();
    } else if (const auto held_by = unit.held_by()) {
        partner = held_by->holder.lock();
    }
    if (partner && partner->has_condition(held_condition)) {
        target.use.passive_change = true;
    }
    // 2 and 3. The move.
    if (cell != unit.position()) {
        unit.rect = area_at(cell, unit.size);
    }
    // Set even when the cell did not change, since follow_party searches round this area for later
    // subjects.
    subject.shown_area = unit.rect;
    logic::follow_hold(unit, [](unit::unit_t&, const unit::cell_rect_t&, const unit::cell_rect_t&) {});
    // A presentation without a warp in it moves no body: the unit's body and gauge would stay on the cell it left.
    kinds::show_where_it_stands(*order, unit);
    // 4. An enemy's marker hides until the order lets the token go.
    if (((unit.type >> 8) & 0xffu) != 0) {
        // Both suborders share one token. The hiding one takes its copy first, because moving the
        // token into the discarding one empties the local pointer.
        auto token = std::make_shared<int>(0);
        auto hidden = std::make_unique<act::hide_marker_t>();
        hidden->target = token;
        order->suborders.push_back(std::move(hidden));
        order->suborders.push_back(std::make_unique<act::discard_object_t<6>>(std::move(token)));
    }
    // 5.
    if (item_use(*this) && definition->params[0] == 1) {
        user->strike.speech_events.push_back(13);
    }
}

void warp_t::log_warp(unit_snapshot_t& target) {
    const unit::unit_t& unit = *target.raw;
    const std::int32_t selector = definition->params[0];
    const bool plain = (definition->flags.bytes[0x55 - 0x4c] & (1u << 1)) != 0;
    // A foe that warps itself by any other selector gets the line of any warped unit: message 136 is the deviltry
    // note of a skill's description, a format for a count with no place for a name.
    if (&unit == user->raw && !plain && (selector == 2 || selector == 3)) {
        log_line(*order, 3, named_line(selector == 2 ? 155 : 219, unit));
        return;
    }
    bt_message_t line{bt_text_expand(137)};
    std::u16string name;
    unit.log_name(name);
    // The player's side is tested first, so a unit with both type bytes set gets the hero colour.
    const std::u16string_view colour = player_side(unit)                 ? text_colour::hero
                                       : ((unit.type >> 8) & 0xffu) != 0 ? text_colour::unit
                                                                         : text_colour::end;
    append_coloured_text(line, placeholder_t::unit, name, colour);
    log_line(*order, 3, std::move(line.text));
}

// Judges a warp for an npc. On its own side it helps a target in a pinch; against the other side
// it is useful unless the user is on the player's side and one of the later tests forbids it.
logic::usefulness_t warp_usefulness(const unit::unit_t& user, const unit::unit_t& target) {
    using enum logic::usefulness_t;
    if (target.is_inanimate()) {
        return useless;
    }
    const auto player = battle_player(user);
    if (same_side(user, target)) {
        if (target.in_pinch()) {
            return useful;
        }
        // A companion warps a boss of its own side only for the player's sake, when the player is
        // in a pinch.
        if ((target.type & unit::type_bit::boss) != 0 && (user.type & unit::type_bit::field_companion) != 0) {
            return player && player->in_pinch() ? useful : useless;
        }
        return useless;
    }
    if (!player_side(user)) {
        return useful;
    }
    if (kind_services().party_condition_test()) {
        return useless;
    }
    if (!player) {
        return useful;
    }
    // Tested before the conditions, so a player in a pinch outweighs a tracking condition.
    if (player->in_pinch()) {
        return useful;
    }
    for (const auto& entry : player->conditions()) {
        if (entry.condition && entry.condition->has(info::condition_flag_t::tracking)) {
            return useless;
        }
    }
    return useful;
}

} // namespace velmora::battle::kinds
