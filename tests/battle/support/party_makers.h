#pragma once

#include "battle/unit/saved.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>

namespace velmora::battle {
class system_t;
}

namespace test {

/// Units of a battle made as the floor run makes them, each taking its id from the test's serial counter and the
/// same four seed words. Each is added to the battle's units.
struct party_makers_t {
    velmora::battle::system_t& system;
    std::int32_t& serial;

    /// The player, facing down.
    std::shared_ptr<velmora::battle::unit::player_unit_t> player(std::int32_t race, math::point_t at) const;
    /// A companion of its own race, facing down and enlisted: a companion keeps its hit points in the store under its
    /// race.
    std::shared_ptr<velmora::battle::unit::valet_unit_t> companion(std::int32_t race, math::point_t at) const;
    /// A new enemy of level 1.
    std::shared_ptr<velmora::battle::unit::enemy_unit_t> enemy(std::int32_t race, math::point_t at,
                                                               std::int32_t facing) const;
};

/// An enemy of level 1 in no battle, at (0, 0) facing 0, of `type` as made and afterwards, with the same four seed
/// words and its id from the test's serial counter.
[[nodiscard]] std::shared_ptr<velmora::battle::unit::enemy_unit_t> loose_enemy(std::int32_t& serial, std::int32_t race,
                                                                               std::uint32_t type = 0x100);

} // namespace test
