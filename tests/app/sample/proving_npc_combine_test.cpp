// The npcs' choice of a combine on the proving ground: the herald moth hums its drone to its side once it has waited
// long enough, and never again after that.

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
constexpr std::int32_t south = 4;

class ProvingNpcCombine : public cellars_fixture_t {
protected:
    ProvingNpcCombine() : cellars_fixture_t("npc_combine", ground_t::proving) {}

    /// One turn of Mira's, who swings at the empty cell below her at full health; gives the skills that the foe used
    /// in the npc phase after it.
    std::set<std::int32_t> turn(battle::unit::unit_t& foe) {
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = south;
        command("Return");
        std::set<std::int32_t> used;
        used.swap(battle::logic::ai_of(foe).ids);
        return used;
    }
};

// The herald stands beside Mira and the drone further off. On the herald's first turn its wait counts 1, where the
// chance line gives -1: the hum is no use, and the herald bites. On the second the count is 2 and the chance 1: it
// hums, and the drone comes to its side. The hum spends the wait for good: the herald never hums again.
TEST_F(ProvingNpcCombine, AFoeGathersItsPartnerOnlyOnceItsWaitHasMadeItsChance) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    clear_cell({mira()->rect.left, mira()->rect.top + 1});
    const auto herald = add_unit_at(herald_moth, cell);
    ASSERT_TRUE(herald);
    battle::logic::ai_of(*herald).ids_enabled = true;
    std::shared_ptr<battle::unit::unit_t> drone;
    // The drone somewhere three or four cells off, out of the line of Mira's swing.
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
    ASSERT_TRUE(drone) << "no room for the drone";

    EXPECT_THAT(turn(*herald), Not(Contains(rallying_hum))) << log_text();
    EXPECT_EQ(battle::logic::ai_of(*herald).kind_value, 1);
    const auto apart = [&] {
        return std::max(std::abs(drone->position().x - herald->position().x),
                        std::abs(drone->position().y - herald->position().y));
    };
    EXPECT_THAT(turn(*herald), Contains(rallying_hum)) << log_text();
    shot("drone_gathered");
    EXPECT_THAT(log_text(), testing::HasSubstr("They close ranks."));
    EXPECT_LE(apart(), 3) << "the drone landed by the herald";
    EXPECT_EQ(battle::logic::ai_of(*herald).kind_value, -1);
    for (int n = 0; n < 2; ++n) {
        EXPECT_THAT(turn(*herald), Not(Contains(rallying_hum))) << "turn " << n << "\n" << log_text();
    }
}

} // namespace
} // namespace test
