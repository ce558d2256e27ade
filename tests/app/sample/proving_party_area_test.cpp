// A use over the party's cells on the proving ground's running floor: the party balm reaches Mira and each companion
// wherever it stands, and no foe, even one beside her.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t wisp = 40;
constexpr gameid::CONDITION_ID poison = 0x24000001;
/// A balm whose area is the cells of Mira and her companions.
constexpr gameid::SKILL_ID party_balm = 0x10001D00;

class ProvingPartyArea : public cellars_fixture_t {
protected:
    ProvingPartyArea() : cellars_fixture_t("proving_party_area", ground_t::proving) {}

    static void poison_unit(battle::unit::unit_t& unit) {
        (void)battle::unit::apply_condition_rows(unit, *info::find_conditioninf(poison), 5);
    }
};

// Mira, her wisp away from her and a rat beside her all carry poison: the party balm takes it from Mira and the wisp
// and leaves the rat poisoned.
TEST_F(ProvingPartyArea, APartyBalmReachesMiraAndHerCompanionsOnly) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)"));
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    clear_enemies();
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto beside = add_unit_at(rat, below);
    ASSERT_TRUE(beside);
    for (battle::unit::unit_t* unit :
         std::initializer_list<battle::unit::unit_t*>{mira().get(), companion.get(), beside.get()}) {
        poison_unit(*unit);
        ASSERT_TRUE(unit->has_condition(poison));
    }

    ASSERT_TRUE(resolve_use(*mira(), party_balm));
    game->frames(90);
    shot("party_balm");
    EXPECT_FALSE(mira()->has_condition(poison)) << log_text();
    EXPECT_FALSE(companion->has_condition(poison));
    EXPECT_TRUE(beside->has_condition(poison)) << "the rat beside Mira";
}

} // namespace
} // namespace test
