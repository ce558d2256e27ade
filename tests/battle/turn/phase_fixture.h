/*
 * Gives npc phase tests a scene without a real battle: phase_host_t answers the phase's questions
 * from public members, phase_cast_t makes the units, and describe() turns the resulting orders
 * into lines that can be compared. A test makes units with the cast, places them with the host's
 * add(), sets the members that matter and passes the host to the phase. The cast has to exist
 * before its units, since it fills the table they are looked up in. Accessors that return
 * references hand out the members themselves, so changes made through them can be read back.
 */
#pragma once

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

using namespace velmora;
using namespace velmora::battle;

/// A battle scene for the npc phase made of plain values: a floor of 8 x 5 cells, rooms given by a rule, and units
/// that the test places.
class phase_host_t : public turn::npc_phase_host_t {
public:
    const system_t::unit_map_t& units() override { return unit_map; }
    unit_registry_t& registry() override { return unit_registry; }
    // The hero is set on his own: add() does not fill this member, and setting it does not put him
    // into units().
    std::shared_ptr<unit::player_unit_t> player() override { return hero; }
    turn::npc_phase_state_t& state() override { return phase_state; }
    std::deque<logic::reaction_entry_t>& reactions() override { return queue; }
    std::deque<logic::reaction_entry_t>& held_reactions() override { return held; }
    global_state_t& floor_state() override { return floor; }
    bool time_stopped() override { return stopped; }
    // 40 cells, numbered x + y * 8, so (1, 1) is 9 and the last cell is 39.
    logic::cell_grid_t grid() override { return {8, 5}; }
    // Without a rule every cell lies in room 0.
    std::int32_t room_of(math::point_t cell) override { return rooms ? rooms(cell) : 0; }
    std::int32_t remembered_player_cell() override { return player_cell; }
    const std::vector<system_t::floor_object_entry_t>& floor_objects() override { return objects; }
    // Only ids entered in keys have an order key; the others get nullopt.
    std::optional<unit::order_key_t> order_key(gameid::UNIT_ID id) override {
        const auto found = keys.find(id);
        return found == keys.end() ? std::nullopt : std::optional(found->second);
    }
    bool halted() override { return halt; }
    bool result_decided() override { return decided; }
    std::optional<turn::spawn_record_t> spawn_record() override { return spawn; }
    // Taking the lowest count in place of a random one keeps spawning predictable.
    std::int32_t draw_spawn_count(std::int32_t low, std::int32_t /*high*/) override { return low; }
    // Notes each request, then makes at most one unit however many were asked for, and none
    // without a spawner. The new unit is already in the map and the registry when the caller gets
    // it.
    std::vector<std::shared_ptr<unit::unit_t>> spawn_enemies(std::int32_t count) override {
        ++spawn_calls;
        spawn_counts.push_back(count);
        std::vector<std::shared_ptr<unit::unit_t>> made;
        if (spawner) {
            made.push_back(spawner());
            add(made.back());
        }
        return made;
    }
    data::reserve_map_t* reservations() override { return &reserved; }

    // The map is keyed by id, so a second unit with the same id replaces the first there. The
    // registry gets its own size before the addition as the order number: 0, then 1, then 2.
    void add(const std::shared_ptr<unit::unit_t>& unit) {
        unit_map[unit->id()] = unit;
        // In the order the units came.
        unit_registry.add(unit, {static_cast<std::uint32_t>(unit_registry.size()), false});
    }

    system_t::unit_map_t unit_map;
    unit_registry_t unit_registry;
    std::shared_ptr<unit::player_unit_t> hero;
    turn::npc_phase_state_t phase_state;
    std::deque<logic::reaction_entry_t> queue;
    std::deque<logic::reaction_entry_t> held;
    global_state_t floor;
    bool stopped = false;
    std::function<std::int32_t(math::point_t)> rooms;
    // -1 is no cell of the grid, whose numbers begin at 0.
    std::int32_t player_cell = -1;
    std::vector<system_t::floor_object_entry_t> objects;
    std::map<gameid::UNIT_ID, unit::order_key_t> keys;
    bool halt = false;
    bool decided = false;
    std::optional<turn::spawn_record_t> spawn;
    int spawn_calls = 0;
    std::vector<std::int32_t> spawn_counts;
    std::function<std::shared_ptr<unit::unit_t>()> spawner;
    data::reserve_map_t reserved;
};

/// Units of a small cast: a hero, a fox companion, slimes and a big slime, made in the store's tables.
class phase_cast_t {
public:
    // The values count up from 0x100 to 0x103. Only big_slime has size 2.
    enum : std::int32_t { slime = 0x100, big_slime, hero_race, fox };

    phase_cast_t() {
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             {.id = big_slime, .kind = info::unit_kind_t::unit, .size = 2, .unit = {.growth_base = {80, 5, 5, 5}}},
             {.id = hero_race, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
        // The hooks are global: emptied here against leftovers and in the destructor for the next
        // user.
        unit::unit_hooks() = {};
    }
    ~phase_cast_t() { unit::unit_hooks() = {}; }
    // A copy would empty the global hooks at its end while the original was still in use.
    phase_cast_t(const phase_cast_t&) = delete;
    phase_cast_t& operator=(const phase_cast_t&) = delete;

    // The unit belongs to the caller alone; the host does not know it until add().
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, std::int32_t dir = 0, std::uint32_t type = 0x200,
                                              std::int32_t race = slime) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, dir, type, {5, 6, 7, 8}, nullptr),
            true, 1);
        // Whatever make_enemy_unit settles for the type, the unit ends up with exactly the one
        // asked for.
        unit->type = type;
        return unit;
    }
    std::shared_ptr<unit::valet_unit_t> valet(math::point_t at, std::uint32_t position = 0) {
        return unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), at, 2, 0x2, {1, 2, 3, 4}, nullptr),
            {position, false}, 0);
    }
    std::shared_ptr<unit::player_unit_t> player(math::point_t at) {
        return unit::make_player_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero_race), at, 2,
                                                                0x1, {9, 9, 9, 9}, nullptr));
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

/// Names units in test output.
inline std::string name_of(const std::map<gameid::UNIT_ID, std::string>& names, gameid::UNIT_ID id) {
    const auto found = names.find(id);
    return found == names.end() ? std::to_string(id) : found->second;
}

// Keeps the low byte of each character, which suits ASCII only: 0x3042 would come out as 0x42, the
// letter B.
inline std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

/// The orders of a list as lines, in list order.
inline std::vector<std::string> describe(const act::order_list_t& orders) {
    std::vector<std::string> lines;
    for (const std::shared_ptr<act::order_t>& order : orders) {
        if (const auto* log = dynamic_cast<const act::log_t*>(order.get())) {
            lines.push_back("log " + narrow(log->line));
        } else if (dynamic_cast<const act::show_alert_t*>(order.get()) != nullptr) {
            lines.push_back("alert end");
        } else if (dynamic_cast<const act::show_anacoustic_t*>(order.get()) != nullptr) {
            lines.push_back("anacoustic end");
        } else if (const auto* shown = dynamic_cast<const act::add_unit_actor_t*>(order.get())) {
            lines.push_back("add actor mode " + std::to_string(shown->mode));
        } else if (dynamic_cast<const act::actor_condition_t*>(order.get()) != nullptr) {
            lines.push_back("conditions");
        } else if (const auto* end = dynamic_cast<const act::turnend_t*>(order.get())) {
            // The two flags add a word each; with both set the line reads "turnend counted reset".
            lines.push_back(std::string("turnend") + (end->counted_step ? " counted" : "") +
                            (end->reset_run ? " reset" : ""));
        } else {
            lines.push_back("other");
        }
    }
    return lines;
}

} // namespace test
