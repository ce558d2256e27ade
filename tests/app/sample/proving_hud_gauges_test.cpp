// The HUD's gauges on the proving ground's first floor, as plays move them: Mira's hit-point panel goes down to its low
// yellow under a rat's bite before her Second Wind lifts it again, and the DP panel fans its bars out as falls raise
// the party's DP, and a fog over the party's numbers fades every panel's figures out until it lifts. FOLGRIN_SHOTS
// keeps a picture of each.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/overlays.h"
#include "interface/hud/status_drawers.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "ui/widget/image_box.h"
#include "ui/widget/image_text.h"
#include "ui/widget/primitive.h"
#include "ui/widget/solid_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr gfx::color_t green = 0xff36c100, yellow = 0xfff2be17;
/// btConfig 26: the share of the maximum below which a gauge is low, and at or below which a unit is in its pinch.
constexpr float low_share = 0.2f;

class ProvingHudGauges : public cellars_fixture_t {
protected:
    ProvingHudGauges() : cellars_fixture_t("hud_gauges", ground_t::proving) {}

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(go_straight_down()); }

    [[nodiscard]] static std::int32_t dp() {
        return static_cast<std::int32_t>(std::trunc(battle::unit::player_deviltry()));
    }

    /// The opacity of the figures of every panel that the loss dims: Mira's HP, MP, TP, the DP and the wisp's HP.
    [[nodiscard]] static std::vector<double> figure_opacities() {
        const Interface::cockpit_t& cockpit = stage().cockpit();
        std::vector<double> opacities{cockpit.pc_drawer()->current_text().alpha(), cockpit.pc_drawer()->bar().alpha(),
                                      cockpit.mp_drawer()->number().alpha(), cockpit.tp_drawer()->number().alpha()};
        if (const auto panel = cockpit.dp_drawer()) {
            opacities.push_back(panel->percentage().alpha());
        }
        if (const auto wisp = find_race(40)) {
            if (const auto* panel = cockpit.find_valet_by_unit(wisp->id())) {
                opacities.push_back(panel->current_text()->alpha());
            }
        }
        return opacities;
    }
};

/// The fog over the party's numbers: a floor-wide loss of three turns.
constexpr gameid::SKILL_ID fog = 0x10000311;
/// Mira's plain blow.
constexpr gameid::SKILL_ID plain_attack = 0x10000001;

// Mira strikes a rat that bites back, from a little above her pinch. The bite that takes her into it is answered with
// her Second Wind; the panel first rolls down to what the bite left her, in the low yellow, and only the heal's own
// update brings it up and green again. Frame by frame the number and the bar follow what the panel shows.
TEST_F(ProvingHudGauges, MirasPanelShowsTheLowGaugeOfTheBiteBeforeHerSecondWindLiftsIt) {
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    const auto player = mira();
    const double most = player->max_hp();
    const double pinch = low_share * most;
    player->set_hp(std::floor(pinch) + 3.5, false);
    const Interface::pc_drawer_t& panel = *stage().cockpit().pc_drawer();

    bool healed = false;
    bool low_before_heal = false;
    bool low_after_heal = false;
    int mismatches = 0;
    for (int turn = 0; turn < 6 && !healed; ++turn) {
        SCOPED_TRACE(turn);
        rat->set_hp(40, false);
        game->key("Return");
        for (int frame = 0; frame < 600 && (frame < 10 || !turn_ready()); ++frame) {
            game->frames();
            const std::int32_t shown = panel.hp().shown();
            const bool low = static_cast<float>(shown) / static_cast<float>(panel.max_hp()) < low_share;
            healed = healed || log_text().find("answers at once!") != std::string::npos;
            // The heal's update raises the panel's target above the pinch.
            const bool heal_shown = panel.hp().target() > pinch;
            if (low && !heal_shown && !low_before_heal) {
                low_before_heal = true;
                shot("low_before_second_wind");
            }
            low_after_heal = low_after_heal || (low && healed && heal_shown && !panel.hp().moving());
            mismatches += panel.current_text().number() == static_cast<std::uint32_t>(shown) &&
                                  panel.bar().value() == shown && panel.bar().color() == (low ? yellow : green)
                              ? 0
                              : 1;
        }
        ASSERT_GT(player->hp(), 0) << log_text();
    }
    ASSERT_TRUE(healed) << log_text();
    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.. takes [0-9]+ damage.*Mira.. answers at once!.*Mira.. "
                                                   "recovers 10 HP"));
    EXPECT_TRUE(low_before_heal) << "the bite's own update shows her in the low yellow";
    EXPECT_FALSE(low_after_heal);
    EXPECT_EQ(mismatches, 0);
    game->frames(120);
    const auto left = static_cast<std::int32_t>(player->hp());
    EXPECT_GT(left, pinch);
    EXPECT_EQ(panel.hp().shown(), left);
    EXPECT_EQ(panel.bar().color(), green);
    shot("after_second_wind");
}

// On the proving ground a bar holds one DP (the table's top of 4 over three bars) and each fall gives one. One DP is
// the first bar alone, where it stands; a second raises the second bar and fans the first behind it, a third raises
// the third and fans both. The percentage is the DP over btConfig 42's base of 100.
TEST_F(ProvingHudGauges, FallsRaiseTheDpPanelsBarsAndFanTheLowerOnesBehind) {
    const auto panel = stage().cockpit().dp_drawer();
    ASSERT_TRUE(panel) << "the wisp brings the DP panel";
    ASSERT_EQ(panel->bar_capacity(), 1);
    ASSERT_EQ(panel->percent_base(), 100);
    struct bar_place_t {
        math::vec2_t at;
        float scale;
    };
    constexpr math::vec2_t origin{65, 16};
    const std::array<std::array<bar_place_t, 3>, 3> fanned{{
        {{{{0, 0}, 1.0f}, {{0, 0}, 1.0f}, {{0, 0}, 1.0f}}},
        {{{{13, 4}, 0.9f}, {{-1, -2}, 1.0f}, {{0, 0}, 1.0f}}},
        {{{{26, 6}, 0.8f}, {{12, 1}, 0.9f}, {{-2, -5}, 1.0f}}},
    }};
    for (std::int32_t fall = 1; fall <= 3; ++fall) {
        SCOPED_TRACE(fall);
        ASSERT_TRUE(loaded_rat_below());
        mira()->dir = 4;
        // The blows are uses with no turn between them: a turn that starts gives DP of its own.
        ASSERT_TRUE(resolve_use(*mira(), plain_attack));
        game->frames(150);
        ASSERT_EQ(dp(), fall) << log_text();
        EXPECT_EQ(panel->percentage().number(), static_cast<std::uint32_t>(fall));
        const std::int32_t top = fall - 1;
        for (std::int32_t bar = 0; bar < 3; ++bar) {
            SCOPED_TRACE(bar);
            const auto& image = panel->bar_image(bar);
            EXPECT_EQ(image.alpha(), bar <= top ? 1.0 : 0.0);
            if (bar > top) {
                continue;
            }
            const bar_place_t& place = fanned[static_cast<std::size_t>(top)][static_cast<std::size_t>(bar)];
            EXPECT_EQ(image.position().x, origin.x + place.at.x);
            EXPECT_EQ(image.position().y, origin.y + place.at.y);
            EXPECT_FLOAT_EQ(image.scale().x, place.scale);
            for (std::int32_t third = 0; third < 3; ++third) {
                EXPECT_EQ(panel->gauge(bar, third).position().x, image.position().x);
                EXPECT_EQ(panel->gauge(bar, third).value(), fall);
            }
        }
        shot(std::to_string(fall) + "_dp");
    }
}

// Mira's fog over the party's numbers: the figures of her panels and of the wisp's fade out together within half a
// second, and the gauges under Mira and the wisp go with them, while the rat's stays. When the fog lifts at a turn's
// start the figures fade back in and the loss leaves the HUD.
TEST_F(ProvingHudGauges, AFogOverThePartysNumbersFadesThePanelsFiguresUntilItLifts) {
    clear_cell(south_of_mira());
    const auto rat = add_unit_at(cellars_fixture_t::rat, south_of_mira());
    ASSERT_TRUE(rat);
    const auto footer_hidden = [](const battle::unit::unit_t& unit) {
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(unit.id());
        return actor && actor->footer() && actor->footer()->hp_hidden();
    };
    const auto wisp = find_race(40);
    ASSERT_TRUE(wisp);
    EXPECT_FALSE(footer_hidden(*mira()));
    EXPECT_FALSE(footer_hidden(*wisp));
    const std::size_t panels = figure_opacities().size();
    ASSERT_EQ(panels, 6u) << "the wisp brings the DP panel and its own";
    EXPECT_THAT(figure_opacities(), testing::Each(1.0));

    mira()->dir = 0;
    ASSERT_TRUE(resolve_use(*mira(), fog));
    game->frames(120);
    ASSERT_TRUE(scene().global_state().loss.has_value());
    ASSERT_TRUE(stage().cockpit().live_loss()) << "the loss is on the HUD";
    EXPECT_THAT(figure_opacities(), testing::Each(0.0));
    EXPECT_TRUE(footer_hidden(*mira())) << "the gauges under the party go too";
    EXPECT_TRUE(footer_hidden(*wisp));
    EXPECT_FALSE(footer_hidden(*rat)) << "a foe's numbers are not the party's";
    shot("fog_over_numbers");

    for (int turn = 0; turn < 6 && scene().global_state().loss.has_value(); ++turn) {
        (void)mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    }
    ASSERT_FALSE(scene().global_state().loss.has_value()) << log_text();
    game->frames(60);
    EXPECT_FALSE(stage().cockpit().live_loss()) << "the restored loss leaves the HUD";
    EXPECT_THAT(figure_opacities(), testing::Each(1.0));
    shot("fog_lifted");
}

} // namespace
} // namespace test
