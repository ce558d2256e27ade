// The sample's deviltry on the cellars' first floor: the DP panel that the wisp brings stands empty at the start,
// every rat that Mira fells fills a fifth of its first bar and every turn that starts after it a hundredth, the fifth
// fall makes the lantern's blaze callable, and Mira calls on it from the floor's menu, which takes its DP.
// FOLGRIN_SHOTS keeps the panel at 0, 21, 63 and 100 %, as falls and turns fill it. Past 100 % the panel fans its
// full bars out behind the top one, all inside its frame.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "camp/scene/system.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"
#include "ui/widget/image_box.h"
#include "ui/widget/image_text.h"
#include "ui/widget/menu/menu.h"
#include "ui/widget/primitive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr gameid::SKILL_ID lantern_blaze = 0x100004C0;

class CellarDeviltry : public cellars_fixture_t {
protected:
    CellarDeviltry() : cellars_fixture_t("cellar_deviltry") {}

    [[nodiscard]] static std::int32_t dp() {
        return static_cast<std::int32_t>(std::trunc(battle::unit::player_deviltry()));
    }

    /// The share of the DP panel's first bar that its three gauges fill.
    [[nodiscard]] static double first_bar_fill() {
        const auto panel = stage().cockpit().dp_drawer();
        if (!panel) {
            return 0;
        }
        double filled = 0;
        for (std::int32_t third = 0; third < 3; ++third) {
            const auto& gauge = panel->gauge(0, third);
            filled += std::clamp(widget::gauge_fraction(gauge.value(), gauge.minimum(), gauge.maximum()), 0.0, 1.0);
        }
        return filled / 3;
    }

    [[nodiscard]] static std::shared_ptr<camp::itemlike_menu_t> list() {
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    }
};

TEST_F(CellarDeviltry, FallsFillTheDpBarAndTheBlazeTheyReachIsCalledFromTheFloorsMenu) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    EXPECT_FLOAT_EQ(battle::unit::player_max_deviltry(), 300.0f) << "the beacon's 300 DP";
    const auto panel = stage().cockpit().dp_drawer();
    ASSERT_TRUE(panel) << "the wisp brings the DP panel";
    EXPECT_EQ(panel->bar_capacity(), 100) << "a bar is 100 %";
    EXPECT_EQ(dp(), 0);
    EXPECT_EQ(first_bar_fill(), 0);
    EXPECT_EQ(panel->percentage().number(), 0u);
    shot("0_percent");

    // A fall is worth 20 DP, and each turn that starts while the wisp follows 1: 21 a blow. The fifth fall, at 104,
    // reaches the blaze's 100.
    constexpr std::int32_t blows = 5;
    constexpr std::int32_t per_blow = 21;
    for (std::int32_t fall = 1; fall <= blows; ++fall) {
        SCOPED_TRACE(fall);
        ASSERT_TRUE(loaded_rat_below());
        if (fall == blows) {
            EXPECT_THAT(log_text(), testing::Not(HasSubstr("Lantern Blaze")));
        }
        game->key("Return");
        if (fall == blows) {
            // The flash of every unit comes with the blow's contact.
            game->frames(36);
            shot("unlock_flash");
            game->frames(114);
        } else {
            game->frames(150);
        }
        EXPECT_EQ(dp(), per_blow * fall);
        EXPECT_DOUBLE_EQ(first_bar_fill(), std::min(per_blow * fall, 100) / 100.0);
        if (fall == 1 || fall == 3) {
            EXPECT_EQ(panel->percentage().number(), static_cast<std::uint32_t>(per_blow * fall));
            shot(std::to_string(per_blow * fall) + "_percent");
        }
    }
    EXPECT_THAT(log_text(), HasSubstr("The flame answers: [ff80ff]Lantern Blaze[] can be called on now."));
    EXPECT_THAT(log_text(), testing::Not(HasSubstr("Beacon Sweep"))) << "it needs 300 DP";
    shot("100_percent");

    press("Escape", 40);
    // Belongings, underfoot, skills, switch, then the deviltry.
    for (int row = 0; row < 4; ++row) {
        press("Down", 5);
    }
    press("Return", 30);
    {
        // Held only here: a menu that the test keeps would keep the screen up.
        const auto devil = list();
        ASSERT_TRUE(devil && dynamic_cast<camp::devil_menu_t::plugin_t*>(&devil->plugin())) << log.take();
        bool pointed = false;
        for (std::int32_t line = 0; line < devil->widget()->line_count() && !pointed; ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(devil->widget()->entry_at(line));
            const auto* row = payload ? dynamic_cast<const camp::devil_menu_t::data_t*>(payload->first.get()) : nullptr;
            if (row && row->skill() && row->skill()->id == lantern_blaze) {
                EXPECT_TRUE(row->enabled()) << "100 DP pay for it";
                devil->widget()->set_pending_line(line);
                pointed = true;
            }
        }
        ASSERT_TRUE(pointed) << "the blaze is in the deviltry list";
    }
    game->frames(5);
    shot("deviltry_list");
    press("Return", 60);
    wait_for_turn();
    shot("blazed");
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] uses [ff80ff]Lantern Blaze[]."));
    EXPECT_EQ(dp(), 6) << "the blaze takes its 100 DP of 105, and the turn after it gives 1";
    // The bar fills toward the turn's DP.
    game->frames(60);
    EXPECT_DOUBLE_EQ(first_bar_fill(), 0.06);
}

/// Whether the point lies within the inner edge of the DP panel's frame, a rounded outline of the sample's HUD picture
/// drawn 1.5 pixels wide, 1 pixel inside the frame's picture, round its corners with a radius of 7.
bool inside_frame_outline(const math::rectf_t& frame, math::vec2_t point) {
    constexpr float inset = 1.75f;
    constexpr float corner_centre = 8;
    constexpr float corner_radius = 6.25f;
    const float x = point.x - frame.left;
    const float y = point.y - frame.top;
    const float width = frame.right - frame.left;
    const float height = frame.bottom - frame.top;
    if (x < inset || y < inset || x > width - inset || y > height - inset) {
        return false;
    }
    const float cx = std::clamp(x, corner_centre, width - corner_centre);
    const float cy = std::clamp(y, corner_centre, height - corner_centre);
    return std::hypot(x - cx, y - cy) <= corner_radius;
}

// At 151 % two bars stand fanned out, and at the beacon's 300 DP three; each bar and each of its gauges stays inside
// the frame's outline.
TEST_F(CellarDeviltry, BarsFannedOutPastAHundredPercentStayInsideTheFrame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_cell(south_of_mira());
    for (const auto& [dp, top_bar] : {std::pair{150.0f, 1}, std::pair{299.0f, 2}}) {
        battle::unit::player_set_deviltry(dp);
        mira()->set_hp(mira()->max_hp(), true);
        command("Return");
        game->frames(90);
        const auto panel = stage().cockpit().dp_drawer();
        ASSERT_TRUE(panel);
        ASSERT_EQ(Interface::dp_drawer_t::top_bar(panel->dp().shown(), panel->bar_capacity()), top_bar);
        const math::rectf_t frame = panel->frame().rect();
        for (std::int32_t bar = 0; bar <= top_bar; ++bar) {
            std::vector<math::rectf_t> drawn{panel->bar_image(bar).rect()};
            for (std::int32_t third = 0; third < 3; ++third) {
                drawn.push_back(panel->gauge(bar, third).rect());
            }
            for (const math::rectf_t& area : drawn) {
                for (const math::vec2_t corner :
                     {math::vec2_t{area.left, area.top}, math::vec2_t{area.right, area.top},
                      math::vec2_t{area.left, area.bottom}, math::vec2_t{area.right, area.bottom}}) {
                    EXPECT_TRUE(inside_frame_outline(frame, corner))
                        << "bar " << bar << " of " << top_bar + 1 << " reaches (" << corner.x << ", " << corner.y
                        << "), the frame being (" << frame.left << ", " << frame.top << ") to (" << frame.right << ", "
                        << frame.bottom << ")";
                }
            }
        }
        shot("fanned_out_" + std::to_string(top_bar + 1));
    }
}

} // namespace
} // namespace test
