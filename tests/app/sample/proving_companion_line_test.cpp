// Companions walking with Mira on the proving ground's first floor. In a line of them, Mira walks with the wisp and Tib
// behind her, turns back through the wisp and then steps onto Tib's cell: Tib does not step back onto the cell that she
// has just left, which lies between her and the wisp, who is further along the line; Tib steps aside beside it, and
// the wisp takes it. And a companion that Mira has left behind in a room comes over the open room to her side.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;
constexpr std::int32_t first_floor = 1001;

std::int32_t chebyshev(math::point_t a, math::point_t b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

/// The room of a floor cell, -1 outside the rooms.
std::int32_t room_of(math::point_t cell) {
    const stratum::stratum_t& floor = *battle::current_battle()->floor();
    return floor.room_of(cell.x + cell.y * floor.width());
}

std::string at(math::point_t cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

class ProvingCompanionLine : public cellars_fixture_t {
protected:
    ProvingCompanionLine() : cellars_fixture_t("companion_line", ground_t::proving) {}

    /// One step of Mira's, held until she leaves her cell, and the companions' steps after it.
    void walk(std::string_view key) {
        const math::point_t from = mira()->position();
        game->hold(key);
        for (int frame = 0; frame < 60 && mira()->position() == from; ++frame) {
            game->frames();
        }
        game->release(key);
        wait_for_turn();
    }

    /// The arrow key that takes Mira straight onto the cell beside her; empty when it is not straight beside her.
    static std::string_view key_toward(math::point_t cell) {
        const math::point_t from = mira()->position();
        const math::point_t way{cell.x - from.x, cell.y - from.y};
        if (way == math::point_t{1, 0}) {
            return "Right";
        }
        if (way == math::point_t{-1, 0}) {
            return "Left";
        }
        if (way == math::point_t{0, 1}) {
            return "Down";
        }
        if (way == math::point_t{0, -1}) {
            return "Up";
        }
        return {};
    }
};

TEST_F(ProvingCompanionLine, ACompanionThatMiraStepsOntoStepsAsideOfTheCellBetweenItAndTheOneAhead) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)\n"
                                                     "    BTL_AddValet(41)\n    BTL_SetValetActive(41, true)\n"));
    clear_enemies();
    const auto first = find_race(wisp);
    const auto second = find_race(tib);
    ASSERT_TRUE(first && second) << "the wisp and Tib walk with Mira";

    // Out along the room, and back through the wisp, who steps past her onto her cell; Tib keeps by the wisp.
    walk("Right");
    walk("Right");
    walk("Left");
    const math::point_t left = mira()->position();
    const math::point_t shared = second->position();
    const std::string_view key = key_toward(shared);
    ASSERT_FALSE(key.empty()) << "Tib at " << at(shared) << " straight beside Mira at " << at(left);
    ASSERT_EQ(chebyshev(first->position(), left), 1) << "the wisp beside the cell that Mira leaves";
    ASSERT_GT(std::abs(first->position().x - shared.x) + std::abs(first->position().y - shared.y), 1)
        << "the wisp further from Tib's cell than the cell that Mira leaves";
    shot("line_before");

    walk(key);
    ASSERT_EQ(mira()->position(), shared) << "Mira stepped onto Tib's cell";
    const math::point_t now = second->position();
    EXPECT_NE(now, shared) << "Tib stepped off Mira's cell";
    EXPECT_NE(now, left) << "Tib stepped aside, not back between Mira and the wisp";
    EXPECT_EQ(chebyshev(now, shared), 1) << "one step, to " << at(now);
    EXPECT_EQ(chebyshev(now, left), 1) << "beside the cell that Mira left, at " << at(now);
    EXPECT_EQ(first->position(), left) << "the wisp takes the cell behind Mira, and the line keeps its order";
    shot("line_after");
}

// Carried three cells off along the room, Mira leaves the wisp behind with no trail of hers to follow. In the turns
// after, the wisp makes its way to her over the open room, each step bringing it nearer, until it stands at her side.
TEST_F(ProvingCompanionLine, ACompanionLeftBehindInARoomComesStraightToMirasSide) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)\n"));
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion) << "the wisp walks with Mira";
    const math::point_t from = companion->position();
    std::optional<math::point_t> away;
    for (const math::point_t way :
         {math::point_t{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {3, 3}, {-3, 3}, {3, -3}, {-3, -3}}) {
        const auto beside = free_cell_beside({from.x + way.x, from.y + way.y});
        if (!away && beside && chebyshev(*beside, from) == 3 && room_of(*beside) == room_of(from)) {
            away = beside;
        }
    }
    ASSERT_TRUE(away) << "a free cell of the wisp's room three cells from it";
    carry_mira_to(*game, *away, 0);

    std::int32_t apart = chebyshev(companion->position(), mira()->position());
    for (int turn = 0; turn < 3 && apart > 1; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        command("Return");
        const std::int32_t now = chebyshev(companion->position(), mira()->position());
        EXPECT_EQ(now, apart - 1) << "the wisp came one cell nearer, to " << at(companion->position());
        apart = now;
    }
    EXPECT_EQ(apart, 1) << "the wisp stands at Mira's side";
    shot("caught_up");
}

} // namespace
} // namespace test
