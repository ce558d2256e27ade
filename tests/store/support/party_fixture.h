#pragma once

#include "data/tables/level.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <cstdint>
#include <map>
#include <vector>

/// A small world of companions and player characters, with numbers that are easy to work with by hand.
namespace test::party {

// Races. All have the base values 100, 10, 20, 30, and from level 2 on gain 10 + n hit points at level n.
inline constexpr std::int32_t hero = 10;
inline constexpr std::int32_t partner = 20;
inline constexpr std::int32_t slime = 100;    ///< Starts at level 1. It learns `bite` at level 3 and `roar` at rank 2.
inline constexpr std::int32_t dragon = 200;   ///< Starts at level 5. It has only `roar`, at rank 2, and race number 7.
inline constexpr std::int32_t summoned = 300; ///< Temporary.
inline constexpr std::int32_t spoofers[] = {1230, 1233, 1234};

inline constexpr std::int32_t bite = 0x10000101;
inline constexpr std::int32_t roar = 0x10000102;

/// Level n starts at 100 * (n - 1), up to level 12.
[[nodiscard]] constexpr std::int32_t exp_at(std::int32_t level) {
    return 100 * (level - 1);
}

/// Puts the tables, with these further units.
///
/// Players reach level 11 and companions level 10. The step to level n costs 100 * n. A youkon point costs 3, and a
/// companion holds 50. The three youriki ranks require 10, 20 and 30, and cost 100, 200 and 400.
void put_world(data_folder_t& data, std::vector<velmora::info::unitinf_t> more_units = {},
               std::map<std::int32_t, velmora::config_cell_t> other_cells = {});

[[nodiscard]] velmora::info::passiveinf_t effect(std::int32_t id, std::int32_t kind, std::int32_t parameter = 0,
                                                 float amount = 0, float rate = 0);

} // namespace test::party
