// How a foe acts again in its turn when its passive fits the player's use of that turn: the hound rat, whose
// passive-127 row names a use that lays a condition on a unit of the other side from the rat's, bites twice then.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t hound_rat = 303;
/// Mira's lantern twinkle lays its condition on her alone.
constexpr gameid::SKILL_ID lantern_twinkle = 0x10000881;
constexpr std::int32_t south = 4;

class ProvingNpcSecondBite : public cellars_fixture_t {
protected:
    ProvingNpcSecondBite() : cellars_fixture_t("npc_second_bite", ground_t::proving) {}

    /// How many times the log names the foe attacking, in all.
    [[nodiscard]] static int attacks(const std::string& name) {
        const std::string log = log_text();
        int count = 0;
        for (std::size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1)) {
            ++count;
        }
        return count;
    }
};

// A swing of Mira's at the empty cell below her touches nobody, and the hound rat above her bites once. Her lantern
// twinkle lays its condition on Mira herself, a unit of the other side from the rat's, and in that turn the rat bites
// twice; a cellar rat bites once whatever Mira's use touched.
TEST_F(ProvingNpcSecondBite, AFoeBitesTwiceInATurnWhoseUseLaidAConditionOnTheOtherSide) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell({mira()->rect.left, mira()->rect.top + 1});
    for (const auto& [race, name, after_swing, after_twinkle] :
         {std::tuple{hound_rat, "[ff8000]Hound Rat[] attacks.", 1, 2},
          std::tuple{rat, "[ff8000]Cellar Rat[] attacks.", 1, 1}}) {
        SCOPED_TRACE(race);
        clear_cell(cell);
        const auto foe = add_unit_at(race, cell);
        ASSERT_TRUE(foe);
        (void)mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = south;
        int before = attacks(name);
        command("Return");
        EXPECT_EQ(attacks(name) - before, after_swing) << log_text();

        (void)mira()->set_hp(mira()->max_hp(), true);
        before = attacks(name);
        ASSERT_NO_FATAL_FAILURE(hand_over_use(lantern_twinkle));
        EXPECT_EQ(attacks(name) - before, after_twinkle) << log_text();
        if (race == hound_rat) {
            shot("hound_rat_bites");
        }
        scene().remove_unit(foe->id());
    }
}

} // namespace
} // namespace test
