// The bodies that a floor's foes will wear are made on the stage, out of sight, as soon as the floor is entered, and
// again when a floor is taken up from its save: the first foe of a race to come up finds its body ready. A script
// asks for one more with BTL_PreLoad.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_setup.h"
#include "battle/system/race_distributer.h"
#include "battle/system/system.h"
#include "data/tables/unit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A race of the proving ground that its first floor does not draw: the gem beetle.
constexpr std::int32_t beetle = 40;

class ProvingStagePreloads : public cellars_fixture_t {
protected:
    ProvingStagePreloads() : cellars_fixture_t("stage_preloads", ground_t::proving) {}

    /// The body records of the races that the floor draws its foes from.
    [[nodiscard]] static std::set<std::int32_t> floor_race_bodies() {
        std::set<std::int32_t> bodies;
        for (const auto& entry : scene().race_distributer().entries) {
            if (const info::unitinf_t* record = info::find_unitinf(entry.value); entry.weight > 0 && record) {
                bodies.insert(battle::actor_record_of(*record));
            }
        }
        return bodies;
    }

    [[nodiscard]] static bool ready(std::int32_t body) { return stage().stage().preloaded(body) != nullptr; }
};

TEST_F(ProvingStagePreloads, TheFloorsRacesHaveTheirBodiesMadeOnEntryAndOnTakingUpASave) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::set<std::int32_t> bodies = floor_race_bodies();
    ASSERT_FALSE(bodies.empty()) << "the first floor draws its foes from its races";
    for (const std::int32_t body : bodies) {
        EXPECT_TRUE(ready(body)) << "the body " << body << " waits on the stage";
    }

    const info::unitinf_t* record = info::find_unitinf(beetle);
    ASSERT_TRUE(record);
    const std::int32_t beetle_body = battle::actor_record_of(*record);
    ASSERT_FALSE(bodies.contains(beetle_body));
    EXPECT_FALSE(ready(beetle_body)) << "no beetle is drawn on this floor";
    game->lua("BTL_PreLoad(" + std::to_string(beetle) + ")");
    game->frames(2);
    EXPECT_TRUE(ready(beetle_body)) << "the script asked for the beetle's body";

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_EQ(floor_race_bodies(), bodies) << "the same floor is taken up again";
    for (const std::int32_t body : bodies) {
        EXPECT_TRUE(ready(body)) << "the body " << body << " waits on the stage of the floor taken up again";
    }
}

} // namespace
} // namespace test
