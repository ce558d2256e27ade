// A foe whose presentation names no body: the unseen rat of the proving ground stands beside Mira with nothing on the
// stage, and still takes its turns and strikes her. With no actor to time its blow by, the blow asks for the moments of
// its record's body, which does not exist either, and plays on the moments of zero; the log and the HUD show the blow.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::RACE_ID unseen_rat = 710;

class ProvingBodilessFoe : public cellars_fixture_t {
protected:
    ProvingBodilessFoe() : cellars_fixture_t("proving_bodiless_foe", ground_t::proving) {}
};

TEST_F(ProvingBodilessFoe, AFoeWithoutABodyStillStrikesMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::optional<math::point_t> cell = free_cell_beside(mira()->position());
    ASSERT_TRUE(cell);
    const std::shared_ptr<battle::unit::unit_t> foe = add_unit_at(unseen_rat, *cell);
    ASSERT_TRUE(foe);
    game->frames(10);
    EXPECT_FALSE(stage().stage().find_actor(foe->id())) << "nothing of it is on the stage";

    // Mira swings the other way each turn, and the rat answers until one of its blows lands.
    const std::int32_t away = (facing_toward(*cell) + 4) % 8;
    bool struck = false;
    for (int turn = 0; turn < 8 && !struck; ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        carry_mira_to(*game, mira()->position(), away);
        command("Return");
        struck = mira()->hp() < mira()->max_hp();
    }
    ASSERT_TRUE(struck) << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Unseen Rat"));
    game->frames(60);
    EXPECT_EQ(stage().cockpit().pc_drawer()->hp().shown(), static_cast<std::int32_t>(mira()->hp()))
        << "the HUD shows the blow";
    shot("struck_by_the_unseen_rat");
}

} // namespace
} // namespace test
