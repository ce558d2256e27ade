/*
 * Saves the battle state of player and npc controllers as a positional array of elements and
 * restores it, with helpers that start a turn, log visited cells, invert those logs and pick a
 * unit. The form has no field names: after a leading version 1, the order of the calls is the
 * format, so each save function and its restore function must change together. Restoring tolerates
 * damage, since a missing or mistyped element mostly leaves a default, while a form without
 * version 1 gives a null pointer. The npc restore also moves several random engines on by an
 * amount taken from the clock.
 */
#include "battle/logic/controller.h"

#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle::logic {

namespace {

/// What an engine element that cannot be read leaves.
constexpr std::uint64_t unreadable_engine_state = std::uint64_t{0x0139408Du} << 32;

// Written front to back and read back with push_back, so the front of a log is still its front
// after a restore.
void put_cells(kdl_writer_t& writer, const std::deque<std::int32_t>& cells) {
    kdl_writer_t array = writer.begin_array();
    for (const std::int32_t cell : cells) {
        array.put_int(cell);
    }
}

// The null holds the slot's place in the form, so the elements after it keep their positions.
void put_optional_engine(kdl_writer_t& writer, const engine64_t* engine) {
    if (engine) {
        writer.put_uint(engine->state());
    } else {
        writer.put_null();
    }
}

/// A boolean element changes the field only when it is stored as one.
void read_bool(const kdl_value_t& value, bool& field) {
    if (value.is_bool()) {
        field = value.to_bool(field);
    }
}

// The field's own value is the fallback, so a failed read leaves it as it was.
template <class T>
void read_number(const kdl_value_t& value, T& field) {
    field = value.read<T>().value_or(field);
}

/// Unsigned in the form, kept in a signed field.
void read_unsigned(const kdl_value_t& value, std::int32_t& field) {
    // The fallback passes through unsigned and back without loss: a field of -1 becomes 4294967295
    // and returns as -1. Negative values saved through the matching cast to unsigned come back the
    // same way.
    field = static_cast<std::int32_t>(value.read<std::uint32_t>().value_or(static_cast<std::uint32_t>(field)));
}

// Appends without clearing, so the caller must pass an empty list. An unreadable element becomes
// -1 and is not skipped, which keeps the length and the positions of the others.
void read_cells(const kdl_value_t& value, std::deque<std::int32_t>& cells) {
    for (const kdl_value_t& element : value.elements()) {
        cells.push_back(element.to_int(-1));
    }
}

engine64_t read_engine(const kdl_value_t& value) {
    return engine64_t{value.read<std::uint64_t>().value_or(unreadable_engine_state)};
}

/// Null or an unreadable number empties the slot; a number becomes its state.
template <class Pointer>
void read_optional_engine(const kdl_value_t& value, Pointer& engine) {
    const kdl_read_t<std::uint64_t> state = value.read<std::uint64_t>();
    // Null is tested apart from the read result, so it empties the slot whatever the read reports
    // for it.
    if (!state.ok || value.is_null()) {
        engine.reset();
    } else if (engine) {
        *engine = engine64_t{state.value};
    } else {
        engine.reset(new engine64_t{state.value});
    }
}

/// Positive and negative phases are kept as 2 and -2.
std::int32_t phase_sign(std::int32_t phase) {
    // For example 5 gives 2, -1 gives -2 and 0 stays 0. Applying it again changes nothing, so it
    // can run on both save and restore.
    return phase > 0 ? 2 : phase < 0 ? -2 : 0;
}

bool version_is_one(const kdl_value_t& value) {
    const kdl_read_t<std::int32_t> version = value.read<std::int32_t>();
    return version.ok && version.value == 1;
}

// Adds three elements straight to the caller's array, without nesting; two memos therefore take
// six elements in a row.
void put_memo(kdl_writer_t& array, const target_memo_t& memo) {
    array.put_int(memo.memo_key);
    array.put_uint(static_cast<std::uint32_t>(memo.memo_turn));
    array.put_int(memo.memo_cell);
}

void read_memo(kdl_cursor_t& cursor, target_memo_t& memo) {
    memo.memo_key = cursor.next().to_int(-1);
    // The turn travels as unsigned, so the fallback -2 is passed as 4294967294 and the cast brings
    // it back to -2.
    memo.memo_turn = static_cast<std::int32_t>(cursor.next().to_uint(static_cast<std::uint32_t>(-2)));
    memo.memo_cell = cursor.next().to_int(-1);
    // The key is a facing that the npc turns to; one that is no direction forgets the memo.
    if (memo.memo_key != -1 && (memo.memo_key < 0 || memo.memo_key > 7)) {
        // Resets the turn and cell along with the key. The three elements are already consumed, so
        // a memo read next from the same cursor still starts at its own key.
        memo = target_memo_t{};
    }
}

} // namespace

void log_t::begin_turn() {
    moved = false;
}

// Clears the marks of a single turn. Other state, such as had_turn, alarmed and the counters, is
// not touched here and carries over.
void ai_t::begin_turn() {
    log_t::begin_turn();
    acted = false;
    passed = false;
    passed_mark = false;
    phase_done = false;
    reacted = false;
    condition_mark = false;
}

// Keeps the list with the latest visit first and no second copy of the visited cell. With limit 3,
// [7, 5, 2] becomes [5, 7, 2] on a visit to 5, then [9, 5, 7] on a visit to 9.
void log_visit(std::deque<std::int32_t>& list, std::int32_t cell, std::size_t limit) {
    if (list.empty()) {
        // An empty list takes the cell whatever it is, even -1, and the limit is not consulted.
        list.push_front(cell);
        return;
    }
    if (list.front() == cell || cell == -1) {
        return;
    }
    // A -1 at the front is a placeholder left by a first visit without a cell; the first real cell
    // replaces it, so [-1] becomes [4] on a visit to 4.
    if (list.front() == -1) {
        list.pop_front();
    }
    std::erase(list, cell);
    list.push_front(cell);
    // Shrinking cuts from the back, where the oldest visits are.
    if (list.size() > limit) {
        list.resize(limit);
    }
}

void save_pc_controller(const pc_t& pc, kdl_writer_t& writer) {
    writer.put_int(1);
    writer.put_bool(pc.moved);
    writer.put_int(pc.passive28_state);
    writer.put_bool(pc.passive27_flag);
    put_cells(writer, pc.cells);
    writer.put_bool(pc.had_turn);
    writer.put_int(pc.last_cell);
    put_optional_engine(writer, pc.rng.get());
    writer.put_int(pc.log_reset_at);
    writer.put_uint(static_cast<std::uint32_t>(pc.log_reset_mark));
    // Stored as it stands; restore_pc_controller applies phase_sign when reading, so a phase of 1
    // comes back as 2.
    writer.put_int(pc.phase);
}

std::shared_ptr<pc_t> restore_pc_controller(const kdl_value_t& form) {
    auto pc = std::make_shared<pc_t>();
    // Stays set until the last element has been read, and is cleared just before the controller is
    // returned.
    pc->incomplete = true;
    kdl_cursor_t cursor(form);
    if (cursor.at_end() || !version_is_one(cursor.next())) {
        return nullptr;
    }
    read_bool(cursor.next(), pc->moved);
    read_number(cursor.next(), pc->passive28_state);
    read_bool(cursor.next(), pc->passive27_flag);
    read_cells(cursor.next(), pc->cells);
    read_bool(cursor.next(), pc->had_turn);
    pc->last_cell = cursor.next().to_int(-1);
    // Without this test a form that ends early would hand over an empty element, which resets the
    // slot; skipping the read keeps what the constructor put there.
    if (!cursor.at_end()) {
        read_optional_engine(cursor.next(), pc->rng);
    }
    read_number(cursor.next(), pc->log_reset_at);
    read_unsigned(cursor.next(), pc->log_reset_mark);
    // The phase is written, and a restored player keeps it as the npcs do theirs.
    if (!cursor.at_end()) {
        // The fallback 0 overwrites the phase when the element is present but unreadable; the test
        // above it spares the phase when the form has ended.
        pc->phase = phase_sign(cursor.next().to_int(0));
    }
    pc->incomplete = false;
    return pc;
}

void save_controller(const ai_t& ai, kdl_writer_t& writer) {
    writer.put_int(1);
    writer.put_bool(ai.moved);
    writer.put_int(ai.passive28_state);
    writer.put_bool(ai.acted);
    writer.put_bool(ai.passed);
    writer.put_int(ai.wander_target);
    writer.put_uint(ai.engines[0].state());
    writer.put_uint(ai.engines[1].state());
    put_cells(writer, ai.room_cells);
    put_cells(writer, ai.cells);
    writer.put_uint(ai.engines[2].state());
    put_optional_engine(writer, ai.extra_engine.get());
    writer.put_bool(ai.phase_done);
    writer.put_bool(ai.passed_mark);
    writer.put_bool(ai.had_turn);
    writer.put_int(ai.aux_a);
    writer.put_int(ai.room_steps);
    writer.put_int(ai.alert);
    writer.put_int(ai.pursuit);
    writer.put_int(ai.wander_count);
    writer.put_bool(ai.alarmed);
    writer.put_int(ai.hit_value);
    writer.put_int(ai.stuck_count);
    writer.put_bool(ai.shortens_conditions);
    writer.put_bool(ai.condition_mark);
    writer.put_int(phase_sign(ai.phase));
    // Engine state and unit id share one nested array, so a present pick and an absent one both
    // take a single element of the outer form.
    if (ai.pick) {
        kdl_writer_t pick = writer.begin_array();
        pick.put_uint(ai.pick->engine.state());
        pick.put_int(ai.pick->unit_id);
    } else {
        writer.put_null();
    }
    writer.put_int(ai.turn_countdown);
    writer.put_bool(ai.summoned);
    writer.put_int(ai.kind_value);
    writer.put_uint(ai.aux_b);
    put_optional_engine(writer, ai.rng.get());
    writer.put_uint(ai.engines[3].state());
    writer.put_int(ai.store_count_a);
    writer.put_bool(ai.shown);
    writer.put_uint(ai.aux_c);
    if (ai.aux_cells.empty()) {
        writer.put_null();
    } else {
        put_cells(writer, ai.aux_cells);
    }
    writer.put_int(ai.store_count_b);
    writer.put_int(ai.log_reset_at);
    writer.put_uint(static_cast<std::uint32_t>(ai.log_reset_mark));
    writer.put_int(ai.aux_cell);
    writer.put_uint(ai.trap_value);
    writer.put_uint(ai.summon_value);
    writer.put_bool(ai.ids_enabled);
    // Ids held while ids_enabled is false are not saved, and such a controller comes back with
    // none.
    if (!ai.ids_enabled || ai.ids.empty()) {
        writer.put_null();
    } else {
        kdl_writer_t ids = writer.begin_array();
        for (const std::int32_t id : ai.ids) {
            ids.put_int(id);
        }
    }
    writer.put_uint(static_cast<std::uint32_t>(ai.hit_flags));
    writer.put_uint(static_cast<std::uint32_t>(ai.back_step_turn));
    // If either memo is set both are written, because the reader takes them in fixed order and
    // could not tell a lone one apart.
    if (!ai.memo_a.is_set() && !ai.memo_b.is_set()) {
        writer.put_null();
    } else {
        kdl_writer_t memos = writer.begin_array();
        put_memo(memos, ai.memo_a);
        put_memo(memos, ai.memo_b);
    }
    writer.put_uint(static_cast<std::uint32_t>(ai.mark_turn));
}

std::shared_ptr<ai_t> restore_ai_controller(const kdl_value_t& form, double clock_seconds) {
    auto ai = std::make_shared<ai_t>();
    ai->incomplete = true;
    // Set before any reading, so an engine whose element is missing ends up the same as one whose
    // element cannot be read.
    for (engine64_t& engine : ai->engines) {
        engine = engine64_t{unreadable_engine_state};
    }
    kdl_cursor_t cursor(form);
    if (cursor.at_end() || !version_is_one(cursor.next())) {
        return nullptr;
    }
    // Past the end every element is empty, and an empty element leaves the field as the constructor made it, except
    // the engines, whose missing state is the unreadable one set above.
    const auto engine_element = [&cursor](engine64_t& engine) {
        if (!cursor.at_end()) {
            engine = read_engine(cursor.next());
        }
    };
    read_bool(cursor.next(), ai->moved);
    read_number(cursor.next(), ai->passive28_state);
    read_bool(cursor.next(), ai->acted);
    read_bool(cursor.next(), ai->passed);
    read_number(cursor.next(), ai->wander_target);
    engine_element(ai->engines[0]);
    engine_element(ai->engines[1]);
    read_cells(cursor.next(), ai->room_cells);
    read_cells(cursor.next(), ai->cells);
    engine_element(ai->engines[2]);
    if (!cursor.at_end()) {
        read_optional_engine(cursor.next(), ai->extra_engine);
    }
    read_bool(cursor.next(), ai->phase_done);
    read_bool(cursor.next(), ai->passed_mark);
    read_bool(cursor.next(), ai->had_turn);
    read_number(cursor.next(), ai->aux_a);
    read_number(cursor.next(), ai->room_steps);
    read_number(cursor.next(), ai->alert);
    read_number(cursor.next(), ai->pursuit);
    read_number(cursor.next(), ai->wander_count);
    read_bool(cursor.next(), ai->alarmed);
    read_number(cursor.next(), ai->hit_value);
    read_number(cursor.next(), ai->stuck_count);
    read_bool(cursor.next(), ai->shortens_conditions);
    read_bool(cursor.next(), ai->condition_mark);
    if (!cursor.at_end()) {
        ai->phase = phase_sign(cursor.next().to_int(0));
    }
    if (const kdl_value_t& pick = cursor.next(); pick.is_array()) {
        ai->pick = std::make_unique<unit_pick_t>();
        ai->pick->engine = read_engine(pick[0]);
        // An unreadable unit id becomes 0, the value make_unit_pick uses when it finds no unit.
        ai->pick->unit_id = pick[1].to_int(0);
    }
    read_number(cursor.next(), ai->turn_countdown);
    read_bool(cursor.next(), ai->summoned);
    read_number(cursor.next(), ai->kind_value);
    read_number(cursor.next(), ai->aux_b);
    if (!cursor.at_end()) {
        read_optional_engine(cursor.next(), ai->rng);
    }
    engine_element(ai->engines[3]);
    read_number(cursor.next(), ai->store_count_a);
    read_bool(cursor.next(), ai->shown);
    read_number(cursor.next(), ai->aux_c);
    for (const kdl_value_t& element : cursor.next().elements()) {
        // Unlike read_cells, this drops unreadable elements and -1, so the list may come back
        // shorter than the stored one.
        if (const kdl_read_t<std::int32_t> cell = element.read<std::int32_t>(); cell.ok && cell.value != -1) {
            ai->aux_cells.push_back(cell.value);
        }
    }
    read_number(cursor.next(), ai->store_count_b);
    read_number(cursor.next(), ai->log_reset_at);
    read_unsigned(cursor.next(), ai->log_reset_mark);
    read_number(cursor.next(), ai->aux_cell);
    read_number(cursor.next(), ai->trap_value);
    read_number(cursor.next(), ai->summon_value);
    read_bool(cursor.next(), ai->ids_enabled);
    for (const kdl_value_t& element : cursor.next().elements()) {
        // Zero and unreadable elements are left out, so neither can enter the set of ids.
        if (const kdl_read_t<std::int32_t> id = element.read<std::int32_t>(); id.ok && id.value != 0) {
            ai->ids.insert(id.value);
        }
    }
    read_unsigned(cursor.next(), ai->hit_flags);
    read_unsigned(cursor.next(), ai->back_step_turn);
    if (const kdl_value_t& memos = cursor.next(); memos.is_array()) {
        kdl_cursor_t memo_cursor(memos);
        read_memo(memo_cursor, ai->memo_a);
        read_memo(memo_cursor, ai->memo_b);
    }
    read_unsigned(cursor.next(), ai->mark_turn);

    // The streams are stirred by the clock, so that a battle restored twice does not repeat itself.
    const double tenths = std::trunc(clock_seconds * 10.0);
    // A negative, infinite or NaN clock gives 0 and leaves the streams where they were saved. The
    // cap at 1e18 keeps the conversion within 64 bits, since converting a larger double than the
    // type can hold is undefined.
    const std::uint64_t t =
        std::isfinite(tenths) && tenths > 0 ? static_cast<std::uint64_t>(std::min(tenths, 1e18)) : 0;
    // The different divisors move the engines by different, small amounts. A clock of 12.34
    // seconds gives t = 123, so these four skip 6, 9, 8 and 7 steps and extra_engine, if present,
    // skips 2. The engines in rng and pick are not moved.
    ai->engines[0].discard(t % 13);
    ai->engines[1].discard(t % 19);
    ai->engines[2].discard(t % 23);
    ai->engines[3].discard(t % 29);
    if (ai->extra_engine) {
        ai->extra_engine->discard(t % 11);
    }
    ai->incomplete = false;
    return ai;
}

// Turns each log into its complement: cells becomes the neighbours of (x, y) that were not logged,
// and room_cells the given room cells that were not logged. Any wander target is dropped with
// them.
void reverse_cell_logs(ai_t& ai, const cell_grid_t& grid, std::int32_t x, std::int32_t y,
                       const std::vector<std::vector<std::int32_t>>& room_cells) {
    static constexpr std::array<std::array<std::int32_t, 2>, 8> steps{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    // The log is in visiting order, while binary_search needs sorted input, hence the sorted copy.
    std::vector<std::int32_t> old_cells(ai.cells.begin(), ai.cells.end());
    std::ranges::sort(old_cells);
    std::deque<std::int32_t> cells;
    for (const auto& [dx, dy] : steps) {
        // Computed in 64 bits, so a coordinate at the edge of the 32-bit range cannot overflow. On
        // a grid 10 wide, (4, 2) has cell 14 for the step (0, -1) and cell 25 for (1, 0).
        const std::int64_t nx = std::int64_t{x} + dx;
        const std::int64_t ny = std::int64_t{y} + dy;
        const std::int32_t cell = nx >= 0 && ny >= 0 && nx < grid.width && ny < grid.height
                                      ? static_cast<std::int32_t>(nx + ny * grid.width)
                                      : -1;
        if (!std::ranges::binary_search(old_cells, cell)) {
            cells.push_back(cell);
        }
    }
    ai.cells = std::move(cells);

    std::vector<std::int32_t> old_room(ai.room_cells.begin(), ai.room_cells.end());
    std::ranges::sort(old_room);
    std::deque<std::int32_t> room;
    for (const std::vector<std::int32_t>& list : room_cells) {
        for (const std::int32_t cell : list) {
            // The order of the given lists is kept, and a cell that appears in two of them is
            // added twice.
            if (!std::ranges::binary_search(old_room, cell)) {
                room.push_back(cell);
            }
        }
    }
    ai.room_cells = std::move(room);
    ai.wander_target = -1;
}

// Draws one unit id from those that fall in the given ranges, both ends included. The ids must be
// in ascending order for the bound searches. The engine is copied, so the caller's own does not
// advance; the stepped copy is kept in the pick.
unit_pick_t make_unit_pick(const engine64_t& unit_engine, std::span<const id_range_t> ranges,
                           std::span<const std::int32_t> unit_ids) {
    unit_pick_t pick;
    pick.engine = unit_engine;
    std::vector<std::int32_t> candidates;
    for (const id_range_t& range : ranges) {
        const auto first = std::ranges::lower_bound(unit_ids, range.low);
        const auto last = std::ranges::upper_bound(unit_ids, range.high);
        // With ids 3, 5, 8, 12 the range 5 to 8 yields 5 and 8. A range whose low exceeds its high
        // can put first after last, which would be an invalid span to insert. Overlapping ranges
        // add an id more than once and so raise its chance.
        if (first < last) {
            candidates.insert(candidates.end(), first, last);
        }
    }
    if (candidates.empty()) {
        // No candidate means id 0 and an engine that has not been stepped; returning here also
        // keeps the remainder below from dividing by zero.
        pick.unit_id = 0;
        return pick;
    }
    pick.engine.next();
    // The index comes from the low 32 bits of the state after the step: a value of 10 with 4
    // candidates picks index 2.
    const auto low = static_cast<std::uint32_t>(pick.engine.state());
    pick.unit_id = candidates[low % candidates.size()];
    return pick;
}

} // namespace velmora::battle::logic
