/*
 * Makes units from a race's record with fixed seed words, so that repeated runs start from the
 * same values. The members of party_makers_t also put the unit into their system, while
 * loose_enemy passes no system and leaves the unit with the caller.
 */
#include "battle/support/party_makers.h"

#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

#include <array>

namespace test {

using namespace velmora;
using battle::unit::unit_params_t;

namespace {

constexpr std::int32_t facing_down = 4;
constexpr std::uint32_t companion_type = 2;
constexpr std::uint32_t enemy_type = 0x100;
// Shared by all the makers here, so a change can shift the expected results of tests that depend
// on the seeds.
constexpr std::array<std::uint32_t, 4> seeds{1, 2, 3, 4};

} // namespace

std::shared_ptr<battle::unit::player_unit_t> party_makers_t::player(std::int32_t race, math::point_t at) const {
    auto unit = battle::unit::make_player_unit(unit_params_t::make(
        &system, serial, info::find_unitinf(race), at, facing_down, battle::unit::type_bit::player, seeds, nullptr));
    system.add_unit(unit);
    return unit;
}

std::shared_ptr<battle::unit::valet_unit_t> party_makers_t::companion(std::int32_t race, math::point_t at) const {
    auto unit = battle::unit::make_valet_unit(
        unit_params_t::make(&system, serial, info::find_unitinf(race), at, facing_down, companion_type, seeds, nullptr),
        {static_cast<std::uint32_t>(serial), false}, 0);
    system.add_unit(unit);
    // Enlisting is a second step that the player and enemies do not take; adding the unit comes
    // first.
    system.enlist_valet(unit);
    return unit;
}

std::shared_ptr<battle::unit::enemy_unit_t> party_makers_t::enemy(std::int32_t race, math::point_t at,
                                                                  std::int32_t facing) const {
    auto unit = battle::unit::make_enemy_unit(
        unit_params_t::make(&system, serial, info::find_unitinf(race), at, facing, enemy_type, seeds, nullptr), true,
        1);
    system.add_unit(unit);
    return unit;
}

std::shared_ptr<battle::unit::enemy_unit_t> loose_enemy(std::int32_t& serial, std::int32_t race, std::uint32_t type) {
    auto unit = battle::unit::make_enemy_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(race), {0, 0}, 0, type, seeds, nullptr), true, 1);
    // Written again after the unit is made, so that it ends with exactly the asked type, whatever
    // the maker did with the one in its parameters.
    unit->type = type;
    return unit;
}

} // namespace test
