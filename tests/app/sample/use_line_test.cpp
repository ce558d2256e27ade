// A skill's use is announced in the battle log, whether or not it reaches anybody. FOLGRIN_SHOTS keeps a picture of
// the log after a flare.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class UseLine : public cellars_fixture_t {
protected:
    UseLine() : cellars_fixture_t("use_line") {}
};

TEST_F(UseLine, MirasFlareIsAnnouncedBeforeItsDamage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t below = south_of_mira();
    clear_cell(below);
    ASSERT_TRUE(add_unit_at(102, below));
    mira()->dir = 4;
    const std::int32_t mp = battle::unit::player_mp_capped();
    ASSERT_GE(mp, 1);
    command("Insert");
    shot("flare");
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1);
    const std::string lines = log_text();
    const auto announced = lines.find("[80ffff]Mira[] uses [ff80ff]Lantern Flare[].");
    ASSERT_NE(announced, std::string::npos) << lines;
    EXPECT_LT(announced, lines.find("[ff8000]Tide Crab[] takes")) << lines;
}

// A flare along a line where nobody stands still shows what it cost.
TEST_F(UseLine, AFlareThatReachesNobodyStillLeavesItsLine) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::int32_t mp = battle::unit::player_mp_capped();
    ASSERT_GE(mp, 1);
    command("Insert");
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1);
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] uses [ff80ff]Lantern Flare[]."));
}

} // namespace
} // namespace test
