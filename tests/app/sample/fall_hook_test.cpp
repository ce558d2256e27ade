// The story hears of every foe that falls to a blow: a game folder's script whose battle has a "kill" label runs it
// once for a cellar rat that Mira fells, told the rat's kind, before the floor goes on.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;

/// The label counts the falls it is told of, and keeps the last one's kind and result.
constexpr const char* kill_label = R"(
function labels.kill()
    SetVar("falls", GetVar("falls") + 1)
    SetVar("fallen_kind", GetVar("BtlParam"))
    SetVar("fallen_result", GetVar("BtlResult"))
end
)";

class FallHook : public cellars_fixture_t {
protected:
    FallHook() : cellars_fixture_t("fall_hook") {}
};

TEST_F(FallHook, AFoeFelledByABlowRunsTheStorysKillLabel) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, {}, kill_label));
    ASSERT_EQ(script_var("falls"), 0);
    foe_fight_t fight(rat_ahead(1));
    ASSERT_TRUE(fight.foe);
    while (fight.goes_on()) {
        ASSERT_TRUE(fight.strike(*game));
    }
    ASSERT_FALSE(fight.stands()) << "the rat fell";
    wait_for_turn();
    EXPECT_EQ(script_var("falls"), 1) << log_text();
    EXPECT_EQ(script_var("fallen_kind"), rat);
    EXPECT_EQ(script_var("fallen_result"), 0);
    shot("after_the_hook");
}

} // namespace
} // namespace test
