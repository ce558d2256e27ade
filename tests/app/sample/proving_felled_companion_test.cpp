// A called companion felled by a foe's blow on the proving ground: Cinder, whom Mira's ember call brings, falls to a
// cellar rat's bite, and the request that her passive hands on brings the wisp onto the cell where she fell.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, cinder = 42, rat = 101;
constexpr gameid::SKILL_ID ember_call = 0x1000002D, bite = 0x10000001;

/// The facing from one cell toward the cell beside it.
std::int32_t facing_from(math::point_t from, math::point_t to) {
    constexpr std::array<math::point_t, 8> by_dir{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    for (std::int32_t dir = 0; dir < 8; ++dir) {
        if (from.x + by_dir[dir].x == to.x && from.y + by_dir[dir].y == to.y) {
            return dir;
        }
    }
    return -1;
}

class ProvingFelledCompanion : public cellars_fixture_t {
protected:
    ProvingFelledCompanion() : cellars_fixture_t("felled_companion", ground_t::proving) {}
};

TEST_F(ProvingFelledCompanion, ACalledCompanionFelledByABiteHandsHerPlaceOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NO_FATAL_FAILURE(hand_over_use(ember_call));
    clear_enemies();
    gameid::UNIT_ID newt_id = 0;
    math::point_t fell_at{};
    {
        const auto newt = find_race(cinder);
        ASSERT_TRUE(newt) << "Cinder comes\n" << log_text();
        ASSERT_FALSE(find_race(wisp)) << "the wisp went back";
        newt_id = newt->id();
        fell_at = newt->position();
        const std::optional<math::point_t> beside = free_cell_beside(fell_at);
        ASSERT_TRUE(beside);
        const auto foe = add_unit_at(rat, *beside);
        ASSERT_TRUE(foe);
        foe->dir = facing_from(*beside, fell_at);
        ASSERT_GE(foe->dir, 0);
        static_cast<void>(newt->set_hp(1, true));
        ASSERT_TRUE(resolve_use(*foe, bite));
    }
    game->frames(120);
    EXPECT_FALSE(scene().units().contains(newt_id)) << "Cinder fell\n" << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Cinder[] collapsed."));
    wait_for_turn();
    const auto heir = find_race(wisp);
    ASSERT_TRUE(heir) << "nobody came in Cinder's place; pending " << data::dungeon_data().replacement.has_value()
                      << "\n"
                      << log_text();
    EXPECT_EQ(heir->position(), fell_at) << "the wisp comes onto the cell where Cinder fell";
    EXPECT_EQ(dynamic_cast<const battle::unit::valet_unit_t&>(*heir).valet_serial, ember_call);
    shot("wisp_in_cinders_place");
}

} // namespace
} // namespace test
