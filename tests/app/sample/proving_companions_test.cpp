// Companions on the floor, as the script functions bring them: the wisp follows Mira into the first cellar floor.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;

class CompanionsOn : public cellars_fixture_t {
protected:
    explicit CompanionsOn(ground_t ground) : cellars_fixture_t("companions", ground) {}

    [[nodiscard]] static std::int32_t hunger() { return battle::scene_views(scene()).tp_counter; }

    /// Mira swings at the air twice: the second turn start is the first that ticks the counter with TP that did not
    /// rise. Answers the counter's gain over the third.
    std::int32_t gain_of_a_turn() {
        battle::unit::player_set_tp(battle::unit::player_tp_cap());
        command("Return");
        command("Return");
        const std::int32_t before = hunger();
        command("Return");
        return hunger() - before;
    }

    /// The companions that the registry's walks meet.
    [[nodiscard]] static std::vector<gameid::UNIT_ID> registered() {
        std::vector<gameid::UNIT_ID> ids;
        scene().registry.for_each_unit([&ids](battle::unit::unit_t& unit) { ids.push_back(unit.id()); });
        return ids;
    }
};

class CompanionsOnProvingGround : public CompanionsOn {
protected:
    CompanionsOnProvingGround() : CompanionsOn(ground_t::proving) {}
};

class CompanionsOnSample : public CompanionsOn {
protected:
    CompanionsOnSample() : CompanionsOn(ground_t::sample) {}
};

// The wisp is in the registry, and Mira alone is not: the counter gains the base 20 and the company's 10, the
// defaults of the cells that the proving ground leaves out.
TEST_F(CompanionsOnProvingGround, AFollowingCompanionMakesHungerGrowByThirtyATurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_NE(companion, nullptr);
    EXPECT_THAT(registered(), testing::ElementsAre(companion->id()));
    EXPECT_EQ(gain_of_a_turn(), 30);
}

// The sample's own cells give the same: 20 a turn, and 10 more with company.
TEST_F(CompanionsOnSample, AFollowingCompanionMakesHungerGrowByThirtyATurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_NE(companion, nullptr);
    EXPECT_THAT(registered(), testing::ElementsAre(companion->id()));
    EXPECT_EQ(gain_of_a_turn(), 30);
}

} // namespace
} // namespace test
