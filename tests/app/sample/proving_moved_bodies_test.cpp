// Uses that move units without a motion of their own: when the performance ends, every body that the use moved
// stands on its unit's new cell, and none stays behind on the cell that the unit left. FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t south = 4;

class ProvingMovedBodies : public cellars_fixture_t {
protected:
    ProvingMovedBodies() : cellars_fixture_t("proving_moved_bodies", ground_t::proving) {}

    /// Whether the unit's body stands on the unit's cell.
    static void expect_body_on_its_cell(const battle::unit::unit_t& unit, const char* who) {
        const auto body = actor_of(unit);
        ASSERT_TRUE(body) << who;
        EXPECT_TRUE(stands_on(*body, unit.position())) << who << "'s body is drawn where the unit now stands";
    }
};

// Mira's switch trades places with the rat below her, and her shove knocks the rat ahead two cells back; neither has
// a motion that moves a body, so only the end of the performance can set the bodies on their cells.
TEST_F(ProvingMovedBodies, EveryBodyThatAUseMovesStandsOnItsNewCell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    clear_enemies();
    struct case_t {
        const char* what;
        gameid::SKILL_ID skill;
        /// The open cells below Mira that the use needs, the rat's own first.
        int open_ahead;
    };
    const std::vector<case_t> cases{
        {"the switch", 0x1000031C, 1},
        {"the shove", 0x10000500, 3},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(stand_above_open_column(c.open_ahead));
        mira()->dir = south;
        const auto rat = rat_ahead(1);
        ASSERT_TRUE(rat);
        const math::point_t rat_was = rat->position();
        ASSERT_TRUE(resolve_use(*mira(), c.skill));
        game->frames(180);
        ASSERT_NE(rat->position(), rat_was) << "the use moved the rat" << log_text();
        expect_body_on_its_cell(*rat, "the rat");
        expect_body_on_its_cell(*mira(), "Mira");
        EXPECT_FALSE(stands_on(*actor_of(*rat), rat_was)) << "no body of the rat's stays on the cell it left";
        shot(std::to_string(c.skill & 0xfff));
    }
}

} // namespace
} // namespace test
