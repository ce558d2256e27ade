// A called companion felled on the proving ground: Cinder, whom Mira's ember call brings, falls to a cellar rat's bite
// or to the knock of a rat shoved into her, and the request that her passive hands on brings the wisp onto the cell
// where she fell.

#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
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
/// The proving ground's strike that knocks its target two cells back.
constexpr gameid::SKILL_ID shove = 0x10000500;
constexpr std::array<math::point_t, 8> by_dir{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

/// The facing from one cell toward the cell beside it.
std::int32_t facing_from(math::point_t from, math::point_t to) {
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

    /// Waits for the next turn and checks that the wisp has come onto the cell where Cinder fell, called by the ember
    /// call's list.
    void expect_wisp_on(math::point_t fell_at) {
        wait_for_turn();
        const auto heir = find_race(wisp);
        ASSERT_TRUE(heir) << "nobody came in Cinder's place; pending " << data::dungeon_data().replacement.has_value()
                          << "\n"
                          << log_text();
        EXPECT_EQ(heir->position(), fell_at) << "the wisp comes onto the cell where Cinder fell";
        EXPECT_EQ(dynamic_cast<const battle::unit::valet_unit_t&>(*heir).valet_serial, ember_call);
    }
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
    ASSERT_NO_FATAL_FAILURE(expect_wisp_on(fell_at));
    shot("wisp_in_cinders_place");
}

// Mira shoves a rat into Cinder, who stands at her last hit point: the rat's knock fells her, which the use settles
// as a fall by the knock, not by a blow, and her place is handed on all the same.
TEST_F(ProvingFelledCompanion, ACalledCompanionFelledByAShovedRatHandsHerPlaceOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NO_FATAL_FAILURE(hand_over_use(ember_call));
    clear_enemies();
    const auto newt = find_race(cinder);
    ASSERT_TRUE(newt) << "Cinder comes\n" << log_text();
    const math::point_t at = newt->position();
    // A line through Cinder: Mira two cells off, the rat between them, and room behind Cinder to be shoved into.
    const auto open = [](math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    };
    std::int32_t toward = -1;
    for (std::int32_t dir = 0; dir < 8 && toward < 0; dir += 2) {
        const math::point_t step = by_dir[static_cast<std::size_t>(dir)];
        const math::point_t rat_cell{at.x - step.x, at.y - step.y};
        const math::point_t mira_cell{at.x - 2 * step.x, at.y - 2 * step.y};
        const bool room = open(rat_cell) && (mira_cell == mira()->position() || open(mira_cell)) &&
                          open({at.x + step.x, at.y + step.y}) && open({at.x + 2 * step.x, at.y + 2 * step.y});
        toward = room ? dir : -1;
    }
    ASSERT_GE(toward, 0) << "a straight line of open cells through Cinder";
    const math::point_t step = by_dir[static_cast<std::size_t>(toward)];
    carry_mira_to(*game, {at.x - 2 * step.x, at.y - 2 * step.y}, toward);
    const auto foe = add_unit_at(rat, {at.x - step.x, at.y - step.y});
    ASSERT_TRUE(foe);
    ASSERT_EQ(newt->position(), at);
    static_cast<void>(newt->set_hp(1, true));

    ASSERT_TRUE(resolve_use(*mira(), shove));
    game->frames(120);
    EXPECT_FALSE(scene().units().contains(newt->id())) << "Cinder fell\n" << log_text();
    EXPECT_GE(foe->hp(), 1.0) << "the rat stands: its knock, not Mira's blow, felled Cinder";
    const math::point_t fell_at = newt->position();
    EXPECT_NE(fell_at, at) << "the knock shoved Cinder along";
    ASSERT_NO_FATAL_FAILURE(expect_wisp_on(fell_at));
    shot("wisp_after_the_knock");
}

} // namespace
} // namespace test
