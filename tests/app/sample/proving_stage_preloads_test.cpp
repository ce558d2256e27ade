// The bodies that a floor's foes will wear are made on the stage, out of sight, as soon as the floor is entered, and
// again when a floor is taken up from its save: the first foe of a race to come up finds its body ready. So are the
// bodies of the player characters when more than one may lead. A script asks for one more with BTL_PreLoad.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_setup.h"
#include "battle/system/race_distributer.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A race of the proving ground that its first floor does not draw: the gem beetle.
constexpr std::int32_t beetle = 40;
/// The races of the two who may lead the party.
constexpr std::int32_t mira_race = 10, pip_race = 20;
/// A floor of one row of rooms whose record spreads nothing over its cells.
constexpr std::int32_t plain_floor = 9030;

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

// With Pip able to lead as well as Mira from the battle's start, both their bodies wait on the stage.
TEST_F(ProvingStagePreloads, ThePlayersBodiesAreMadeWhenTwoMayLead) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, {}, "BTL_EnterPlayer(" + std::to_string(pip_race) + ")"));
    ASSERT_GT(data::exist_table().size(), 1u) << "Pip may lead the party too";
    for (const std::int32_t race : {mira_race, pip_race}) {
        const info::unitinf_t* player = info::find_unitinf(race);
        ASSERT_TRUE(player);
        EXPECT_TRUE(ready(battle::actor_record_of(*player))) << "the body of player race " << race;
    }
}

// A foe that may turn into another race at low health, or split into others, comes onto the floor with the bodies of
// those races already made on the stage.
TEST_F(ProvingStagePreloads, AFoesFormsHaveTheirBodiesMadeAsItComes) {
    constexpr std::int32_t changing_foe = 530, its_low_health_form = 531, one_it_splits_into = 532;
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, {}, ""));
    std::vector<std::int32_t> forms;
    for (const std::int32_t race : {its_low_health_form, one_it_splits_into}) {
        const info::unitinf_t* record = info::find_unitinf(race);
        ASSERT_TRUE(record);
        forms.push_back(battle::actor_record_of(*record));
        ASSERT_FALSE(ready(forms.back())) << "nothing on this floor wears the body of race " << race;
    }

    const auto player = scene().player();
    ASSERT_TRUE(player);
    const std::optional<math::point_t> beside = free_cell_beside(player->position());
    ASSERT_TRUE(beside);
    ASSERT_TRUE(add_unit_at(changing_foe, *beside));
    for (const std::int32_t body : forms) {
        EXPECT_TRUE(ready(body)) << "the body " << body << " waits on the stage for the foe's change";
    }
}

} // namespace
} // namespace test
