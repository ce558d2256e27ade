// The question after Mira's fall in the lighthouse cellars waits for an answer of its own: the Return that the player
// was striking with, pressed again and again, does not answer it as it comes up. FOLGRIN_SHOTS keeps a picture of
// the question.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

class LossQuestion : public cellars_fixture_t {
protected:
    LossQuestion() : cellars_fixture_t("loss_question") {}
};

TEST_F(LossQuestion, TheStrikesThatFellMiraDoNotAnswerIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    foe->set_hp(1000.0, false);
    mira()->set_hp(1.0, true);

    int frame = 0;
    int asked_at = -1;
    int answered_at = -1;
    auto& hooks = battle::scene_hooks();
    const auto open = hooks.log_view;
    hooks.log_view = [&](battle::system_t& system, std::int32_t step, std::function<void()> on_close) {
        answered_at = frame;
        if (asked_at == frame) {
            shot("answered_at_once");
        }
        return open(system, step, std::move(on_close));
    };
    // Return ten times a second, as a player strikes, until the question is answered.
    constexpr int press_every = 6;
    for (; frame < 1800 && answered_at < 0; ++frame) {
        if (frame % press_every == 0) {
            game->key("Return");
        } else {
            game->frames();
        }
        const auto system = battle::current_battle();
        const auto run = system ? system->run() : nullptr;
        if (asked_at < 0 && run && !run->watch_player) {
            asked_at = frame;
            shot("question");
        }
    }
    hooks.log_view = open;
    ASSERT_EQ(data::result_table().result, 3) << "Mira did not fall";
    ASSERT_GE(asked_at, 0) << "no question came";
    ASSERT_GE(answered_at, 0) << "the question took no press at all";
    // The presses of its first 0.3 s (18 frames) were the blow's; a later one answers yes. A press on the 18th frame
    // itself lies on the edge of the hold, where the clock's rounding decides.
    EXPECT_GE(answered_at - asked_at, 18);
}

} // namespace
} // namespace test
