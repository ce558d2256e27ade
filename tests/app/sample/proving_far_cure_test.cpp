// A cure that reaches a whole side of the floor, on the proving ground's running floor: the balm is used on the cell
// ahead, and every unit of the side that it names loses the poison wherever it stands, the one ahead included or not.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t wisp = 40;
constexpr gameid::CONDITION_ID poison = 0x24000001;
/// Balms that draw the poison out of every unit of Mira's side, and of every foe.
constexpr gameid::SKILL_ID kindred_balm = 0x100010C0, foes_balm = 0x100010C1;

class ProvingFarCure : public cellars_fixture_t {
protected:
    ProvingFarCure() : cellars_fixture_t("far_cure", ground_t::proving) {}

    static void poison_unit(battle::unit::unit_t& unit) {
        (void)battle::unit::apply_condition_rows(unit, *info::find_conditioninf(poison), 5);
    }
};

// Mira, her wisp, the rat ahead of her and a rat elsewhere on the floor all carry poison; the kindred balm takes it
// from Mira and the wisp and leaves both rats poisoned, and the foe's balm takes it from both rats and leaves Mira's
// side poisoned.
TEST_F(ProvingFarCure, ABalmForASideCuresEveryUnitOfThatSideOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)"));
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    const struct {
        gameid::SKILL_ID balm;
        bool ours_cured;
        const char* what;
    } cases[] = {{kindred_balm, true, "the kindred balm"}, {foes_balm, false, "the foe's balm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        mira()->dir = 4;
        const math::point_t below = south_of_mira();
        clear_cell(below);
        const auto ahead = add_unit_at(rat, below);
        ASSERT_TRUE(ahead);
        const auto away_cell = free_cell_beside(companion->position());
        ASSERT_TRUE(away_cell);
        const auto away = add_unit_at(rat, *away_cell);
        ASSERT_TRUE(away);
        for (battle::unit::unit_t* unit :
             std::initializer_list<battle::unit::unit_t*>{mira().get(), companion.get(), ahead.get(), away.get()}) {
            poison_unit(*unit);
            ASSERT_TRUE(unit->has_condition(poison));
        }

        ASSERT_TRUE(resolve_use(*mira(), c.balm));
        game->frames(90);
        shot(std::to_string(c.balm));
        EXPECT_EQ(mira()->has_condition(poison), !c.ours_cured) << log_text();
        EXPECT_EQ(companion->has_condition(poison), !c.ours_cured);
        EXPECT_EQ(ahead->has_condition(poison), c.ours_cured) << "the rat ahead";
        EXPECT_EQ(away->has_condition(poison), c.ours_cured) << "the rat away from the balm";
        (void)battle::unit::clear_conditions(*mira());
        (void)battle::unit::clear_conditions(*companion);
    }
}

} // namespace
} // namespace test
