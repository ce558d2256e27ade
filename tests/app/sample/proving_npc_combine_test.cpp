// The npcs' choice of a combine on the proving ground: the herald moth hums its drone to its side once it has waited
// long enough, and never again after that; the fusing moth becomes one with its drone once the two have been struck
// often enough.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::Not;

/// The herald moth's hum gathers its partner, the drone moth. Its chance line runs from -1 at the first turn the
/// herald weighs it to 1 at the second: it never hums on the first, and always on the second.
constexpr std::int32_t herald_moth = 584, drone_moth = 585;
constexpr gameid::SKILL_ID rallying_hum = 0x10001610;
/// The fusing moth's hum merges it and the drone into a swarm moth; its chance line runs over the hits that the two
/// have taken, from -1 at one to 1 at two.
constexpr std::int32_t fusing_moth = 587, swarm_moth = 586;
constexpr gameid::SKILL_ID fusing_hum = 0x10001611;
constexpr std::int32_t north = 0;
constexpr std::int32_t south = 4;

class ProvingNpcCombine : public cellars_fixture_t {
protected:
    ProvingNpcCombine() : cellars_fixture_t("npc_combine", ground_t::proving) {}

    /// Mira alone on the first floor, with the foe of the race on the cell above her and the drone three or four cells
    /// off, out of the line of her swing. False, with a failure, when there is no room.
    bool set_up(std::int32_t race) {
        go_straight_down();
        if (HasFatalFailure()) {
            return false;
        }
        clear_enemies();
        clear_companions();
        const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
        clear_cell(cell);
        clear_cell({mira()->rect.left, mira()->rect.top + 1});
        foe = add_unit_at(race, cell);
        EXPECT_TRUE(foe);
        if (!foe) {
            return false;
        }
        battle::logic::ai_of(*foe).ids_enabled = true;
        const stratum::stratum_t& floor = *scene().floor();
        for (int dy = -4; dy <= 4 && !drone; ++dy) {
            for (int dx = -4; dx <= 4 && !drone; ++dx) {
                const math::point_t there{cell.x + dx, cell.y + dy};
                if (std::max(std::abs(dx), std::abs(dy)) >= 3 && dx != 0 && there.x >= 0 && there.y >= 0 &&
                    there.x < floor.width() && there.y < floor.height() && floor.cell(there).ground &&
                    !floor.cell(there).is_wall()) {
                    clear_cell(there);
                    drone = add_unit_at(drone_moth, there);
                }
            }
        }
        EXPECT_TRUE(drone) << "no room for the drone";
        return drone != nullptr;
    }

    /// One turn of Mira's, who swings at the empty cell below her at full health; gives the skills that the foe used
    /// in the npc phase after it.
    std::set<std::int32_t> turn(std::int32_t facing = south) {
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = facing;
        command("Return");
        std::set<std::int32_t> used;
        used.swap(battle::logic::ai_of(*foe).ids);
        return used;
    }

    std::shared_ptr<battle::unit::unit_t> foe, drone;
};

// The herald stands beside Mira and the drone further off. On the herald's first turn its wait counts 1, where the
// chance line gives -1: the hum is no use, and the herald bites. On the second the count is 2 and the chance 1: it
// hums, and the drone comes to its side. The hum spends the wait for good: the herald never hums again.
TEST_F(ProvingNpcCombine, AFoeGathersItsPartnerOnlyOnceItsWaitHasMadeItsChance) {
    ASSERT_TRUE(set_up(herald_moth));
    const auto& herald = foe;
    EXPECT_THAT(turn(), Not(Contains(rallying_hum))) << log_text();
    EXPECT_EQ(battle::logic::ai_of(*herald).kind_value, 1);
    const auto apart = [&] {
        return std::max(std::abs(drone->position().x - herald->position().x),
                        std::abs(drone->position().y - herald->position().y));
    };
    EXPECT_THAT(turn(), Contains(rallying_hum)) << log_text();
    shot("drone_gathered");
    EXPECT_THAT(log_text(), testing::HasSubstr("They close ranks."));
    EXPECT_LE(apart(), 3) << "the drone landed by the herald";
    EXPECT_EQ(battle::logic::ai_of(*herald).kind_value, -1);
    for (int n = 0; n < 2; ++n) {
        EXPECT_THAT(turn(), Not(Contains(rallying_hum))) << "turn " << n << "\n" << log_text();
    }
}

// The fusing moth stands above Mira, who strikes it. After the first blow the moth and the drone have taken one hit,
// where the chance line gives -1: the moth bites. After the second they have taken two and the chance is 1: the
// moth hums, and it and the drone leave the floor as one swarm moth on the moth's cell, with their hit points
// together.
TEST_F(ProvingNpcCombine, AFoeMergesWithItsPartnerOnceTheirHitsHaveMadeItsChance) {
    ASSERT_TRUE(set_up(fusing_moth));
    const math::point_t cell = foe->position();
    const gameid::UNIT_ID moth_id = foe->id(), drone_id = drone->id();
    EXPECT_THAT(turn(north), Not(Contains(fusing_hum))) << log_text();
    ASSERT_EQ(battle::logic::ai_of(*foe).hit_value, 1) << "Mira's blow struck the moth\n" << log_text();
    const double drone_hp = drone->hp();
    foe->set_hp(40, false);
    EXPECT_THAT(turn(north), Contains(fusing_hum)) << log_text();
    shot("moths_merged");
    EXPECT_FALSE(scene().units().contains(moth_id));
    EXPECT_FALSE(scene().units().contains(drone_id));
    const auto swarm = find_race(swarm_moth);
    ASSERT_TRUE(swarm) << log_text();
    EXPECT_EQ(swarm->position(), cell);
    EXPECT_THAT(log_text(), testing::HasSubstr("They become one: "));
    // The moth had 40 before Mira's second blow and the drone stood unhurt: the swarm has what the blow left of the
    // moth's and all of the drone's.
    EXPECT_GT(swarm->hp(), drone_hp);
    EXPECT_LT(swarm->hp(), drone_hp + 40);
}

} // namespace
} // namespace test
