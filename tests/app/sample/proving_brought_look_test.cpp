// A hero who takes the floor over in a changed body, on the proving ground: the party's conditions are its own, so
// when Mira is frozen and hands the floor to Pip, Pip comes onto it as the ice block at once and without a word of
// the frost; a Mira without a change of body hands over a Pip in his own.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "store/party/players.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t pip_race = 20;
constexpr gameid::CONDITION_ID frozen = 0x24000011;
/// Pip's own look, and the ice block's, which is the crab's.
constexpr std::int32_t pip_look = 2, ice_block_look = 102;

class ProvingBroughtLook : public cellars_fixture_t {
protected:
    ProvingBroughtLook() : cellars_fixture_t("brought_look", ground_t::proving) {}

    /// Hands the floor to Pip through the scripts and gives his body's look once the stage has settled.
    std::int32_t hand_over_to_pip() {
        game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
        game->frames(10);
        game->lua("assert(_BTL_SetActivePlayer(" + std::to_string(pip_race) + "))");
        game->frames(90);
        const auto pip = scene().player();
        if (!pip || data::active_player() != pip_race) {
            ADD_FAILURE() << "Pip did not take the floor";
            return 0;
        }
        const auto actor = actor_of(*pip);
        return actor && actor->record() ? actor->record()->id : 0;
    }
};

TEST_F(ProvingBroughtLook, PipTakesTheFloorInTheBodyThatTheFrostGaveMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    (void)battle::unit::apply_condition_rows(*mira(), *info::find_conditioninf(frozen), 3);
    ASSERT_TRUE(mira()->has_condition(frozen));
    const std::string before = log_text();

    EXPECT_EQ(hand_over_to_pip(), ice_block_look);
    shot("pip_frozen");
    EXPECT_TRUE(scene().player()->has_condition(frozen)) << "the frost goes with the party";
    EXPECT_EQ(log_text(), before) << "the body is taken on without a word";
}

TEST_F(ProvingBroughtLook, WithoutAChangedBodyPipTakesTheFloorAsHimself) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    EXPECT_EQ(hand_over_to_pip(), pip_look);
}

} // namespace
} // namespace test
