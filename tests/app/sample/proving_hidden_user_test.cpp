// A foe that keeps itself hidden comes into sight for what it does: on the proving ground the shade rat, hidden beside
// Mira, is faded in while it bites her and slips out of sight again once its bite is over. FOLGRIN_SHOTS keeps a
// picture of the bite.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

/// A rat that hides itself from whoever comes within three cells of it.
constexpr std::int32_t shade_rat = 335;
/// The cellar rats' bite.
constexpr gameid::SKILL_ID bite = 0x10000001;
constexpr std::int32_t north = 0;

class ProvingHiddenUser : public cellars_fixture_t {
protected:
    ProvingHiddenUser() : cellars_fixture_t("proving_hidden_user", ground_t::proving) {}

    /// The opacity of the shade rat's body now; -1 without its actor.
    [[nodiscard]] double shade_opacity() const {
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(shade->id());
        return actor ? actor->body_implementation().opacity() : -1;
    }

    /// Mira in a passage with the shade rat below her, swinging at the empty cell she faces until it has hidden.
    void hide_shade_beside_mira() {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        clear_enemies();
        clear_companions();
        const std::optional<math::point_t> run = passage_run(5);
        ASSERT_TRUE(run) << "the floor has a passage";
        carry_mira_to(*game, *run, north);
        shade = add_unit_at(shade_rat, *run + math::point_t{0, 1});
        ASSERT_TRUE(shade);
        for (int turn = 0; turn < 4 && !(shade->ai && shade->ai->shown); ++turn) {
            command("Return");
        }
        ASSERT_TRUE(shade->ai && shade->ai->shown) << "the shade rat hides beside Mira";
    }

    std::shared_ptr<battle::unit::unit_t> shade;
};

TEST_F(ProvingHiddenUser, AHiddenFoeIsFadedInForItsBiteAndHidesAgainAfterIt) {
    ASSERT_NO_FATAL_FAILURE(hide_shade_beside_mira());
    game->frames(30);
    const double hidden = shade_opacity();
    ASSERT_GE(hidden, 0);
    ASSERT_LT(hidden, 0.5) << "out of sight";

    shade->dir = north;
    const double hp = mira()->hp();
    // It may have crept off down the passage; Mira is carried to the cell above it.
    carry_mira_to(*game, shade->position() - math::point_t{0, 1}, north);
    game->frames(5);
    ASSERT_TRUE(shade->ai && shade->ai->shown) << "the rat still hides";
    ASSERT_TRUE(resolve_use(*shade, bite));
    double clearest = hidden;
    bool shot_taken = false;
    for (int frame = 0; frame < 120; ++frame) {
        game->frames(1);
        clearest = std::max(clearest, shade_opacity());
        if (!shot_taken && clearest > 0.9) {
            shot("shade_rat_bites");
            shot_taken = true;
        }
    }
    wait_for_turn();
    EXPECT_LT(mira()->hp(), hp) << "the bite struck Mira";
    EXPECT_GT(clearest, 0.9) << "the rat is seen while it bites";
    EXPECT_TRUE(shade->ai && shade->ai->shown) << "it still keeps itself hidden";
    game->frames(60);
    EXPECT_NEAR(shade_opacity(), hidden, 0.05) << "and is out of sight again";
}

} // namespace
} // namespace test
