// A capture as the proving ground's first floor shows it: the tide crab that a kind word wins over leaves the floor,
// and its body and its enemy's gauge leave the stage once the act has told of it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/valets/valets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

/// The capture skill; the tide crab's record makes its first attempt hopeless and its second certain.
constexpr gameid::SKILL_ID kind_word = 0x10000341;
constexpr std::int32_t tide_crab = 102;

class ProvingCapture : public cellars_fixture_t {
protected:
    ProvingCapture() : cellars_fixture_t("proving_capture", ground_t::proving) {}
};

// The first attempt fails and the crab stays, an enemy still. The second wins it over: while the act tells of it the
// crab still stands, then it has gone from the floor and the stage, and the floor plays on.
TEST_F(ProvingCapture, ACapturedCrabLeavesTheFloorOnceTheActHasToldOfIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto crab = add_unit_at(tide_crab, below);
    ASSERT_TRUE(crab);
    const gameid::UNIT_ID id = crab->id();

    resolve_use(*mira(), kind_word);
    game->frames(150);
    EXPECT_TRUE(scene().units().contains(id)) << "a crab that would not listen stays";
    EXPECT_TRUE(stage().stage().find_actor(id));

    resolve_use(*mira(), kind_word);
    game->frames(20);
    EXPECT_TRUE(stage().stage().find_actor(id)) << "it stands while the act plays";
    game->frames(130);
    shot("captured");
    ASSERT_TRUE(data::find_valet(tide_crab)) << "the crab is a companion";
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Tide Crab[] comes along with Mira!"));
    EXPECT_FALSE(scene().units().contains(id)) << "it has left the floor's enemies";
    EXPECT_FALSE(stage().stage().find_actor(id)) << "its body and gauge have left the stage";
}

// A capture handed over to Mira's turn, as the floor's menus hand one over. The floor asks its script to tell of the
// capture, and the cellars' script has nothing to tell: once the crab has come along and the new friend's skill has
// been told of, the turn comes back to Mira and she can act again.
TEST_F(ProvingCapture, TheTurnComesBackAfterACapture) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto crab = add_unit_at(tide_crab, below);
    ASSERT_TRUE(crab);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(kind_word)) << "a crab that would not listen";
    ASSERT_NO_FATAL_FAILURE(hand_over_use(kind_word)) << "the crab won over";
    ASSERT_TRUE(data::find_valet(tide_crab));
    EXPECT_THAT(log_text(), HasSubstr("comes along with Mira!"));
    shot("turn_back_after_capture");
    const math::point_t before = mira()->position();
    step_south();
    EXPECT_NE(mira()->position(), before) << "Mira steps into the cell the crab left";
}

} // namespace
} // namespace test
