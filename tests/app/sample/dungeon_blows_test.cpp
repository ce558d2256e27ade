// What a player sees of a blow in the lighthouse cellars: the effect that its hit starts, on the unit that it
// strikes. FOLGRIN_SHOTS keeps a picture of it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;

class DungeonBlows : public cellars_fixture_t {
protected:
    DungeonBlows() : cellars_fixture_t("dungeon") {}
};

// A blow of Mira's leaves the effect of its hit on the rat that it strikes.
TEST_F(DungeonBlows, MirasBlowLeavesItsHitOnTheRat) {
    go_down();
    EXPECT_EQ(mira()->dir, 4);
    const auto target = rat_ahead(1);
    ASSERT_TRUE(target);
    const double hp = target->hp();
    const std::size_t before = live_effects();

    const std::size_t most = most_effects_after("Return", "blow");
    EXPECT_GT(most, before) << "the hit's effect played";
    EXPECT_LT(target->hp(), hp);
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found")));
}

} // namespace
} // namespace test
