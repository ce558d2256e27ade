// A foe whose reach must be joined to it, on the proving ground's running floor: the gap rat's spit reaches the cell
// beside it and the third cell on, but only over cells that join it to the rat, so that Mira three cells away stands
// out of its reach, where the hop rat, whose spit leaps the gap, strikes her.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
/// Rats that spit one cell or three away; the gap rat's reach keeps only the cells joined to it.
constexpr std::int32_t gap_rat = 370, hop_rat = 371;
constexpr std::int32_t apart = 3;

class ProvingJoinedReach : public cellars_fixture_t {
protected:
    ProvingJoinedReach() : cellars_fixture_t("joined_reach", ground_t::proving) {}
};

// Each rat stands three cells south of Mira, facing her, for one of her turns: the hop rat spits at her where it
// stands, and the gap rat, which cannot reach her, leaves her hit points alone.
TEST_F(ProvingJoinedReach, AFoesReachKeepsOnlyTheCellsJoinedToIt) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_companions();
    const struct {
        std::int32_t race;
        bool strikes;
        const char* what;
    } cases[] = {{hop_rat, true, "the hop rat"}, {gap_rat, false, "the gap rat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(stand_above_open_column(apart + 1));
        const math::point_t cell = mira()->position() + math::point_t{0, apart};
        const auto foe = add_unit_at(c.race, cell);
        ASSERT_TRUE(foe);
        foe->dir = 0;
        mira()->set_hp(mira()->max_hp(), false);
        const double before = mira()->hp();

        command("Return");
        shot(std::to_string(c.race));
        ASSERT_TRUE(scene().units().contains(foe->id()));
        if (c.strikes) {
            EXPECT_LT(mira()->hp(), before) << log_text();
            EXPECT_EQ(foe->position(), cell) << "it spat from where it stood";
        } else {
            EXPECT_EQ(mira()->hp(), before) << log_text();
        }
    }
}

} // namespace
} // namespace test
