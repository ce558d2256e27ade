/*
 * Checks by numbers the overlays that the cockpit lays over the stage: scope veil, loss dimming,
 * darkness, miasma and the blinking override image. A test asks the cockpit for an effect, takes
 * the live node and advances it by hand through step(), so that fades are measured in exact
 * seconds and not in frames. The fixture acts as the stage: its scene, darkness factor and camera
 * shift are plain members, which a test sets before the node reads them. Nodes that end leave the
 * core, which shows as an expired pointer or as adopted() turning false.
 */
#include "core/draw/node.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/overlay_stage.h"
#include "interface/hud/overlays.h"
#include "interface/hud/status_drawers.h"
#include "ui/widget/image_box.h"

#include <cmath>
#include <limits>

namespace velmora::Interface {
namespace {

class Overlays : public test::overlay_stage_t {};

// Half as large again as the 1280 x 720 the sizes are given for, so a length that is not scaled
// shows up.
class WideOverlays : public test::overlay_stage_t {
protected:
    WideOverlays() : overlay_stage_t({1920, 1080}) {}
};

TEST_F(WideOverlays, TheScopeHoleOfKindTwoAtScaleOneAndAHalf) {
    // Half width 200 x 1.5 x 1.1 = 330 and half height 200 x 1.5 x 0.966 = 289.8 about (960, 1080 x 0.465 = 502.2).
    cockpit().scope(2, std::make_shared<int>(), true);
    const auto scope = cockpit().live_scope();
    ASSERT_NE(scope, nullptr);
    const auto& v = scope->vertices();
    const float xs[] = {-0.5F, 629.5F, 1289.5F, 1919.5F};
    const float ys[] = {-0.5F, 211.5F, 791.5F, 1079.5F};
    // The vertices form a 4 x 4 grid, row by row. The inner lines are the edges of the hole and
    // the outer ones those of the screen, all less half a pixel: 960 - 330 - 0.5 = 629.5.
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, xs[i % 4]) << i;
        EXPECT_FLOAT_EQ(v[i].y, ys[i / 4]) << i;
        // The texture coordinates change between the two inner lines alone. The middle cell thus
        // carries the whole picture, while the cells around it stretch the picture's border out to
        // the edges of the screen.
        EXPECT_EQ(v[i].u, i % 4 < 2 ? 0 : 1) << i;
        EXPECT_EQ(v[i].v, i / 4 < 2 ? 0 : 1) << i;
    }
}

TEST_F(WideOverlays, TheScopeHoleFollowsTheStageWhileItsCameraMoves) {
    cockpit().scope(2, std::make_shared<int>(), true);
    const auto scope = cockpit().live_scope();
    // A copy, because layout() writes into the array it is given and the scope's own grid must
    // stay as it is.
    std::array<gfx::textured_screen_vertex_t, 16> shifted = scope->vertices();
    scope->layout(shifted, 10, -20);
    EXPECT_FLOAT_EQ(shifted[1].x, 639.5F) << "round(970 - 330) - 0.5";
    EXPECT_FLOAT_EQ(shifted[4].y, 191.5F) << "round(482.2 - 289.8) - 0.5";
    EXPECT_FLOAT_EQ(shifted[0].x, -0.5F) << "the outer columns still reach the edges";

    // The scope gets this through stage_shift() while frames run. The shift is taken back before
    // the check, which would fail if the moved grid had been stored.
    shift = {10, -20, false};
    frames(2);
    shift = {};
    frames(2);
    EXPECT_FLOAT_EQ(scope->vertices()[1].x, 629.5F) << "the plain grid stays as it was made";
}

TEST_F(Overlays, ScopeHolesByKind) {
    struct row_t {
        std::int32_t kind;
        float x1, x2, y1, y2;
    };
    // 1280 x 720: the hole about x 640 and y 720 x centre, rounded to whole pixels less a half.
    const row_t rows[] = {
        {-3, 559.5F, 719.5F, 229.5F, 389.5F}, // 80 about 309.6
        {1, 499.5F, 779.5F, 181.5F, 461.5F},  // 140 about 322.2
        {4, 223.5F, 1055.5F, 71.5F, 647.5F},  // 416 and 288 about 360
        {9, 223.5F, 1055.5F, 71.5F, 647.5F},
    };
    for (const row_t& row : rows) {
        // Made without the cockpit, with the fixture itself as the stage.
        const auto scope = pre_shared::make<scope_t>(core(), *this, row.kind, true);
        const auto& v = scope->vertices();
        EXPECT_FLOAT_EQ(v[1].x, row.x1) << row.kind;
        EXPECT_FLOAT_EQ(v[2].x, row.x2) << row.kind;
        EXPECT_FLOAT_EQ(v[4].y, row.y1) << row.kind;
        EXPECT_FLOAT_EQ(v[8].y, row.y2) << row.kind;
        EXPECT_FLOAT_EQ(v[3].x, 1279.5F);
        EXPECT_FLOAT_EQ(v[12].y, 719.5F);
    }
}

TEST_F(Overlays, AScopeOfAnotherKindTakesOverAndTheOldFadesOutInAThirdOfASecond) {
    const auto first = std::make_shared<int>();
    const auto second = std::make_shared<int>();
    // Two holders ask for the same kind and share one veil. It fades in at 3 a second, so 0.2 s
    // gives 0.6.
    cockpit().scope(1, first, false);
    cockpit().scope(1, second, false);
    // A weak pointer, as a strong one would keep the old veil alive and hide its end.
    const std::weak_ptr<scope_t> one = cockpit().live_scope();
    step(*one.lock(), 0.2);
    EXPECT_DOUBLE_EQ(one.lock()->opacity(), 0.6000000000000001);

    // The first holder changes its kind while the second still asks for kind 1. The latest request
    // wins, and the old veil fades out from the 0.6 it had reached.
    cockpit().scope(3, first, false);
    const auto three = cockpit().live_scope();
    EXPECT_NE(three, one.lock());
    EXPECT_EQ(three->opacity(), 0) << "the new veil fades in";
    step(*one.lock(), 0.1);
    ASSERT_FALSE(one.expired());
    step(*one.lock(), 0.1);
    EXPECT_TRUE(one.expired()) << "0.6 less 3 x 0.2 reaches 0";

    // 0.5 s x 3 would be 1.5, so the opacity is held at 1.
    step(*three, 0.5);
    EXPECT_EQ(three->opacity(), 1);
}

TEST_F(Overlays, TheVeilKeepsItsPriorityAboveTheNegativeOnesOfTheStage) {
    // 0x80000002 is the stage's front driver priority: read as signed it comes before everything else.
    constexpr auto front = static_cast<std::int32_t>(0x80000002U);
    static_assert(front < 0);
    const auto scope = pre_shared::make<scope_t>(core(), *this, 0, true);
    struct stage_node_t final : draw::node_t {
        stage_node_t() : draw::node_t(front) {}
        void draw(const draw::draw_param_t&) override {}
    } stage;
    // Asked both ways round, since an order that said yes to both would pass the first check
    // alone.
    EXPECT_TRUE(draw::order_t::less(stage, *scope));
    EXPECT_FALSE(draw::order_t::less(*scope, stage));
}

TEST(FadeColour, ScalesTheAlphaAndGivesNothingForNoNumber) {
    struct row_t {
        double factor;
        gfx::color_t expected;
    };
    // The alpha is 0x60 = 96. Times 0.999 it is 95.9, cut to 95 = 0x5f. Times 4 it is 384, held at
    // 255, and a negative factor is held at 0.
    const row_t rows[] = {
        {1.0, 0x60000000U}, {0.5, 0x30000000U},  {0.999, 0x5f000000U},
        {4.0, 0xff000000U}, {-1.0, 0x00000000U}, {std::numeric_limits<double>::quiet_NaN(), 0x00000000U},
    };
    for (const row_t& row : rows) {
        EXPECT_EQ(fade_colour(0x60000000U, row.factor), row.expected) << row.factor;
    }
}

TEST_F(Overlays, LossDimsEveryPanelAndAnImmediateOneLandsAtTheNextFrame) {
    cockpit().make_drawers(1, 3, {100, 5, 50}, {100, 10, 100}, 1);
    cockpit().loss(true, true);
    const auto loss = cockpit().live_loss();
    ASSERT_NE(loss, nullptr);
    // Until its first advance an immediate loss shows the smallest number above 0. The full 0
    // comes with that advance, however short it is.
    EXPECT_EQ(cockpit().pc_drawer()->loss_alpha(), std::nextafter(0.0, 1.0));
    EXPECT_EQ(cockpit().mp_drawer()->loss_alpha(), std::nextafter(0.0, 1.0));
    step(*loss, 1.0 / 60);
    EXPECT_EQ(cockpit().tp_drawer()->loss_alpha(), 0);
    EXPECT_EQ(cockpit().loss_alpha(), 0);

    // The restore runs at 2 a second, so a quarter of a second brings back half.
    cockpit().loss(false, false);
    step(*loss, 0.25);
    EXPECT_DOUBLE_EQ(cockpit().pc_drawer()->loss_alpha(), 0.5);
    const std::weak_ptr<loss_t> weak = loss;
    step(*loss, 0.25);
    EXPECT_EQ(cockpit().pc_drawer()->loss_alpha(), 1);
    EXPECT_FALSE(loss->adopted()) << "a restore that reaches 1 ends it";
    EXPECT_EQ(cockpit().live_loss(), nullptr);
    EXPECT_EQ(cockpit().loss_alpha(), 1);
}

// The order matters here: the loss has fully landed before the panel exists, so the panel must
// take the dimming over when it is made and cannot get it from a later change.
TEST_F(Overlays, ADpPanelMadeDuringALossStartsDimmed) {
    cockpit().loss(true, true);
    step(*cockpit().live_loss(), 1.0 / 60);
    cockpit().add_or_update_valet(7, 3, true, 50, 90);
    std::int32_t bound = 7;
    cockpit().attach_valet(11, {0, false}, bound, true);
    // The panel is there once the valets are settled, after the valet has been added and attached.
    cockpit().settle_valets(false, true);
    ASSERT_NE(cockpit().dp_drawer(), nullptr);
    EXPECT_EQ(cockpit().dp_drawer()->loss_alpha(), 0);
}

// Without an advance between the two calls no dimming was ever shown. The node then stays in the
// core, unlike one whose restore climbs back to 1, and the next loss takes the same node up again.
TEST_F(Overlays, ALossTurnedOnAndOffInOneFrameStaysIdleAndIsReused) {
    cockpit().loss(true, false);
    cockpit().loss(false, false);
    const auto loss = cockpit().live_loss();
    ASSERT_NE(loss, nullptr);
    step(*loss, 0.5);
    EXPECT_EQ(loss->opacity(), 1);
    EXPECT_TRUE(loss->adopted());
    cockpit().loss(true, false);
    EXPECT_EQ(cockpit().live_loss(), loss);
    step(*loss, 0.25);
    EXPECT_DOUBLE_EQ(cockpit().loss_alpha(), 0.5);
}

TEST_F(Overlays, DarknessScalesTheBaseAmbientSoThatItNeverCompounds) {
    // Target 0.8 with a floor factor of 0.5 darkens by 0.4: a byte of 200 becomes trunc(200 x 0.6 + 0.5) = 120.
    scene.loaded.ambient = 0xffc8c8c8U;
    scene.active.ambient = scene.loaded.ambient;
    factor = 0.5F;
    cockpit().dark(0.8F, 1);
    const auto dark = cockpit().live_dark();
    ASSERT_NE(dark, nullptr);

    // Half of the 0.75 s fade-in. The floor factor is applied to the ambient and not to current(),
    // which is why 0.4 here darkens by 0.2.
    step(*dark, 0.375);
    EXPECT_DOUBLE_EQ(dark->current(), 0.4000000059604645) << "half-way in: 0.8 as a float, halved";
    EXPECT_EQ(scene.active.ambient, 0xffa0a0a0U) << "darkened by 0.2: 200 x 0.8 = 160";

    step(*dark, 0.375);
    ASSERT_EQ(dark->state(), dark_t::holding);
    // Were each frame to scale the active ambient again, it would drop from 120 to 72 on the next
    // one and soon reach 0.
    for (int frame = 0; frame < 120; ++frame) {
        step(*dark, 1.0 / 60);
    }
    EXPECT_EQ(scene.active.ambient, 0xff787878U) << "still 120 two seconds on";
    const dark_light_t light = cockpit().dark_light();
    ASSERT_TRUE(light.lit);
    EXPECT_EQ(light.slot, 0);
    EXPECT_EQ(light.base_ambient, 0xffc8c8c8U);
    EXPECT_EQ(scene.light_in_use[0], 1U);
    // A light of negative colour takes light away: 0.8 x 0.5 = 0.4 off each channel, while the
    // alpha stays at 0.
    EXPECT_FLOAT_EQ(scene.lights[0].diffuse.r, -0.4F);
    EXPECT_FLOAT_EQ(scene.lights[0].ambient.g, -0.4F);
    EXPECT_EQ(scene.lights[0].diffuse.a, 0);

    // A target of 0 withdraws the request made under key 1. The advance that leaves the hold
    // changes the state but not yet the ambient, and the fade-out then takes 1.5 s, twice as long
    // as the fade-in.
    cockpit().dark(0, 1);
    step(*dark, 0.75);
    EXPECT_EQ(dark->state(), dark_t::fading_out) << "the fade-out starts from the full darkness";
    EXPECT_EQ(scene.active.ambient, 0xff787878U);
    step(*dark, 0.75);
    EXPECT_EQ(scene.active.ambient, 0xffa0a0a0U) << "half-way out";
    step(*dark, 0.75);
    EXPECT_EQ(dark->state(), dark_t::finished);
    EXPECT_EQ(scene.active.ambient, 0xffc8c8c8U);
    EXPECT_EQ(scene.light_in_use[0], 0U) << "the slot is free again";
    // One more advance, even of no time, and the cockpit reports no dark light.
    step(*dark, 0);
    EXPECT_FALSE(cockpit().dark_light().lit);
}

TEST_F(Overlays, TheStrongestDarknessRequestIsShown) {
    cockpit().dark(0.5F, 1);
    cockpit().dark(0.8F, 2);
    const auto strong = cockpit().live_dark();
    EXPECT_FLOAT_EQ(static_cast<float>(strong->target()), 0.8F);
    // Withdrawing the stronger request falls back to the one that still stands, 0.5 under key 1,
    // and this is shown by a node of its own.
    cockpit().dark(0, 2);
    const auto weak = cockpit().live_dark();
    EXPECT_NE(weak, strong);
    EXPECT_FALSE(strong->keep) << "the old one fades out";
    EXPECT_FLOAT_EQ(static_cast<float>(weak->target()), 0.5F);
    // With no request left there is nothing to replace the node, so it stays the live one while it
    // fades.
    cockpit().dark(0, 1);
    EXPECT_EQ(cockpit().live_dark(), weak);
    EXPECT_FALSE(weak->keep);
}

TEST_F(Overlays, MiasmaLevelsBeyondTheTableTakeTheLast) {
    // Three levels: cells 55, 58 and 61. Level 7 and level -1 both take level 2.
    data.put_config({{53, 3}, {55, 0.1F}, {58, 0.3F}, {61, 0.5F}});
    for (const std::int32_t level : {7, -1, 2}) {
        cockpit().miasma(level, true);
        EXPECT_EQ(cockpit().live_miasma()->level().target(), 127) << level << ": trunc(0.5 x 255)";
    }
    // From the last level down to the middle one, so an immediate change is seen to work downwards
    // too.
    cockpit().miasma(1, true);
    const auto miasma = cockpit().live_miasma();
    EXPECT_EQ(miasma->level().target(), 76) << "trunc(0.3 x 255)";
    EXPECT_DOUBLE_EQ(miasma->box().alpha(), 76 / 255.0) << "at once";
}

TEST_F(Overlays, MiasmaRollsTowardsItsLevelAtAFifthOfThePaceOfNumbers) {
    // From 0 towards 127: min(127, 127^0.75 x 3 x 1 s) = 113.4 in the first second, so 113 of 255 shows.
    data.put_config({{53, 1}, {55, 0.5F}});
    cockpit().miasma(0, false);
    const auto miasma = cockpit().live_miasma();
    EXPECT_EQ(miasma->box().alpha(), 0);
    // The level moves in fractions but shows whole steps of 255, so 113.4 appears as 113.
    step(*miasma, 1.0);
    EXPECT_DOUBLE_EQ(miasma->box().alpha(), 113 / 255.0);
    // The min in the formula stops the roll at its target, so the seconds left over must not carry
    // it past 127.
    for (int second = 0; second < 30; ++second) {
        step(*miasma, 1.0);
    }
    EXPECT_DOUBLE_EQ(miasma->box().alpha(), 127 / 255.0);
}

TEST_F(Overlays, MiasmaWithoutItsCellsIsOneLevelOfNothing) {
    // No configuration is put in, so the count is missing as well. Level 4 then takes the single
    // level there is, with an opacity of 0.
    cockpit().miasma(4, true);
    EXPECT_EQ(cockpit().live_miasma()->level().target(), 0);
}

TEST_F(Overlays, TheOverrideImageCycle) {
    const auto panel = pre_shared::make<override_image_t>(core(), 1300, 4);
    // Needed for the last row: after the pause the image fades in again instead of ending.
    panel->repeating = true;
    struct row_t {
        double step;
        override_image_t::state_t state;
        double opacity;
    };
    // 0.75 s in, 0.5 s full, 1.5 s out and 1.5 s dark.
    const row_t rows[] = {
        {0.375, override_image_t::fading_in, 0.5}, {0.375, override_image_t::holding, 1},
        {0.5, override_image_t::fading_out, 1},    {0.75, override_image_t::fading_out, 0.5},
        {0.75, override_image_t::pausing, 0},      {1.5, override_image_t::fading_in, 0},
    };
    for (const row_t& row : rows) {
        step(*panel, row.step);
        EXPECT_EQ(panel->state(), row.state);
        EXPECT_DOUBLE_EQ(panel->opacity(), row.opacity);
        EXPECT_DOUBLE_EQ(panel->box().alpha(), row.opacity);
    }
}

TEST_F(Overlays, AnOverrideImageStoppedWhileHoldingFadesOutAndEnds) {
    const auto panel = pre_shared::make<override_image_t>(core(), 1300, 4);
    const std::weak_ptr<override_image_t> weak = panel;
    panel->repeating = true;
    step(*panel, 0.75);
    step(*panel, 0.1);
    ASSERT_EQ(panel->state(), override_image_t::holding);
    // Stopped 0.1 s into a hold of 0.5 s. The rest of the hold is skipped, but the fade-out still
    // runs its full 1.5 s.
    panel->repeating = false;
    step(*panel, 0.01);
    EXPECT_EQ(panel->state(), override_image_t::fading_out) << "it leaves the hold at once";
    step(*panel, 1.5);
    EXPECT_EQ(panel->state(), override_image_t::pausing);
    step(*panel, 0.01);
    EXPECT_FALSE(panel->adopted()) << "and ends at the start of the pause";
}

} // namespace
} // namespace velmora::Interface
