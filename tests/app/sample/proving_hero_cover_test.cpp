// A cover by the other hero on the proving ground: worn, the cover charm has Pip take the rat's blows aimed at Mira,
// so that none of them hurts her.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using ::testing::HasSubstr;
using ::testing::Not;

/// A floor of one plain room.
constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t cover_charm = 0x05000DC0;
/// The passive of a cover by the other hero.
constexpr std::int32_t cover = 154;

class ProvingHeroCover : public cellars_fixture_t {
protected:
    ProvingHeroCover() : cellars_fixture_t("hero_cover", ground_t::proving) {}

    /// Mira, wearing the cover charm or not, with a rat south of her, swings at the air north of her for four turns:
    /// the log of those turns.
    std::string four_turns_beside_a_rat(bool charmed) {
        enter_floor(plain_floor, charmed ? "_DAT_MakeItem(" + std::to_string(cover_charm) +
                                               ", 1, 0, 16)\n    assert(DAT_AddItem())\n    assert(DAT_Equip(10))"
                                         : "");
        EXPECT_EQ(mira()->has_passive(cover), charmed);
        if (!stand_above_open_column(2) || !add_unit_at(rat, south_of_mira())) {
            ADD_FAILURE() << "no room for the rat";
            return {};
        }
        mira()->set_hp(mira()->max_hp(), true);
        const std::size_t before = log_text().size();
        for (int turn = 0; turn < 4; ++turn) {
            // Facing away, which leaves the rat to strike at her.
            mira()->dir = 0;
            command("Return");
        }
        return log_text().substr(before);
    }
};

TEST_F(ProvingHeroCover, TheCoverCharmTakesEveryBlowOfTheRatFromMira) {
    const std::string log = four_turns_beside_a_rat(true);
    EXPECT_THAT(log, HasSubstr("Cellar Rat[] attacks.")) << log;
    EXPECT_THAT(log, Not(HasSubstr("Mira[] takes"))) << log;
    EXPECT_EQ(mira()->hp(), mira()->max_hp());
    shot("covered");
}

TEST_F(ProvingHeroCover, WithoutTheCharmTheRatsBlowsHurtHer) {
    const std::string log = four_turns_beside_a_rat(false);
    EXPECT_THAT(log, HasSubstr("Mira[] takes")) << log;
    EXPECT_LT(mira()->hp(), mira()->max_hp());
}

} // namespace
} // namespace test
