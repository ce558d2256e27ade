// A rat's sacrifice on Mira on the proving ground's first floor: it leaves her one hit point, and from her next turn on
// the floor heals her no more, where before it gave her back a little as her turns went by, and the script learns of
// it. FOLGRIN_SHOTS keeps a picture of the floor after the sacrifice.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/script_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// The rat's skill that brings its target down to a single hit point.
constexpr std::int32_t sacrifice = 0x10000316;
/// The script value that a sacrifice of the player's side sets.
constexpr std::uint32_t sacrificed_value = 25;

class ProvingSacrifice : public cellars_fixture_t {
protected:
    ProvingSacrifice() : cellars_fixture_t("proving_sacrifice", ground_t::proving) {}
};

TEST_F(ProvingSacrifice, MiraSacrificedIsHealedByNoTurnAfter) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    // Low on hit points, she gets some back as her turns go by.
    (void)mira()->set_hp(mira()->max_hp() / 2, false);
    const double low = mira()->hp();
    int turns = 0;
    for (; turns < 40 && mira()->hp() <= low; ++turns) {
        command("Return");
    }
    ASSERT_GT(mira()->hp(), low) << "the floor heals Mira as her turns go by";
    ASSERT_EQ(data::ivalue_at(sacrificed_value), 0);

    const auto rat_unit = use_from_beside_mira(rat, sacrifice, south_of_mira());
    ASSERT_TRUE(rat_unit);
    game->frames(120);
    scene().remove_unit(rat_unit->id());
    ASSERT_LT(mira()->hp(), 2.0) << log_text();
    const double left = mira()->hp();
    EXPECT_EQ(data::ivalue_at(sacrificed_value), 1) << "the script learns of it";
    const auto log = log_text();
    EXPECT_NE(log.find("is brought down to 1 HP!"), std::string::npos) << log;
    EXPECT_NE(log.find("gives up all healing on this floor."), std::string::npos) << log;
    shot("sacrificed");

    for (int turn = 0; turn < turns + 1; ++turn) {
        command("Return");
    }
    EXPECT_EQ(mira()->hp(), left) << "no turn heals her on this floor";
    EXPECT_EQ(battle::scene_views(scene()).floor.sacrifice, 1);
}

} // namespace
} // namespace test
