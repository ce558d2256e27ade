// A support whose chance grows in a crowd: the proving ground's crowd charm catches Mira's Second Wind, as a step
// brings a foe within her reach, at a chance so small that it all but never does, unless three foes stand within three
// cells of her, where the charm's crowd share makes it certain. Out of a pinch and on a floor of the plain kind, only
// the foes around her make the crowd.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace test {
namespace {

using namespace velmora;

/// A floor of one plain room.
constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t crowd_charm = 0x05000F80;
/// Hit points that Mira lacks, more than the Second Wind gives back, so that its line tells how much it gave.
constexpr double wound = 12;

class ProvingSupportCrowd : public cellars_fixture_t {
protected:
    ProvingSupportCrowd() : cellars_fixture_t("support_crowd", ground_t::proving) {}

    /// How often the log says that Mira got 10 hit points back.
    [[nodiscard]] static std::size_t second_winds() {
        const std::string log = log_text();
        std::size_t count = 0;
        for (std::size_t at = log.find("recovers 10 HP"); at != std::string::npos;
             at = log.find("recovers 10 HP", at + 1)) {
            ++count;
        }
        return count;
    }

    /// The floor's foes gone, a rat three cells below Mira and `bystanders` more two or three cells to her sides: the
    /// Second Winds that her step up to the first rat catches.
    std::size_t step_up_to_a_rat(std::size_t bystanders) {
        if (!stand_above_open_column(4)) {
            ADD_FAILURE() << "no open column on the floor";
            return 0;
        }
        const math::point_t start = mira()->position();
        if (!add_unit_at(rat, {start.x, start.y + 2})) {
            ADD_FAILURE() << "no rat";
            return 0;
        }
        // Beside her way, never beside the cell she steps onto: they stand near, and none of them comes within reach.
        constexpr std::array<std::pair<std::int32_t, std::int32_t>, 8> sides{
            {{2, 0}, {-2, 0}, {3, 0}, {-3, 0}, {3, 1}, {-3, 1}, {2, -1}, {-2, -1}}};
        std::size_t placed = 0;
        for (const auto& [dx, dy] : sides) {
            const math::point_t cell{start.x + dx, start.y + dy};
            if (placed < bystanders && bare_cell(cell) && add_unit_at(rat, cell)) {
                ++placed;
            }
        }
        if (placed != bystanders) {
            ADD_FAILURE() << "room for " << placed << " of " << bystanders << " rats beside Mira";
            return 0;
        }
        mira()->set_hp(mira()->max_hp() - wound, true);
        if (mira()->in_pinch()) {
            ADD_FAILURE() << "Mira is in a pinch";
        }
        const std::size_t before = second_winds();
        step_south();
        wait_for_turn();
        return second_winds() - before;
    }
};

TEST_F(ProvingSupportCrowd, ACharmThatCountsOnACrowdCatchesTheSecondWindOnlyAmongThreeFoes) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(crowd_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(152));
    ASSERT_EQ(scene().floor_context.kind(), 0) << "a floor of the plain kind crowds no roll by itself";
    EXPECT_EQ(step_up_to_a_rat(0), 0u) << log_text();
    EXPECT_EQ(step_up_to_a_rat(1), 0u) << "two foes are no crowd\n" << log_text();
    // Each foe that comes within her reach in the crowd may catch it again.
    EXPECT_GE(step_up_to_a_rat(2), 1u) << log_text();
    shot("second_wind_in_a_crowd");
}

} // namespace
} // namespace test
