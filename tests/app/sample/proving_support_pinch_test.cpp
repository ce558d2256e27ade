// A support whose chance grows in a pinch: the proving ground's pinch charm catches Mira's Second Wind, as a step
// brings a foe within her reach, at a chance so small that it all but never does, unless she is in a pinch, where the
// charm's pinch share makes it certain.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/logs.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A floor of one plain room.
constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t pinch_charm = 0x05000D60;

class ProvingSupportPinch : public cellars_fixture_t {
protected:
    ProvingSupportPinch() : cellars_fixture_t("support_pinch", ground_t::proving) {}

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

    /// The floor's foes gone, a rat three cells below Mira and her hit points at `hp`: the Second Winds that her step
    /// up to the rat catches.
    std::size_t step_up_to_a_rat(double hp) {
        if (!stand_above_open_column(4)) {
            ADD_FAILURE() << "no open column on the floor";
            return 0;
        }
        const math::point_t start = mira()->position();
        const auto foe = add_unit_at(rat, {start.x, start.y + 2});
        if (!foe) {
            ADD_FAILURE() << "no rat";
            return 0;
        }
        mira()->set_hp(hp, true);
        const std::size_t before = second_winds();
        step_south();
        wait_for_turn();
        return second_winds() - before;
    }
};

TEST_F(ProvingSupportPinch, ACharmThatCountsOnAPinchCatchesTheSecondWindOnlyInOne) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(pinch_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(152));
    ASSERT_FALSE(mira()->in_pinch());
    EXPECT_EQ(step_up_to_a_rat(mira()->max_hp()), 0u) << log_text();
    const double pinch_hp = 5.0;
    ASSERT_LE(pinch_hp, mira()->max_hp() * 0.2);
    EXPECT_EQ(step_up_to_a_rat(pinch_hp), 1u) << log_text();
    // The heal's line stands in the strip among the rat's, and no line of the strip is empty: the space above it is
    // left by the older lines drifting away while the newer ones are held.
    const auto strip = stage().cockpit().dynamic_log();
    ASSERT_TRUE(strip);
    std::vector<std::string> shown;
    for (const Interface::dynamic_log_t::line_t& line : strip->lines()) {
        shown.push_back(os::to_utf8(line.text->text().view()));
    }
    EXPECT_THAT(shown, testing::Contains(testing::HasSubstr("recovers 10 HP"))) << testing::PrintToString(shown);
    EXPECT_THAT(shown, testing::Each(testing::Not(testing::IsEmpty()))) << testing::PrintToString(shown);
    shot("second_wind_in_a_pinch");
    game->frames(150);
    shot("second_wind_read");
}

} // namespace
} // namespace test
