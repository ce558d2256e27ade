/*
 * Moves the acting unit by walking, dashing or trading places with a target, and tells whether a
 * trade is possible. Units are placed on the floor for real while a move is worked out. The walk
 * and the trade test then put them back, and the walk leaves its outcome as a record in the user's
 * snapshot. The dash and the applied trade keep the new cells and copy them into the order, so
 * that what is shown follows the rules. A bound unit is turned away before any of this, with a log
 * line for walk and dash.
 */
#include "battle/kinds/movement_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/move_record.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/turn/picks.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/points.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t bound_message = 228;
constexpr std::int32_t refusal_kind = 3;
constexpr gameid::CONDITION_ID shown_passive_key = 0x24000007;

// Tests whole rectangles, so a unit two cells wide blocks both of its columns. No unit is left
// out, the walker itself included when it is registered.
bool any_unit_covers(kind_floor_t& floor, cell_t cell) {
    const auto units = floor.registered_units();
    return std::ranges::any_of(units, [cell](const auto& unit) { return unit->rect.contains(cell); });
}

std::shared_ptr<unit::unit_t> live_unit_at_cell(kind_floor_t& floor, cell_t cell) {
    for (const auto& unit : floor.registered_units()) {
        // Units with less than 1 hit point are passed over, so one at 0.5 does not count as
        // standing in the way.
        if (unit->rect.contains(cell) && unit->hp() >= 1.0) {
            return unit;
        }
    }
    return nullptr;
}

std::int32_t side_bit0(const unit::unit_t& unit) {
    return static_cast<std::int32_t>(side_byte(unit) & 1u);
}

} // namespace

void refuse_bound(action_t& kind) {
    bt_message_t line = unit_message(bound_message, *kind.user->raw);
    append_text_ff80ff(line, kind.definition->id);
    log_line(*kind.order, refusal_kind, std::move(line.text));
}

// Works out two walks and keeps the longer: a plan that passes no one, and a trial that trades
// places with companions. Returns false when there is no floor, the user is bound or neither walk
// leaves the start.
bool walk_t::before_compute(const snapshots_t&) {
    unit::unit_t& mover = *user->raw;
    kind_floor_t* floor = kind_floor_of()(mover);
    if (!floor) {
        return false;
    }
    if (is_bound(mover)) {
        refuse_bound(*this);
        return false;
    }
    // A negative distance becomes 0 here, so a walk never goes backwards, while a dash does.
    const std::int32_t steps = std::max(clamp_to_floor(definition->params[0], floor->grid()), 0);
    const cell_t d = direction_step(mover.dir);
    const cell_t start = cell_of(mover);

    // Plan: as far as the user fits, then back off any unit of the registry.
    cell_t planned = start;
    for (std::int32_t i = 0; i < steps && floor->unit_fits_at(mover, planned + d, side_bit0(mover)); ++i) {
        planned = planned + d;
    }
    // Stops at the start at the latest, since it retraces the same single steps. With 4 cells
    // planned and units on the third and fourth, the plan shrinks to 2.
    while (planned != start && any_unit_covers(*floor, planned)) {
        planned = planned - d;
    }

    // Every unit goes back where it stood, the user too: the walk itself is the presentation's.
    std::vector<std::pair<std::shared_ptr<unit::unit_t>, cell_t>> snapshot;
    // Must be taken before the trial below, which really moves units; the cells saved here are the
    // only way back.
    for (const auto& unit : floor->units()) {
        snapshot.emplace_back(unit, cell_of(*unit));
    }
    // The walker is moved by the trial too, so it is added by hand when the floor's own list lacks
    // it.
    if (std::ranges::none_of(snapshot, [&](const auto& entry) { return entry.first.get() == &mover; })) {
        snapshot.emplace_back(user->unit, start);
    }

    // The trial: the walker advances cell by cell, and where it does not fit it may change places
    // with the unit in front.
    for (std::int32_t i = 0; i < steps; ++i) {
        const cell_t next = cell_of(mover) + d;
        if (floor->unit_fits_at(mover, next, 3)) {
            place_unit(mover, next);
            continue;
        }
        // Only a companion trades places with the walker; anyone else stops it.
        const auto other = live_unit_at_cell(*floor, next);
        if (!other || other.get() == &mover || (side_byte(*other) & 2u) == 0) {
            break;
        }
        const cell_t other_cell = cell_of(*other);
        // The companion moves into the walker's cell first, so that it no longer blocks the one
        // being tested. If the walker still does not fit there, the companion is put back and the
        // walk ends.
        place_unit(*other, cell_of(mover));
        if (floor->unit_fits_at(mover, next, 3)) {
            place_unit(mover, next);
            continue;
        }
        place_unit(*other, other_cell);
        break;
    }

    cell_t end = planned;
    std::map<gameid::UNIT_ID, cell_t> displaced;
    // The trial wins only when it gets strictly farther. At 3 cells each the plan is taken and
    // nobody is displaced; at 3 against 4 the trial's end and its displaced companions are
    // recorded.
    if (cell_distance(start, cell_of(mover)) > cell_distance(start, planned)) {
        end = cell_of(mover);
        for (const auto& [unit, cell] : snapshot) {
            if (unit.get() != &mover && cell_of(*unit) != cell && (side_byte(*unit) & 1u) == 0) {
                displaced[unit->id()] = cell_of(*unit);
            }
        }
    }
    // Runs before the early return as well, so units stand where they began whatever the outcome.
    for (const auto& [unit, cell] : snapshot) {
        place_unit(*unit, cell);
    }
    if (end == start) {
        return false;
    }
    auto record = std::make_unique<move_record_t>();
    record->distance = cell_distance(start, end);
    record->set = true;
    record->start = start;
    record->displaced = std::move(displaced);
    user->move = std::move(record);
    return true;
}

// The result says only whether there are targets. Being bound, having no floor or not moving a
// single cell does not change it.
bool dash_t::before_compute(const snapshots_t& targets) {
    unit::unit_t& mover = *user->raw;
    kind_floor_t* floor = kind_floor_of()(mover);
    if (!floor) {
        return !targets.empty();
    }
    if (is_bound(mover)) {
        refuse_bound(*this);
        return !targets.empty();
    }
    std::int32_t steps = clamp_to_floor(definition->params[0], floor->grid());
    cell_t d = direction_step(mover.dir);
    // A negative distance turns the step around but not the unit: -2 goes two cells back with the
    // facing kept.
    if (steps < 0) {
        d = cell_t{} - d;
        steps = -steps;
    }

    cell_t current = cell_of(mover);
    const cell_t start = current;
    for (std::int32_t i = 0; i < steps; ++i) {
        const cell_t next = current + d;
        // The dash ends on the cell before the aimed area, or before the first cell where the user
        // does not fit.
        if ((order->use.aim && order->use.aim->contains(next)) || !floor->unit_fits_at(mover, next, side_bit0(mover))) {
            break;
        }
        current = next;
        const std::int32_t size = std::max(mover.rect.width(), 1);
        // The user has not moved yet; the path collects the area it would cover at each step, at
        // least one cell wide.
        order->use.user_path.push_back(cell_rect_t::at(current, {size, size}));
    }

    if (current != start) {
        // The old area has to be saved before placing, as unit_moved is given it at the end.
        const cell_rect_t before = mover.rect;
        place_unit(mover, current);
        order->user.shown_area = mover.rect;
        order->user.direction = mover.dir;
        if (definition->params[1] != 0) {
            show_dash(*order, mover.id(), mover.dir, current, side_bit0(mover) != 0);
        }
        unit_moved(*order, mover, before);
    }

    if (side_bit0(mover) != 0) {
        // The companions in the way step back; the dasher itself stays where it landed.
        const auto units = floor->registered_units();
        std::map<gameid::UNIT_ID, std::shared_ptr<unit::unit_t>> moved;
        // Bounds the pushing, so that units which keep crowding one another cannot loop forever: 4
        // units on 100 cells allow 4 × 101 = 404 moves.
        const std::size_t limit = units.size() * static_cast<std::size_t>(floor->grid().cell_count() + 1);
        std::size_t moves = 0;
        for (std::size_t i = 0; i < units.size() && moves < limit;) {
            unit::unit_t& unit = *units[i];
            const cell_t cell = cell_of(unit);
            // A unit is crowded when its top left cell is also that of the dasher or of another
            // registered unit. The dasher is never the one to give way.
            const bool crowded =
                &unit != &mover && (cell == cell_of(mover) || std::ranges::any_of(units, [&](const auto& other) {
                                        return other.get() != &unit && cell_of(*other) == cell;
                                    }));
            if (crowded && floor->unit_fits_at(unit, cell - d, 2)) {
                cell_rect_t before = unit.rect;
                // If the order already lists the unit, the area noted there is used as its origin
                // instead of its present rectangle.
                if (const auto* subject = find_subject(*order, unit.id())) {
                    before = subject->area;
                } else if (unit.id() == order->user.id) {
                    before = order->user.area;
                }
                place_unit(unit, cell - d);
                note_moved(*order, unit.id(), before, unit.rect);
                // Keyed by id, so a unit pushed three cells is shown once, at its last cell, after
                // the loop has settled.
                moved[unit.id()] = units[i];
                ++moves;
                // A step back can crowd a unit that was already checked, so the scan starts over
                // after each move.
                i = 0;
                continue;
            }
            ++i;
        }
        for (const auto& [id, unit] : moved) {
            show_dash(*order, id, unit->dir, cell_of(*unit), false);
        }
    }
    return !targets.empty();
}

bool swap_possible(const unit::unit_t& user, const unit::unit_t& target) {
    if (&user == &target || target.is_inanimate() || is_bound(user) || is_bound(target) ||
        !rects_adjacent(user.rect, target.rect)) {
        return false;
    }
    // The size limit holds for the user alone; the target may be larger. A user without a record
    // passes.
    return !user.record() || user.record()->size == 1;
}

// Works out both landing cells, then tests them with the two units lifted off the floor, and puts
// both back before returning. Callers can therefore use it as a plain question.
swap_cells_t swap_cells(kind_floor_t& floor, unit::unit_t& user, unit::unit_t& target) {
    // Solves one axis, giving the user's new coordinate and then the target's. A target one cell
    // wide simply trades. For one spanning 4 to 6, a user at 3 gets {5, 3}, a user at 6 gets {4,
    // 5}, and a user at 5, inside the span, gets {5, 4}, which leaves the target in place on this
    // axis.
    const auto axis = [](std::int32_t t0, std::int32_t t1, std::int32_t u) -> std::pair<std::int32_t, std::int32_t> {
        if (t1 - t0 == 1) {
            return {t0, u};
        }
        if (u < t0) {
            return {t1 - 1, u};
        }
        if (u > t1 - 1) {
            return {t0, t0 + 1};
        }
        return {u, t0};
    };
    const auto [ux, tx] = axis(target.rect.left, target.rect.right, user.rect.left);
    const auto [uy, ty] = axis(target.rect.top, target.rect.bottom, user.rect.top);
    swap_cells_t cells{{ux, uy}, {tx, ty}, false};

    const cell_t user_cell = cell_of(user);
    const cell_t target_cell = cell_of(target);
    constexpr cell_t lifted{-100, -100};
    // Both leave before either is tested; otherwise each would find the other on the cell it
    // wants.
    place_unit(user, lifted);
    place_unit(target, lifted);
    const auto fits = [&floor](const unit::unit_t& unit, cell_t cell) {
        // A unit without a record never fits, which rules out the whole trade.
        return unit.record() && floor.can_place_at(*unit.record(), std::max(unit.rect.width(), 1),
                                                   static_cast<std::int32_t>(unit.record()->kind), cell);
    };
    cells.fits = fits(user, cells.user) && fits(target, cells.target);
    place_unit(user, user_cell);
    place_unit(target, target_cell);
    return cells;
}

bool swap_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& mover = *user->raw;
    unit::unit_t& other = *target.raw;
    kind_floor_t* floor = kind_floor_of()(mover);
    // A target with no zone information counts as outside the zone.
    if (!floor || !swap_possible(mover, other) || target.use.in_zone.value_or(false)) {
        return false;
    }
    const swap_cells_t cells = swap_cells(*floor, mover, other);
    if (!cells.fits) {
        return false;
    }
    // Must be worked out before either unit moves, since it compares where they stand now. A
    // nonzero first parameter keeps the user's facing.
    const std::int32_t facing = definition->params[0] == 0 ? direction_between(mover.rect, other.rect) : mover.dir;
    if (cells.user != cell_of(mover)) {
        const cell_rect_t before = mover.rect;
        place_unit(mover, cells.user);
        mover.dir = facing;
        order->user.direction = facing;
        order->user.shown_area = mover.rect;
        order->use.user_moved = true;
        if (definition->params[1] != 0) {
            show_dash(*order, mover.id(), facing, cells.user, side_bit0(mover) != 0);
        }
        unit_moved(*order, mover, before);
    }
    if (cells.target != cell_of(other)) {
        if (other.has_condition(shown_passive_key)) {
            use_hooks().set_passive_orders(*order, other, shown_passive_key, 0);
        }
        place_unit(other, cells.target);
        // The opposite of the user's facing among eight directions: 1 becomes 5, and 6 becomes 10
        // % 8 = 2.
        other.dir = (facing + 4) % 8;
        subject.facing = other.dir;
        subject.shown_area = other.rect;
    }
    return true;
}

usefulness_t swap_useful(unit::unit_t& user, unit::unit_t& target) {
    kind_floor_t* floor = kind_floor_of()(user);
    if (floor && swap_possible(user, target) && swap_cells(*floor, user, target).fits) {
        return usefulness_t::useful;
    }
    return usefulness_t::useless;
}

} // namespace velmora::battle::logic
