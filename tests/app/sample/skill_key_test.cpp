// Mira's first skill key in the lighthouse cellars: Insert casts her Lantern Flare at a rat in the line ahead, which
// costs her MP and starts the flare's effect. FOLGRIN_SHOTS keeps a picture of it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using namespace velmora;

class SkillKey : public cellars_fixture_t {
protected:
    SkillKey() : cellars_fixture_t("skill_key") {}
};

TEST_F(SkillKey, FirstSkillKeyCastsMirasFlareOnTheRatAhead) {
    go_down();
    EXPECT_EQ(mira()->dir, 4);
    const auto target = rat_ahead(2);
    ASSERT_TRUE(target);
    const double hp = target->hp();
    const std::int32_t mp = battle::unit::player_mp_capped();
    ASSERT_GE(mp, 1) << "Mira can pay for the flare";
    const std::size_t before = live_effects();

    game->key("Insert");
    std::size_t most = before;
    for (int frame = 0; frame < 150; ++frame) {
        game->frames();
        most = std::max(most, live_effects());
        if (frame == 20) {
            shot("flare");
        }
    }
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1) << "of " << battle::unit::player_max_mp();
    EXPECT_GT(most, before) << "the flare's effect played";
    EXPECT_LT(target->hp(), hp) << "the flare reaches two cells down the line";
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found")));
}

} // namespace
} // namespace test
