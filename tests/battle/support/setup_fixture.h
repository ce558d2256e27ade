#pragma once

#include "battle/support/act_facade.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace velmora::battle {
class system_t;
}

namespace test {

/// A battle on a plain room of 12 by 10 cells, current for the scripts, with a few unit records and a dungeon of
/// three floors and a special stage.
class setup_fixture_t : public testing::Test {
protected:
    enum : std::int32_t {
        hero = 10,
        slime = 0x100,
        owl = 0x101,
        ogre = 0x102, ///< Two cells wide.
        spoofer = 0x200,
        pit = 0x03000001,
        stairs = 0x03000002,
        herb = 0x06000001,
        stage = 0x25000001,
        first_floor = 1001,
        boss_floor = 1002,
        last_floor = 1003,
        special_floor = 2001,
    };

    setup_fixture_t();
    ~setup_fixture_t() override;

    /// Makes the battle and lays its room.
    void start_battle();
    [[nodiscard]] velmora::battle::system_t& battle() { return *system; }
    [[nodiscard]] act_facade_t& facade();
    /// The units of a record on the floor.
    [[nodiscard]] int count_of(std::int32_t race) const;

    fresh_store_t store;
    std::shared_ptr<velmora::battle::system_t> system;
};

} // namespace test
