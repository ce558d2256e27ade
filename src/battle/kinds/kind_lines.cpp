/*
 * Measures and moves unit rectangles and writes the outcome into an order. A caller changes the
 * unit's rectangle first and then passes the old one to unit_moved, which stores the new one where
 * the order keeps that unit and does the same for units it holds. Log lines, conditions and dashes
 * are appended to the suborders, so they keep the order of the calls.
 */
#include "battle/kinds/kind_lines.h"

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/logic/condition_kinds.h"
#include "battle/turn/phase_services.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "foundation/util/points.h"

#include <algorithm>

namespace velmora::battle::logic {

// A type of 0x1234 gives 0x34 here and 0x12 from second_side_byte.
std::uint32_t side_byte(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}

std::uint32_t second_side_byte(const unit::unit_t& unit) {
    return (unit.type >> 8) & 0xffu;
}

bool is_bound(const unit::unit_t& unit) {
    return unit.hold_state() == -1;
}

cell_t cell_of(const unit::unit_t& unit) {
    return {unit.rect.left, unit.rect.top};
}

void place_unit(unit::unit_t& unit, cell_t cell) {
    // The side comes from the width alone, and an empty rectangle becomes one cell. A unit
    // spanning 3 to 5, placed at (10, 4), covers 10 to 12 and 4 to 6.
    const std::int32_t size = std::max(unit.rect.right - unit.rect.left, 1);
    unit.rect = {cell.x, cell.y, cell.x + size, cell.y + size};
}

std::int32_t clamp_to_floor(std::int64_t count, const floor_grid_t& grid) {
    // At least 1, so even an empty grid allows one step. On a 40 by 30 grid, 100 becomes 40 and
    // -100 becomes -40; narrowing to 32 bits comes after the clamp.
    const std::int64_t limit = std::max<std::int64_t>({grid.width(), grid.height(), 1});
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, -limit, limit));
}

std::int32_t direction_between(const cell_rect_t& from, const cell_rect_t& to) {
    const math::vec2_t a = rect_center(from);
    const math::vec2_t b = rect_center(to);
    return direction_of({b.x - a.x, b.y - a.y});
}

void log_line(act::action_t& order, std::int32_t kind, std::u16string text) {
    order.suborders.push_back(std::make_unique<act::log_line_t>(kind, std::move(text)));
}

void show_conditions(act::action_t& order, const unit::unit_t& unit, bool late) {
    auto shown = std::make_unique<act::actor_condition_so>();
    shown->id = unit.id();
    shown->late = late;
    shown->conditions = unit.condition_entries();
    shown->passives = turn::passive_95_entries(unit);
    order.suborders.push_back(std::move(shown));
}

void show_dash(act::action_t& order, gameid::UNIT_ID id, std::int32_t dir, cell_t cell, bool look) {
    auto dash = std::make_unique<act::dash_actor_t>();
    dash->id = id;
    dash->dir = dir;
    dash->cell = cell;
    dash->look = look;
    order.suborders.push_back(std::move(dash));
}

bt_message_t unit_message(std::int32_t id, const unit::unit_t& unit) {
    bt_message_t line{bt_text_expand(id)};
    unit::format_unit_name(line, unit);
    return line;
}

} // namespace velmora::battle::logic

namespace velmora::battle::logic {

act::subject_t* find_subject(act::action_t& order, gameid::UNIT_ID id) {
    const auto found = order.use.subject_index.find(id);
    // An index beyond the subjects counts as not found, which avoids reading past their end.
    return found == order.use.subject_index.end() || found->second >= order.subjects.size()
               ? nullptr
               : &order.subjects[found->second];
}

void note_moved(act::action_t& order, gameid::UNIT_ID id, const cell_rect_t& before, const cell_rect_t& after) {
    // An existing entry keeps its first rectangle: moves from A to B and from B to C end up as A
    // to C.
    const auto [entry, added] = order.user.moves.try_emplace(id, before, after);
    if (!added) {
        entry->second.second = after;
    }
}

namespace {

// The first match wins; only the table of moves needs the old rectangle.
void write_rect(act::action_t& order, unit::unit_t& unit, const cell_rect_t& before) {
    if (auto* subject = find_subject(order, unit.id())) {
        subject->shown_area = unit.rect;
    } else if (unit.id() == order.user.id) {
        order.user.shown_area = unit.rect;
    } else {
        note_moved(order, unit.id(), before, unit.rect);
    }
}

} // namespace

void unit_moved(act::action_t& order, unit::unit_t& unit, const cell_rect_t& before) {
    write_rect(order, unit, before);
    // The new rectangle is read from the held unit itself, so the third argument stays unnamed.
    follow_hold(unit, [&order](unit::unit_t& held, const cell_rect_t& from, const cell_rect_t&) {
        write_rect(order, held, from);
    });
}

} // namespace velmora::battle::logic
