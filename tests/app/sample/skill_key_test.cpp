// Mira's first skill key in the lighthouse cellars: Insert casts her Lantern Flare at a rat in the line ahead, which
// costs her MP and starts the flare's effect, with a charge of sparks round her lantern that goes with her as she
// lunges. FOLGRIN_SHOTS keeps a picture of it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "effect/classes/aria.h"
#include "effect/effect.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace test {
namespace {

using namespace velmora;

class SkillKey : public cellars_fixture_t {
protected:
    SkillKey() : cellars_fixture_t("skill_key") {}

    /// The charge that gathers round Mira's lantern, while it plays.
    static const efEffect::CAria* charge() {
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            if (const auto* aria = dynamic_cast<const efEffect::CAria*>(CEffect::TableEntry(slot))) {
                return aria;
            }
        }
        return nullptr;
    }
};

float ground_distance(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(SkillKey, FirstSkillKeyCastsMirasFlareOnTheRatAhead) {
    go_down();
    EXPECT_EQ(mira()->dir, 4);
    const auto target = rat_ahead(2);
    ASSERT_TRUE(target);
    const double hp = target->hp();
    const std::int32_t mp = battle::unit::player_mp_capped();
    ASSERT_GE(mp, 1) << "Mira can pay for the flare";
    const std::size_t before = live_effects();

    const std::size_t most = most_effects_after("Insert", "flare");
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1) << "of " << battle::unit::player_max_mp();
    EXPECT_GT(most, before) << "the flare's effect played";
    EXPECT_LT(target->hp(), hp) << "the flare reaches two cells down the line";
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found")));
}

// The charge starts at Mira's body and rides on it while she lunges out with the flare and steps back: it keeps its
// place against her body all the way, as that leans into the cast.
TEST_F(SkillKey, TheFlaresChargeGoesWithMiraAsSheLunges) {
    go_down();
    ASSERT_TRUE(rat_ahead(2));
    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(mira()->id());
    ASSERT_TRUE(actor);
    const std::shared_ptr<const puppet::locater_t> body = actor->body_implementation().make_locater(0);
    ASSERT_TRUE(body);
    const math::vec3_t standing = *actor->draw_position();

    game->key("Insert");
    // The first frame of the charge may come before its first ride; from the next, it keeps its distance.
    std::optional<math::vec3_t> offset;
    int frames_seen = 0;
    float farthest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        game->frames();
        const efEffect::CAria* aria = charge();
        if (!aria) {
            continue;
        }
        if (++frames_seen == 2) {
            offset = aria->Position() - body->position();
        } else if (offset) {
            const math::vec3_t now = aria->Position() - body->position();
            EXPECT_NEAR(math::length(now - *offset), 0, 0.01f) << "frame " << frame;
            farthest = std::max(farthest, ground_distance(*actor->draw_position(), standing));
            if (farthest > 1 && frames_seen == 20) {
                shot("charge_rides");
            }
        }
    }
    EXPECT_GT(frames_seen, 2) << "the charge played";
    EXPECT_GT(farthest, 1) << "Mira lunged a good part of a cell while it played";
    EXPECT_LT(ground_distance(*actor->draw_position(), standing), 0.01f) << "and stepped back";
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found")));
}

} // namespace
} // namespace test
