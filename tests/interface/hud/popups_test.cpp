/*
 * Tests three things that live for a set time over the stage: pop-ups that rise from a floor cell,
 * the exclamation mark, and a fader that holds a puppet. A test builds a node under the core and
 * then moves time on, either with step, which advances that one node by a chosen number of
 * seconds, or with frames, which runs the stage in sixtieths of a second. A node that has ended is
 * no longer adopted, and that is how the tests see it leave. What a pop-up shows is read from a
 * shape that keeps the last values it was given.
 */
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlay_stage.h"
#include "interface/hud/popups.h"
#include "interface/support/recording_facade.h"
#include "puppet/implement.h"
#include "ui/widget/image_box.h"

#include <gmock/gmock.h>

#include <cmath>

namespace velmora::Interface {
namespace {

/// What a pop-up last asked of its shape.
struct seen_shape_t final : shape_t {
    math::vec2_t position{};
    // Scale and opacity start at -1, which no pop-up here sets, so a value that was never set
    // cannot pass for a real one.
    float scale = -1;
    double opacity = -1;
    // Counts the calls, since the last value alone cannot tell a scale that was set once from one
    // set again to the same number on later frames.
    int scalings = 0;

    void set_position(float x, float y) override { position = {x, y}; }
    void set_scale(float value) override {
        scale = value;
        ++scalings;
    }
    void set_opacity(double value) override { opacity = value; }
};

class Popups : public test::overlay_stage_t {
protected:
    // Hands the recorder to the stage, so a test can look up by name which facade calls, such as
    // rs_volume, were made and when.
    interface_t* facade() override { return &recording; }

    std::function<std::optional<stage_camera_t>()> camera_fn() {
        // The function captures the fixture and asks for the camera anew on each call, so it must
        // not outlive the test.
        return [this] { return std::optional<stage_camera_t>(camera()); };
    }

    test::recording_facade_t recording;
};

TEST_F(Popups, PresetsMoveFadeAndGrowByTheirTimes) {
    // The rise is in pixels from the projected cell, negative being up. Kind 0 at 0.3 s: 0.3 / 1.4
    // is 0.2143, its fifth root is 0.7348, and -75 - 75 * 0.7348 gives about -130.1.
    struct row_t {
        std::int32_t kind;
        double elapsed;
        float rise;
        float scale;
        double opacity;
    };
    // Rise by (t / rise time)^0.2, scale by the scale's fraction^0.2, fade in by (t / fade-in end)^0.2 and out
    // along a line.
    const row_t rows[] = {
        {0, 0.3, -75 - 75 * 0.7348F, 0.91028F, 0.90288},                          // 0.3 / 1.4, 0.625, 0.6
        {0, 1.0, -75 - 75 * 0.9350F, 1.0F, 1.0},                                  // 1 / 1.4
        {1, 1.0, -150, 1.0F, 1 - (1.0 - 0.92) / 0.33},                            // about 0.758
        {2, 0.2, -75 - 75 * 0.8706F, 0.66F, 1.0},                                 // fixed scale, no fade-in
        {4, 2.3, -140, 1.0F, 1 - (2.3 - 2.17) / 0.33},                            //
        {7, 0.45, -75 - 75 * std::pow(0.5F, 0.2F), 0.95932F, std::pow(0.9, 0.2)}, // any other kind moves as kind 1
    };
    const math::point_t cell{3, 4};
    const math::vec2_t base = project_to_logical(grid_cell_world(cell), camera());
    for (const row_t& row : rows) {
        const auto shape = std::make_shared<seen_shape_t>();
        // A fresh pop-up for each row takes its whole time in one step, so no row depends on the
        // one before it or on rounding summed over frames.
        const auto pop = pre_shared::make<POP_ANY::pop_any_t>(core(), camera_fn(), cell, POP_ANY::pop_preset(row.kind),
                                                              std::nullopt, shape);
        step(*pop, row.elapsed);
        EXPECT_NEAR(shape->position.x, base.x, 1e-3) << row.kind;
        EXPECT_NEAR(shape->position.y - base.y, row.rise, 1e-2) << row.kind << " at " << row.elapsed;
        EXPECT_NEAR(shape->scale, row.scale, 1e-4) << row.kind << " at " << row.elapsed;
        EXPECT_NEAR(shape->opacity, row.opacity, 1e-4) << row.kind << " at " << row.elapsed;
    }
}

TEST_F(Popups, AKindTwoPopUpIsFullAtOnceAndGoneAfterSevenTenths) {
    const auto shape = std::make_shared<seen_shape_t>();
    const auto pop = pre_shared::make<POP_ANY::pop_any_t>(core(), camera_fn(), math::point_t{0, 0},
                                                          POP_ANY::pop_preset(2), std::nullopt, shape);
    // Nothing has been stepped yet, so the full opacity and the fixed scale must come from the
    // construction itself.
    EXPECT_EQ(shape->opacity, 1);
    EXPECT_FLOAT_EQ(shape->scale, 0.66F);
    // The two steps land on either side of the 0.7 s life: 0.69 s is still inside it and 0.71 s is
    // past it.
    step(*pop, 0.69);
    EXPECT_TRUE(pop->adopted());
    EXPECT_EQ(shape->scalings, 1) << "the scale was set once";
    step(*pop, 0.02);
    EXPECT_FALSE(pop->adopted());
}

TEST_F(Popups, AnItemPopUpWithAUnitStartsItsEffectThreeTenthsBeforeTheEnd) {
    data.put_table(info::unit_table, {{.id = 40, .appearance_id = 7, .kind = info::unit_kind_t::none}});
    // The pop-up is counted as a difference, because the core may already hold nodes of the stage.
    const std::size_t before = core().suiciders().size();
    cockpit().pop_item(40, {2, 2}, 0, 11);
    cockpit().pop_item(41, {2, 2}, 0, 11);
    ASSERT_EQ(core().suiciders().size(), before + 1) << "one pop-up; an item without a record pops nothing";
    // 131 frames are 2.183 s and the two that follow reach 2.217 s, so a start at 2.2 s falls
    // between the two checks. That is three tenths before an end at 2.5 s.
    for (int frame = 0; frame < 131; ++frame) {
        frames();
    }
    EXPECT_THAT(recording.calls, testing::Not(testing::Contains("rs_volume"))) << "not before 2.2 s";
    frames(2);
    EXPECT_THAT(recording.calls, testing::Contains("rs_volume"));
}

TEST_F(Popups, AMarkerOverNoCellLivesOutItsTimeNowhere) {
    const auto shape = std::make_shared<seen_shape_t>();
    // One undefined coordinate is enough to leave the pop-up without a place. Its position becomes
    // NaN, yet it must still age and leave, or it would stay with the core for good.
    const math::point_t nowhere{undefined_coordinate, 3};
    const auto pop =
        pre_shared::make<POP_ANY::pop_any_t>(core(), camera_fn(), nowhere, POP_ANY::pop_preset(0), std::nullopt, shape);
    EXPECT_TRUE(std::isnan(shape->position.x));
    cockpit().pop_exclamation(nowhere);
    // The frames drive the pop-up through the core here: it is still held after 1 s and gone by
    // 160 frames, about 2.67 s.
    frames(60);
    EXPECT_TRUE(pop->adopted());
    frames(100);
    EXPECT_FALSE(pop->adopted());
}

TEST(Exclamation, SpringsUpDipsAndSettles) {
    // The rows sample a life of one second. Opacity is half at 0.05 s and again at 0.95 s. The
    // squash is a third of the way from 0.05 to 1 at 0.05 s, full at 0.15 s, lowest at 0.25 s with
    // 0.95, and full again by 0.5 s.
    struct row_t {
        double t;
        double opacity;
        double squash;
    };
    const row_t rows[] = {
        {0.05, 0.5, 0.05 + 0.95 / 3},
        {0.15, 1, 1},
        {0.2, 1, 0.975},
        {0.25, 1, 0.95},
        {0.3, 1, 0.975},
        {0.5, 1, 1},
        {0.95, 0.5, 1},
    };
    for (const row_t& row : rows) {
        EXPECT_NEAR(pop_exclamation_t::opacity_at(row.t), row.opacity, 1e-6) << row.t;
        EXPECT_NEAR(pop_exclamation_t::squash_at(row.t), row.squash, 1e-6) << row.t;
    }
}

TEST_F(Popups, TheExclamationStandsAHundredPixelsAboveItsCellForASecond) {
    // The wave has to exist before the mark is made, because the mark plays it while it is being
    // constructed.
    test::put_wave("sound/sc701.wav", test::steady_sound(5000));
    const auto mark = pre_shared::make<pop_exclamation_t>(core(), camera_fn(), math::point_t{5, 5});
    EXPECT_EQ(heard(), 1) << "with its sound";
    step(*mark, 0.2);
    const math::vec2_t base = project_to_logical(grid_cell_world(math::point_t{5, 5}), camera());
    ASSERT_NE(mark->box(), nullptr);
    EXPECT_FLOAT_EQ(mark->box()->position().y, base.y - 100);
    EXPECT_FLOAT_EQ(mark->box()->scale().x, 0.25F);
    // The height is the base scale times the squash at 0.2 s: 0.25 * 0.975 = 0.24375. The width
    // keeps 0.25.
    EXPECT_NEAR(mark->box()->scale().y, 0.24375F, 1e-6);
    step(*mark, 0.8);
    EXPECT_FALSE(mark->adopted());
}

} // namespace
} // namespace velmora::Interface

namespace velmora::Interface {
namespace {

class Fader : public test::overlay_stage_t {
protected:
    std::shared_ptr<puppet::implement_t> body() {
        return std::make_shared<puppet::implement_t>(layer, 'S', u"nobody", 1.0F, false, false);
    }

    // The layer refers to the world, so the world has to be declared first: members are built in
    // this order and destroyed in reverse.
    core::has_3d_t world;
    puppet::layer_t layer{core(), world};
};

TEST_F(Fader, FadesInHoldsFadesOutAndLetsThePuppetGo) {
    // The steps add up to 0.25, 0.5, 1.5 and 1.75 s. Quarters are exact in binary, so the sums
    // meet the phase limits without rounding. At 1.5 s the state is already 2 while the factor is
    // still 1.
    struct row_t {
        double step;
        double factor;
        std::int32_t state;
    };
    // Total 2, fade-in 0.5, fade-out 0.5: the fade-out starts at 1.5.
    const row_t rows[] = {{0.25, 0.5, 0}, {0.25, 1, 1}, {1.0, 1, 2}, {0.25, 0.5, 2}};
    const auto puppet = body();
    // The weak pointer can count the owners without being one itself.
    const std::weak_ptr<puppet::implement_t> weak = puppet;
    const auto fader = pre_shared::make<fader_t>(core(), puppet, 2.0, 0.5, 0.5);
    for (const row_t& row : rows) {
        step(*fader, row.step);
        EXPECT_DOUBLE_EQ(fader->factor(), row.factor);
        EXPECT_EQ(fader->state(), row.state);
    }
    EXPECT_TRUE(fader->adopted());
    step(*fader, 0.25);
    EXPECT_EQ(fader->factor(), 0);
    EXPECT_FALSE(fader->adopted()) << "removed at 2 s";
    // The fader object is still alive at this point, so a count of 1 means that it dropped its own
    // reference when it ended.
    EXPECT_EQ(weak.use_count(), 1) << "only the test keeps the puppet now";
}

TEST_F(Fader, WithoutAFadeInTheFactorIsFullOnTheFirstFrame) {
    // A fade-in of zero has to be passed within the first frame, so that no frame shows a factor
    // below 1.
    const auto fader = pre_shared::make<fader_t>(core(), body(), 1.0, 0.0, 0.5);
    step(*fader, 1.0 / 60);
    EXPECT_EQ(fader->factor(), 1);
    EXPECT_EQ(fader->state(), 1);
}

} // namespace
} // namespace velmora::Interface
