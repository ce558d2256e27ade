/*
 * Checks the number that rolls towards its target and the panel that slides towards its place, the
 * two movements on which the HUD's drawers rest. The count is stepped by hand with a frame's time,
 * while the panel is moved by running frames. Both cover a part of the remaining distance at a
 * time and snap at the end.
 */
#include "interface/hud/drawers.h"
#include "interface/support/hud_fixture.h"

#include <climits>

namespace velmora::Interface {
namespace {

constexpr double frame = 1.0 / 60;

TEST(RollingCount, AFirstSetShowsAtOnceAndLaterOnesRoll) {
    rolling_count_t count;
    // INT_MIN marks a count that has never been set.
    EXPECT_EQ(count.shown(), INT_MIN);
    EXPECT_TRUE(count.set(100, false));
    EXPECT_EQ(count.shown(), 100);
    EXPECT_FALSE(count.moving());

    EXPECT_FALSE(count.set(100, false)) << "the same value stays still";
    EXPECT_FALSE(count.step(frame));

    // False although the target changed: set reports a change of the shown number, and here that
    // comes only with the steps.
    EXPECT_FALSE(count.set(0, false));
    EXPECT_TRUE(count.step(frame));
    // min(100, 100^0.75 x 15 / 60)
    EXPECT_NEAR(count.shown_exact(), 100 - 7.9057, 1e-4);
    EXPECT_EQ(count.shown(), 92);
    // Starts at 1 for the step already taken above.
    int frames = 1;
    while (count.moving()) {
        static_cast<void>(count.step(frame));
        ++frames;
    }
    EXPECT_EQ(count.shown_exact(), 0) << "it snaps once less than 1 is left";
    EXPECT_GT(frames, 20);

    EXPECT_TRUE(count.set(50, true));
    EXPECT_EQ(count.shown(), 50);
    EXPECT_TRUE(count.step(frame)) << "an immediate set reports once more";
    EXPECT_FALSE(count.step(frame));
}

TEST(RollingCount, ARollThatMovesLessThanAUnitReportsNothing) {
    rolling_count_t count;
    static_cast<void>(count.set(10, false));
    static_cast<void>(count.set(12, false));
    // 2^0.75 x 15 / 600 = 0.042
    EXPECT_FALSE(count.step(0.1 / 60 * 6));
    EXPECT_TRUE(count.moving());
}

class MovablePanel : public test::hud_fixture_t {
protected:
    std::shared_ptr<movable_widgets_drawer_t> panel =
        pre_shared::make<movable_widgets_drawer_t>(core(), math::vec2_t{100, 50});

    // The fourth row of the bone's matrix holds the translation, which is where the panel is
    // really drawn.
    [[nodiscard]] math::vec2_t drawn_at() const { return {panel->bone.m[3][0], panel->bone.m[3][1]}; }
};

TEST_F(MovablePanel, SlidesInWholePixelsAndSnapsWhenClose) {
    EXPECT_EQ(drawn_at(), (math::vec2_t{100, 50}));
    panel->move_to({100, 50}, false, false);
    EXPECT_FALSE(panel->sliding());

    panel->move_to({200, 50}, false, false);
    // position() is the target and changes at once; the bone follows frame by frame.
    EXPECT_EQ(panel->position(), (math::vec2_t{200, 50}));
    frames();
    // sqrt(100) x 50 / 60 = 8.33 pixels, drawn at the whole pixel
    EXPECT_EQ(drawn_at(), (math::vec2_t{108.333336F, 50}));
    frames(120);
    EXPECT_EQ(drawn_at(), (math::vec2_t{200, 50}));
    EXPECT_FALSE(panel->sliding());

    panel->move_to({200.5F, 50}, false, false);
    frames();
    EXPECT_EQ(drawn_at(), (math::vec2_t{200.5F, 50})) << "less than a pixel snaps at once";
}

TEST_F(MovablePanel, AnImmediateMoveThatRemovesShowsThePanelThereForOneFrame) {
    const std::weak_ptr<movable_widgets_drawer_t> weak = panel;
    panel->move_to({300, 400}, true, true);
    // With the test's own pointer gone, the panel lives on only through its other owners until the
    // removal.
    panel.reset();
    EXPECT_EQ(weak.lock()->bone.m[3][0], 300);
    frames();
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace velmora::Interface
