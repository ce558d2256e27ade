/*
 * Plays the battle for the turn builders with plain containers. The constructor points the turn
 * hook at this object; add() files units by id and kind, remove_unit() undoes that, and several
 * other calls are just written down for the test to check.
 */
#include "battle/support/turn_battle_fixture.h"

namespace test {

turn_battle_fixture_t::turn_battle_fixture_t() {
    velmora::battle::turn::turn_hooks() = {};
    // Answers with this fixture whatever system is asked about. The captured pointer is why the
    // destructor must empty the hooks.
    velmora::battle::turn::turn_hooks().battle = [this](velmora::battle::system_t*) { return this; };
}

turn_battle_fixture_t::~turn_battle_fixture_t() {
    velmora::battle::turn::turn_hooks() = {};
}

std::vector<turn_battle_fixture_t::unit_ptr> turn_battle_fixture_t::units() {
    std::vector<unit_ptr> list;
    // Gives a separate list in ascending id order, so a caller can remove units while walking it.
    for (const auto& [id, unit] : unit_map) {
        list.push_back(unit);
    }
    return list;
}

void turn_battle_fixture_t::remove_unit(velmora::gameid::UNIT_ID id) {
    // Clears the map, the registry and the player pointer together; other fields, such as
    // supporters and attached, keep their pointers.
    unit_map.erase(id);
    members.remove(id);
    if (player_unit && player_unit->id() == id) {
        player_unit.reset();
    }
}

std::uint32_t turn_battle_fixture_t::advance_effect_serial() {
    // After 0xFFFFFFFF the counter wraps to 0 and is moved on to 1, so 0 is never handed out.
    if (++effect_serial == 0) {
        effect_serial = 1;
    }
    return effect_serial;
}

turn_battle_fixture_t::added_bogey_t turn_battle_fixture_t::add_partner_bogey(velmora::gameid::UNIT_ID race) {
    added_bogeys.push_back(race);
    return next_bogey;
}

void turn_battle_fixture_t::place_traps(std::int32_t count, const std::shared_ptr<int>& /*token*/) {
    placed_traps.push_back(count);
}

void turn_battle_fixture_t::set_waiting(velmora::battle::unit::unit_t& unit, bool on) {
    if (on) {
        waiting.insert(unit.id());
    } else {
        waiting.erase(unit.id());
    }
}

void turn_battle_fixture_t::mark_seen(math::point_t cell, std::int32_t room, bool inside_room) {
    // Cell (3, 4) in room 0, seen from inside, is kept as "3,4 room 0 inside".
    seen_cells.push_back(std::to_string(cell.x) + "," + std::to_string(cell.y) + " room " + std::to_string(room) +
                         (inside_room ? " inside" : ""));
}

void turn_battle_fixture_t::move(velmora::battle::unit::unit_t& unit, math::point_t cell) {
    // Right and bottom are exclusive: a unit of size 2 moved to (3, 4) gets {3, 4, 5, 6}.
    unit.rect = {cell.x, cell.y, cell.x + unit.size, cell.y + unit.size};
}

void turn_battle_fixture_t::add(const unit_ptr& unit) {
    // A unit with an id already in the map replaces the earlier one there.
    unit_map[unit->id()] = unit;
    if (auto player = std::dynamic_pointer_cast<velmora::battle::unit::player_unit_t>(unit)) {
        player_unit = player;
    } else if (auto valet = std::dynamic_pointer_cast<velmora::battle::unit::valet_unit_t>(unit)) {
        members.add(unit, valet->order_key);
    }
}

std::int32_t turn_battle_fixture_t::room_of(math::point_t cell) {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const math::rect_t& room = rooms[i];
        // Right and bottom are outside the room: {2, 2, 6, 5} holds (5, 4) but not (6, 4). Where
        // rooms overlap, the lowest index wins.
        if (cell.x >= room.left && cell.x < room.right && cell.y >= room.top && cell.y < room.bottom) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::vector<std::int32_t> turn_battle_fixture_t::room_entrances(std::int32_t room) {
    // Covers the -1 from room_of, and rooms for which the test gave no entrances.
    return room >= 0 && static_cast<std::size_t>(room) < entrances.size() ? entrances[room]
                                                                          : std::vector<std::int32_t>{};
}

bool turn_battle_fixture_t::in_sight_reach(velmora::battle::unit::unit_t& /*enemy*/,
                                           velmora::battle::unit::unit_t& other, std::int32_t /*room*/) {
    // The enemy and the room are ignored, so one set of seen units serves for every enemy.
    return seen.contains(other.id());
}

} // namespace test
