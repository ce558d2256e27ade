// A foe that falls in a use's collision, as a player meets it on the proving ground: Mira's knockback shoves a rat
// into a post and the rat falls to the crash. The fall takes it off the stage's view: its controller counts it as out
// of sight and its body fades to nothing before its actor leaves.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace test {
namespace {

using namespace velmora;

/// Mira's shove of the unit ahead two cells on, and the proving ground's post, which nothing moves.
constexpr gameid::SKILL_ID knockback = 0x10000400;
constexpr std::int32_t post = 125;
constexpr std::int32_t south = 4;

class ProvingNpcFall : public cellars_fixture_t {
protected:
    ProvingNpcFall() : cellars_fixture_t("npc_fall", ground_t::proving) {}

    /// Mira faces south over two open cells, with a rat on the first, and gives the rat as seen from its controller.
    std::shared_ptr<battle::unit::unit_t> rat_below() {
        EXPECT_TRUE(stand_above_open_column(2));
        clear_companions();
        const std::shared_ptr<battle::unit::unit_t> foe = add_unit_at(rat, south_of_mira());
        EXPECT_TRUE(foe);
        game->frames(20);
        return foe;
    }

    /// The frames until the unit's actor leaves the stage, 240 at most, while `play` runs them; the faintest its body
    /// was drawn meanwhile.
    double faintest_until_gone(gameid::UNIT_ID id, const std::function<void(const std::function<void()>&)>& play) {
        double faintest = 1;
        gone_ = false;
        const auto watch = [&] {
            const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(id);
            if (actor) {
                faintest = std::min(faintest, actor->body_implementation().opacity());
            } else {
                gone_ = true;
            }
        };
        play(watch);
        for (int frame = 0; frame < 240 && !gone_; ++frame) {
            game->frames();
            watch();
        }
        return faintest;
    }

    bool gone_ = false;
};

TEST_F(ProvingNpcFall, AFoeThatFallsInACollisionLeavesTheViewAndFadesToNothing) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::shared_ptr<battle::unit::unit_t> foe = rat_below();
    ASSERT_TRUE(foe);
    const math::point_t below = foe->position();
    ASSERT_TRUE(add_unit_at(post, {below.x, below.y + 1}));
    const auto* npc = dynamic_cast<const battle::unit::npc_unit_t*>(foe.get());
    ASSERT_TRUE(npc && npc->ai);
    ASSERT_FALSE(npc->ai->shown) << "the rat stands in sight";
    // One collision's worth of hit points left.
    (void)foe->set_hp(std::max(1.0, std::nearbyint(0.01 * foe->max_hp())), false);
    mira()->dir = south;

    const double faintest = faintest_until_gone(foe->id(), [&](const std::function<void()>& watch) {
        scene().push_handover({.skill = info::skillinf_lookup(knockback), .key = 0});
        for (int frame = 0; frame < 600 && !turn_ready(); ++frame) {
            game->frames();
            watch();
        }
    });
    EXPECT_FALSE(scene().units().contains(foe->id())) << "the rat fell to the crash\n" << log_text();
    EXPECT_TRUE(npc->ai->shown) << "its fall took it out of sight";
    EXPECT_TRUE(gone_) << "its actor left the stage";
    EXPECT_EQ(faintest, 0.0) << "its body faded to nothing first";
}

} // namespace
} // namespace test
