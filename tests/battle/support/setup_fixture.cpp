/*
 * Prepares the data and hooks that a battle needs, then builds the battle when a test asks for it.
 * The constructor fills the store's unit and floor tables and connects a facade for tests;
 * start_battle then makes the system, lays its room and makes it current. The destructor takes the
 * battle down before it empties the hooks.
 */
#include "battle/support/setup_fixture.h"

#include "battle/system/floor_makers.h"
#include "battle/system/player_setup.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/node/pre_shared.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

namespace test {

using namespace velmora;
using info::unit_kind_t;

setup_fixture_t::setup_fixture_t() {
    const auto unit = [](std::int32_t id, std::int32_t size = 1) {
        return info::unitinf_t{
            .id = id, .kind = unit_kind_t::unit, .size = size, .unit = {.growth_base = {20, 5, 5, 5}}};
    };
    store.data.put_table(info::unit_table, {unit(hero),
                                            unit(slime),
                                            unit(owl),
                                            unit(ogre, 2),
                                            {.id = spoofer, .kind = static_cast<unit_kind_t>(2)},
                                            {.id = pit, .kind = unit_kind_t::trap, .trap = {.effect_class = 1}},
                                            {.id = stairs, .kind = unit_kind_t::trap, .trap = {.effect_class = 3}},
                                            {.id = herb, .kind = unit_kind_t::consumable}});
    // The word keeps the number in its low bits and the kind from bit 16 up: number 2 with kind 3
    // gives 0x30002. The level is the number plus 4, so floor 2 has level 6.
    const auto floor = [](std::int32_t id, std::int32_t stage_id, std::uint32_t number, std::uint32_t kind) {
        return info::floorinf_t{
            .id = id, .level = info::floor_word::number(number) + 4, .stage_id = stage_id, .word = number | kind << 16};
    };
    info::floorinf_t header{.id = info::floorinf_t::race_header_id};
    // Slot 0 of the header names the race, and slot 0 of a floor holds that race's weight. The two
    // must use the same slot for slime to have its weight of 1 on the first floor.
    header.race_weights[0] = slime;
    info::floorinf_t first = floor(first_floor, stage, 1 | info::floor_word::numbered_name, 0);
    first.race_weights[0] = 1;
    store.data.put_table(info::floor_table, {header, first, floor(boss_floor, stage, 2, 3),
                                             floor(last_floor, stage, 3, 0), floor(special_floor, 0x25100008, 1, 0)});
    reset_bt_text();
    battle::scene_hooks() = {};
    // Set after the hooks are emptied and before a battle exists; the cast in facade() relies on
    // it.
    battle::scene_hooks().make_facade = [](battle::system_t&) { return std::make_unique<act_facade_t>(); };
    battle::floor_maker_hooks() = {};
    battle::player_setup_hooks() = {};
}

setup_fixture_t::~setup_fixture_t() {
    // The current battle is a plain pointer that owns nothing, so it is cleared before the system
    // goes.
    battle::system_t::set_current(nullptr);
    system.reset();
    // Emptied after the system is released, so that its teardown still finds the hooks connected.
    battle::scene_hooks() = {};
    battle::floor_maker_hooks() = {};
    battle::player_setup_hooks() = {};
    reset_bt_text();
}

void setup_fixture_t::start_battle() {
    system = pre_shared::make<battle::system_t>(false, true);
    stratum::stratum_holder_t holder(*system->stratum_ref().floor);
    // A failed build leaves this function here, so the system exists but is not made current.
    ASSERT_TRUE(holder.build(nullptr, nullptr, stratum::plain_layout({12, 10})));
    battle::system_t::set_current(system.get());
}

act_facade_t& setup_fixture_t::facade() {
    // Needs start_battle first. The unchecked cast holds as long as the facade comes from the
    // constructor's make_facade hook.
    return static_cast<act_facade_t&>(system->facade());
}

// Adds up matches among the units and the floor objects, so one call serves for enemies, traps and
// items alike. Entries without an object or a record are skipped.
int setup_fixture_t::count_of(std::int32_t race) const {
    int count = 0;
    for (const auto& [id, object] : system->units()) {
        count += object != nullptr && object->record() != nullptr && object->record()->id == race ? 1 : 0;
    }
    for (const auto& entry : system->floor_objects()) {
        count += entry.object != nullptr && entry.object->record() != nullptr && entry.object->record()->id == race;
    }
    return count;
}

} // namespace test
