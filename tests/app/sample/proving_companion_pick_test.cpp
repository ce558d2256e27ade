// Which foe a companion strikes of two that are equally near: the proving ground's facing wisp has one skill, a spark
// at one foe of those round it, and of two rats beside it the spark goes to the one that the wisp faces.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t facing_wisp = 721;
constexpr std::int32_t first_floor = 1001;

class ProvingCompanionPick : public cellars_fixture_t {
protected:
    ProvingCompanionPick() : cellars_fixture_t("companion_pick", ground_t::proving) {}
};

TEST_F(ProvingCompanionPick, OfTwoFoesEquallyNearACompanionStrikesTheOneItFaces) {
    const std::string id = std::to_string(facing_wisp);
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(first_floor, "    BTL_AddValet(" + id + ")\n    BTL_SetValetActive(" + id + ", true)\n"));
    const auto companion = find_race(facing_wisp);
    ASSERT_TRUE(companion) << "the wisp follows Mira\n" << log_text();
    // Two straight ways from the wisp, a right angle apart, that lead to ground and not to Mira.
    const auto beside = [&](std::int32_t dir) { return companion->position() + battle::unit::direction_offset(dir); };
    std::int32_t first = -1;
    for (std::int32_t dir = 0; dir < 8 && first < 0; dir += 2) {
        const std::int32_t second = (dir + 2) % 8;
        const bool open = beside(dir) != mira()->position() && beside(second) != mira()->position() &&
                          scene().floor()->cell(beside(dir)).ground && scene().floor()->cell(beside(second)).ground;
        first = open ? dir : -1;
    }
    ASSERT_GE(first, 0) << "no room round the wisp";
    for (const std::int32_t facing : {first, (first + 2) % 8}) {
        SCOPED_TRACE(facing);
        clear_enemies();
        std::vector<std::shared_ptr<battle::unit::unit_t>> foes;
        for (const std::int32_t dir : {first, (first + 2) % 8}) {
            clear_cell(beside(dir));
            foes.push_back(add_unit_at(rat, beside(dir)));
            ASSERT_TRUE(foes.back() && foes.back()->position() == beside(dir));
        }
        const auto hurt = [](const std::shared_ptr<battle::unit::unit_t>& foe) { return foe->hp() < foe->max_hp(); };
        bool struck = false;
        for (int turn = 0; turn < 3 && !struck; ++turn) {
            for (const auto& foe : foes) {
                foe->set_hp(foe->max_hp(), false);
            }
            mira()->set_hp(mira()->max_hp(), true);
            companion->dir = facing;
            // Mira swings at the air, away from the wisp and both rats.
            mira()->dir = (facing_toward(companion->position()) + 4) % 8;
            command("Return");
            struck = hurt(foes[0]) || hurt(foes[1]);
        }
        ASSERT_TRUE(struck) << "the wisp never struck\n" << log_text();
        shot(facing == first ? "facing_first" : "facing_second");
        EXPECT_EQ(hurt(foes[0]), facing == first) << log_text();
        EXPECT_EQ(hurt(foes[1]), facing != first) << log_text();
    }
}

} // namespace
} // namespace test
