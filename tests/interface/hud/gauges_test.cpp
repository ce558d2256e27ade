/*
 * Checks the HUD's value panels (HP, DP, MP, TP and floor), the list of companions and the
 * captions. The first part builds panels directly and compares their texts, bars and positions
 * after setting values and running frames. The later parts go through the cockpit, which gathers
 * companions into a relocation on the next frame and keeps a caption up while its request's holder
 * lives. Many values have a target and a rolling or sliding shown state, so a check depends on
 * whether a refresh or frame has come between. The skill and config tables must be filled before a
 * DP panel is made.
 */
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "interface/hud/caption.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/status_drawers.h"
#include "interface/support/hud_fixture.h"
#include "ui/widget/font_text.h"
#include "ui/widget/gradation_box.h"
#include "ui/widget/image_box.h"
#include "ui/widget/image_text.h"
#include "ui/widget/primitive.h"
#include "ui/widget/solid_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::Interface {
namespace {

using testing::ElementsAre;
using testing::Optional;

// NaN compares false with everything, so a clamp built on plain comparisons could let it through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Reads the translation in the bone's matrix, so it tells where a panel stands now and not where
// it is sliding to.
math::vec2_t drawn_at(const draw::has_bone_t& panel) {
    return {panel.bone.m[3][0], panel.bone.m[3][1]};
}

TEST(HpValues, KeepTheMaximumAboveZeroAndTheHpWithinIt) {
    struct case_t {
        double hp, maximum;
        std::int32_t shown, top;
    };
    for (const auto& [hp, maximum, shown, top] : std::vector<case_t>{{50, 100, 50, 100},
                                                                     {150, 100, 100, 100},
                                                                     {-5, 100, 0, 100},
                                                                     {nan, 100, 0, 100},
                                                                     {99.9, 100.7, 99, 100},
                                                                     {0.5, 0.5, 0, 1},
                                                                     {3, -20, 1, 1},
                                                                     {3, nan, 1, 1}}) {
        // The maximum is cut to a whole number and raised to at least 1, then the HP is held
        // between 0 and it. So 3 of -20 becomes 1 of 1, and 0.5 of 0.5 becomes 0 of 1.
        const hp_values_t values = clamp_hp(hp, maximum);
        EXPECT_EQ(values.hp, shown) << hp << " of " << maximum;
        EXPECT_EQ(values.maximum, top) << hp << " of " << maximum;
    }
}

class Gauges : public test::hud_fixture_t {
protected:
    static constexpr gfx::color_t normal = 0xff36c100, low = 0xfff2be17;

    Gauges() {
        // Entry 26 is the share of the maximum below which an HP bar takes the low colour.
        data.put_config({{26, 0.3F}});
        // One skill of 90 DP: three bars of 30.
        data.put_table(info::skill_table, {{.id = 4, .dp_cost = 90}});
        data.put_table(info::deviltry_table, {{4, 0, 0, 1}});
    }
};

TEST_F(Gauges, TheBarTurnsLowStrictlyBelowTheShareOfBtConfig26) {
    EXPECT_EQ(hp_bar_color(pc_drawer_t::layout, 29, 100), low);
    // 30 of 100 lies exactly on the limit and still counts as normal.
    EXPECT_EQ(hp_bar_color(pc_drawer_t::layout, 30, 100), normal);
    EXPECT_EQ(hp_bar_color(vl_drawer_t::layout, 0, 1), low);
}

TEST_F(Gauges, ThePlayersHpRunsDownWithItsBarWhileTheMaximumChangesAtOnce) {
    const auto pc = pre_shared::make<pc_drawer_t>(core(), 0, 7, 100.0, 120.0, true);
    EXPECT_EQ(drawn_at(*pc), (math::vec2_t{0, 10}));
    EXPECT_THAT(pc->current_text().number(), Optional(100U));
    EXPECT_THAT(pc->maximum_text().number(), Optional(120U));
    EXPECT_EQ(pc->bar().value(), 100);
    EXPECT_EQ(pc->bar().maximum(), 120);
    EXPECT_EQ(pc->bar().rect(), (math::rectf_t{136, 23, 252, 27}));
    EXPECT_EQ(pc->current_text().position(), (math::vec2_t{193, 22}));

    ASSERT_TRUE(pc->set_hp(20, 100, false));
    // set_hp only takes the values in; the refresh brings the new maximum to the text and the bar.
    pc->refresh();
    EXPECT_THAT(pc->maximum_text().number(), Optional(100U)) << "the maximum is at once";
    EXPECT_EQ(pc->bar().maximum(), 100);
    EXPECT_EQ(pc->bar().value(), 100) << "the value rolls";
    EXPECT_FALSE(pc->set_hp(20, 100, false)) << "the same values are no change";

    std::vector<double> values;
    // The limit of 120 frames keeps a roll that never settles from hanging the test.
    for (int frame = 0; frame < 120 && pc->hp().moving(); ++frame) {
        frames();
        values.push_back(pc->bar().value());
        // Text and bar follow the same rolling value, so they must agree in every frame and not
        // just at the end.
        EXPECT_EQ(pc->current_text().number(), std::optional(static_cast<std::uint32_t>(pc->bar().value())));
    }
    ASSERT_GT(values.size(), 5U) << "step by step";
    // Sorted by greater: the value may pause between two frames but must not rise again on its way
    // to 20.
    EXPECT_TRUE(std::ranges::is_sorted(values, std::greater<>{}));
    EXPECT_EQ(values.back(), 20);
    EXPECT_EQ(pc->bar().color(), low) << "20 of 100 is below 0.3";
}

TEST_F(Gauges, AHiddenPlayerPanelShowsNothingUntilItsFirstRefresh) {
    const auto pc = pre_shared::make<pc_drawer_t>(core(), 0, 7, 50.0, 60.0, false);
    EXPECT_EQ(pc->current_text().alpha(), 0);
    // No number at all, rather than a 0 that could be taken for a real maximum.
    EXPECT_EQ(pc->maximum_text().number(), std::nullopt);
    pc->refresh();
    EXPECT_EQ(pc->current_text().alpha(), 1);
    EXPECT_THAT(pc->maximum_text().number(), Optional(60U));
}

TEST_F(Gauges, ACompanionPlacedTheFirstTimeSlidesInFromTheLeftOfItsRow) {
    const auto sliding = pre_shared::make<vl_drawer_t>(core(), 0, 3, true, 40.0, 50.0);
    const auto standing = pre_shared::make<vl_drawer_t>(core(), 0, 3, true, 40.0, 50.0);
    // The flag chooses between sliding in from x = -300 and standing in the row at once.
    sliding->place(1, false);
    standing->place(2, true);
    // 52 + 26 a row
    EXPECT_EQ(drawn_at(*sliding), (math::vec2_t{-300, 78}));
    EXPECT_EQ(drawn_at(*standing), (math::vec2_t{0, 104}));
    frames();
    EXPECT_GT(drawn_at(*sliding).x, -300);
    frames(300);
    EXPECT_EQ(drawn_at(*sliding), (math::vec2_t{0, 78}));
    EXPECT_EQ(sliding->bar()->rect(), (math::rectf_t{76, 19, 148, 21}));
    EXPECT_EQ(sliding->bar()->maximum(), 50);

    sliding->enabled = false;
    // Row 3 would be at 52 + 3 x 26 = 130, so an unchanged 78 shows that the call was ignored.
    sliding->place(3, true);
    EXPECT_EQ(drawn_at(*sliding), (math::vec2_t{0, 78})) << "a leaving companion is not placed";
}

TEST_F(Gauges, DpBarsStackAndFanOutByTheTopBar) {
    const auto dp = pre_shared::make<dp_drawer_t>(core(), 1.0);
    EXPECT_EQ(dp->max_dp(), 90);
    EXPECT_EQ(dp->bar_capacity(), 30);
    EXPECT_EQ(dp->percent_base(), 100);
    EXPECT_EQ(dp->gauge(0, 0).minimum(), 0);
    EXPECT_EQ(dp->gauge(0, 0).maximum(), 10);
    // A gauge covers a third of a bar: bar 2 starts at 2 x 30 = 60 and its last third at 60 + 20 =
    // 80.
    EXPECT_EQ(dp->gauge(2, 2).minimum(), 80);
    EXPECT_EQ(dp->gauge(2, 2).maximum(), 90);
    EXPECT_EQ(drawn_at(*dp), (math::vec2_t{-300, 50}));

    struct case_t {
        std::int32_t dp;
        std::vector<double> opacities;
        std::vector<math::vec2_t> positions;
        std::vector<float> scales;
        std::uint32_t percent;
    };
    // A bar is raised once the DP exceed what the bars below it hold: 30 still fit in the first,
    // 31 need the second. 200 is held to the maximum of 90 and looks the same as 90.
    for (const auto& [value, opacities, positions, scales, percent] : std::vector<case_t>{
             {0, {1, 0, 0}, {{65, 16}}, {1}, 0},
             {30, {1, 0, 0}, {{65, 16}}, {1}, 30},
             {31, {1, 1, 0}, {{78, 20}, {64, 14}}, {0.9F, 1}, 31},
             {90, {1, 1, 1}, {{91, 22}, {77, 17}, {63, 11}}, {0.8F, 0.9F, 1}, 90},
             {200, {1, 1, 1}, {{91, 22}, {77, 17}, {63, 11}}, {0.8F, 0.9F, 1}, 90},
         }) {
        dp->set_dp(value, true);
        dp->refresh();
        for (std::int32_t bar = 0; bar < 3; ++bar) {
            EXPECT_EQ(dp->bar_image(bar).alpha(), opacities[bar]) << value << " bar " << bar;
            EXPECT_EQ(dp->gauge(bar, 1).alpha(), opacities[bar]) << value << " bar " << bar;
            // The lists give places and sizes for raised bars only, so they can be shorter than
            // the three bars.
            if (static_cast<std::size_t>(bar) < positions.size()) {
                EXPECT_EQ(dp->gauge(bar, 2).position(), positions[bar]) << value << " bar " << bar;
                EXPECT_EQ(dp->bar_image(bar).scale(), (math::vec2_t{scales[bar], scales[bar]})) << value;
            }
        }
        // The percentage is taken of the base of 100 and not of the maximum, so a full 90 DP read
        // 90.
        EXPECT_THAT(dp->percentage().number(), Optional(percent)) << value;
    }
}

TEST_F(Gauges, ASmallDpMaximumAndAPercentBaseOf0StillShowAValue) {
    // Entry 42 is the percentage's base. A 0 there would be divided by, so the panel falls back to
    // 100.
    data.put_config({{42, 0}});
    data.put_table(info::skill_table, {{.id = 4, .dp_cost = 2}});
    const auto dp = pre_shared::make<dp_drawer_t>(core(), 0.5);
    // A third of 2 is less than one DP, but a bar must hold at least 1.
    EXPECT_EQ(dp->bar_capacity(), 1);
    EXPECT_EQ(dp->percent_base(), 100);
    dp->set_dp(2, true);
    EXPECT_THAT(dp->percentage().number(), Optional(2U));
    // The 0.5 is the opacity given to the constructor, which a raised bar takes instead of 1.
    EXPECT_EQ(dp->bar_image(1).alpha(), 0.5) << "2 of a capacity of 1 raises the second bar, dimmed";
}

// The first bar's three gauges together show the share of a bar that the DP fill, from empty at 0 DP: bars of fewer
// than three DP too, whose thirds are not whole numbers.
TEST_F(Gauges, TheFirstDpBarFillsByTheShareOfItsCapacity) {
    for (const std::int16_t most : {2, 6, 7, 90}) {
        data.put_table(info::skill_table, {{.id = 4, .dp_cost = most}});
        const auto dp = pre_shared::make<dp_drawer_t>(core(), 1.0);
        const std::int32_t capacity = dp->bar_capacity();
        for (std::int32_t value = 0; value <= capacity; ++value) {
            dp->set_dp(value, true);
            double filled = 0;
            for (std::int32_t third = 0; third < 3; ++third) {
                const auto& gauge = dp->gauge(0, third);
                // Clamped because a gauge whose range the value has not reached, or has passed,
                // would otherwise spoil the sum. At 15 of 30 the thirds give 1, 0.5 and 0, and 1.5
                // / 3 is one half.
                filled += std::clamp(widget::gauge_fraction(gauge.value(), gauge.minimum(), gauge.maximum()), 0.0, 1.0);
            }
            EXPECT_DOUBLE_EQ(filled / 3, static_cast<double>(value) / capacity) << value << " of " << capacity;
        }
    }
}

TEST_F(Gauges, TheDpPanelShowsSlidesAndHidesAfterItsCountdown) {
    // The test keeps no owner, so the panel's end can be seen through the weak pointer.
    const std::weak_ptr<dp_drawer_t> weak = pre_shared::make<dp_drawer_t>(core(), 1.0);
    weak.lock()->show(true);
    EXPECT_EQ(drawn_at(*weak.lock()), (math::vec2_t{0, 50}));
    weak.lock()->hide_countdown = 0.1;
    // 5 frames are 0.083 s, short of the 0.1 s; the 2 frames after them make 0.117 s.
    frames(5);
    EXPECT_GT(weak.lock()->hide_countdown, 0);
    frames(2);
    EXPECT_EQ(weak.lock()->hide_countdown, 0) << "hiding after 0.1 s";
    frames(300);
    EXPECT_TRUE(weak.expired()) << "and gone when it has slid out";
}

std::vector<std::int32_t> pip_images(const mp_drawer_t& mp) {
    std::vector<std::int32_t> ids;
    for (const auto& pip : mp.pips()) {
        ids.push_back(pip->image_id());
    }
    return ids;
}

TEST_F(Gauges, MpPipsStandInTwoRowsFullUpToTheCurrentValue) {
    const auto mp = pre_shared::make<mp_drawer_t>(core(), 3, 5, true);
    // 1004 is the image of a full pip and 1003 that of an empty one.
    EXPECT_THAT(pip_images(*mp), ElementsAre(1004, 1004, 1004, 1003, 1003));
    std::vector<math::vec2_t> positions;
    for (const auto& pip : mp->pips()) {
        positions.push_back(pip->position());
    }
    // Pips stand 11 pixels apart, at x = 109 + 11i, and alternate between y = 9 and y = 21.
    EXPECT_THAT(positions, ElementsAre(math::vec2_t{109, 9}, math::vec2_t{120, 21}, math::vec2_t{131, 9},
                                       math::vec2_t{142, 21}, math::vec2_t{153, 9}));
    EXPECT_EQ(drawn_at(*mp), (math::vec2_t{280, 10}));
    EXPECT_THAT(mp->number().number(), Optional(3U));

    const std::uint32_t rebuilds = mp->rebuilds();
    mp->set_mp(3, 5, false);
    EXPECT_EQ(mp->rebuilds(), rebuilds) << "the same values rebuild nothing";

    // A value above the maximum is held to it, so all five pips are full and none is added.
    mp->set_mp(7, 5, true);
    EXPECT_EQ(mp->current(), 5);
    EXPECT_THAT(pip_images(*mp), ElementsAre(1004, 1004, 1004, 1004, 1004));

    // A negative maximum becomes 0, and the current value of 2 is then held to 0 as well.
    mp->set_mp(2, -4, true);
    EXPECT_EQ(mp->maximum(), 0);
    EXPECT_TRUE(mp->pips().empty());
    frames();
    EXPECT_THAT(mp->number().number(), Optional(0U));
}

TEST_F(Gauges, AHugeMpMaximumMakesNoMorePipsThanThePanelHolds) {
    const auto mp = pre_shared::make<mp_drawer_t>(core(), 1000000, 2000000000, true);
    // Only the pips are capped; the number still shows the true value. Without the cap the panel
    // would try to make two thousand million images.
    EXPECT_EQ(mp->pips().size(), static_cast<std::size_t>(mp_drawer_t::most_pips));
    EXPECT_THAT(mp->number().number(), Optional(1000000U));
}

TEST_F(Gauges, AnMpFlashGrowsFadesAndLeavesThePanel) {
    const auto mp = pre_shared::make<mp_drawer_t>(core(), 1, 2, true);
    const std::size_t before = mp->entry_count();
    mp->flash(core(), 1);
    EXPECT_EQ(mp->entry_count(), before + 1);
    // 44 frames are 0.733 s, just within the 0.75 s; two more make 0.767 s.
    frames(44);
    EXPECT_EQ(mp->entry_count(), before + 1) << "it lasts 0.75 s";
    frames(2);
    EXPECT_EQ(mp->entry_count(), before);
}

TEST_F(Gauges, TpRollsDownAndTheSameValueDoesNotRefresh) {
    const auto tp = pre_shared::make<tp_drawer_t>(core(), 80, 100, true);
    EXPECT_EQ(drawn_at(*tp), (math::vec2_t{1280, 10}));
    EXPECT_EQ(tp->number().position(), (math::vec2_t{-38, 24}));
    EXPECT_THAT(tp->number().number(), Optional(80U));
    const std::uint32_t refreshes = tp->refreshes();
    // The same pair again must not count as a refresh.
    tp->set_tp(80, 100);
    EXPECT_EQ(tp->refreshes(), refreshes);

    tp->set_tp(20, 100);
    EXPECT_EQ(tp->refreshes(), refreshes + 1);
    int frames_taken = 0;
    while (tp->tp().moving() && frames_taken < 200) {
        frames();
        ++frames_taken;
    }
    EXPECT_GT(frames_taken, 5);
    EXPECT_THAT(tp->number().number(), Optional(20U));
}

TEST_F(Gauges, TheCockpitMakesThePartysPanelsAnew) {
    // The first triple holds the current HP, MP and TP, the second their maxima, so the 6 in its
    // middle gives six pips. The last argument is the floor.
    cockpit().make_drawers(0, 4, {30, 2, 10}, {50, 6, 100}, 3);
    pc_drawer_t* first = cockpit().pc_drawer();
    ASSERT_TRUE(first && cockpit().mp_drawer() && cockpit().tp_drawer() && cockpit().floor_drawer());
    EXPECT_EQ(cockpit().mp_drawer()->pips().size(), 6U);
    EXPECT_THAT(cockpit().floor_drawer()->number().number(), Optional(3U));
    EXPECT_EQ(drawn_at(*cockpit().floor_drawer()), (math::vec2_t{1280, 50}));
    // The changed floor number is what shows the new panels. Comparing addresses would prove
    // little, as a new panel may be given a freed one's.
    cockpit().make_drawers(0, 4, {30, 2, 10}, {50, 6, 100}, 4);
    EXPECT_THAT(cockpit().floor_drawer()->number().number(), Optional(4U));
    EXPECT_NE(cockpit().pc_drawer(), nullptr);
}

} // namespace
} // namespace velmora::Interface

namespace velmora::Interface {
namespace {

TEST(ValetOrder, UnflaggedOrdersFirstThenNoneThenFlaggedWithActorIdsBreakingTies) {
    const auto entry = [](std::int32_t order, bool flag, std::int32_t actor) {
        // An order of -1 becomes 4294967295 when unsigned, so "none" sorts behind every real order
        // without a special case.
        return valet_entry_t{static_cast<std::uint32_t>(order), flag, actor, nullptr};
    };
    std::vector<valet_entry_t> entries{entry(0, true, 1), entry(-1, false, 2), entry(2, false, 3), entry(0, false, 5),
                                       entry(0, false, 4)};
    std::ranges::sort(entries, valet_order_less);
    std::vector<std::int32_t> actors;
    for (const valet_entry_t& one : entries) {
        actors.push_back(one.actor_id);
    }
    // Actors 4 and 5 share order 0 and go by id, then come order 2 and no order. Actor 1 is last
    // in spite of its order 0, because it is flagged.
    EXPECT_THAT(actors, testing::ElementsAre(4, 5, 3, 2, 1));
}

class Valets : public Gauges {
protected:
    // The panel is first made under the actor's id and then tied to the unit, by which the tests
    // look it up.
    void join(std::int32_t unit, std::int32_t actor, std::int32_t order, bool immediate = false) {
        cockpit().add_or_update_valet(actor, 5, immediate, 40, 50);
        cockpit().attach_valet(unit, {order, false}, actor, immediate);
    }
    // The unit must be attached, since the result of the search is dereferenced unchecked.
    float row_of(std::int32_t unit) { return drawn_at(*cockpit().find_valet_by_unit(unit)).y; }
};

TEST_F(Valets, CompanionsJoiningInOneFrameArePlacedInOneRelocationAtTheNextAdvance) {
    // There is no DP panel yet, so the cockpit has to remember the value until the first companion
    // brings one.
    cockpit().change_dp(45, false);
    join(11, 101, 2);
    join(12, 102, 0);
    join(13, 103, -1);
    EXPECT_EQ(row_of(11), -100) << "not yet placed";
    EXPECT_FALSE(cockpit().dp_drawer());
    frames();
    // Rows go by order and not by joining: 0, 2 and none take rows 1, 2 and 3, at 78, 104 and 130.
    EXPECT_EQ(row_of(12), 78);
    EXPECT_EQ(row_of(11), 104);
    EXPECT_EQ(row_of(13), 130);
    ASSERT_TRUE(cockpit().dp_drawer());
    EXPECT_EQ(cockpit().dp_drawer()->dp().target(), 45) << "the DP given before the panel existed";
    EXPECT_EQ(cockpit().dp_drawer()->position(), dp_drawer_t::shown_at);
}

TEST_F(Valets, ARemovedCompanionSlidesOutWhileTheOthersMoveUp) {
    join(11, 101, 0, true);
    join(12, 102, 1, true);
    cockpit().settle_valets(false, true);
    EXPECT_EQ(row_of(12), 104);
    // The search returns a plain pointer, so a weak one is taken from the panel itself before the
    // removal makes it impossible to find.
    const std::weak_ptr<movable_widgets_drawer_t> leaving =
        std::dynamic_pointer_cast<movable_widgets_drawer_t>(cockpit().find_valet_by_unit(11)->shared_from_this());
    cockpit().remove_valet(11, false);
    // The unit is forgotten at once, although its panel is still sliding out.
    EXPECT_EQ(cockpit().find_valet_by_unit(11), nullptr);
    frames(300);
    EXPECT_TRUE(leaving.expired());
    // The second companion has moved up from row 2 to row 1.
    EXPECT_EQ(row_of(12), 78);
}

TEST_F(Valets, TheDpPanelHidesAfterTheLastCompanionLeaves) {
    join(11, 101, 0);
    cockpit().settle_valets(false, false);
    const std::weak_ptr<dp_drawer_t> dp = cockpit().dp_drawer();
    frames(300);
    // With a companion still there the panel stays, however long the wait.
    ASSERT_FALSE(dp.expired());
    cockpit().remove_valet(11, false);
    // The removal only asks for a relocation; the next frame carries it out and starts the
    // countdown.
    frames();
    EXPECT_NEAR(dp.lock()->hide_countdown, 0.1, 1e-9) << "an animated relocation hides it 0.1 s later";
    frames(300);
    EXPECT_TRUE(dp.expired());

    join(12, 102, 0);
    cockpit().settle_valets(false, true);
    const std::weak_ptr<dp_drawer_t> second = cockpit().dp_drawer();
    cockpit().remove_valet(12, true);
    cockpit().settle_valets(false, true);
    // position() is the place it is bound for; the panel must still be alive here for lock() to
    // give it.
    EXPECT_EQ(second.lock()->position(), dp_drawer_t::hidden_at) << "an immediate one at once";
}

TEST_F(Valets, AnImmediateRequestMakesAPendingAnimatedRelocationImmediate) {
    join(11, 101, 0, false);
    cockpit().request_relocation(true);
    frames();
    // x is 0 after a single frame, where a sliding panel would still be on its way from -300.
    EXPECT_EQ(drawn_at(*cockpit().find_valet_by_unit(11)), (math::vec2_t{0, 78}));
}

} // namespace
} // namespace velmora::Interface

namespace velmora::Interface {
namespace {

class Captions : public test::hud_fixture_t {
protected:
    Captions() { cockpit().make_drawers(0, 1, {10, 1, 1}, {10, 1, 1}, 1); }

    caption_drawer_t& narrow() { return *cockpit().caption(0); }
    caption_drawer_t& wide() { return *cockpit().caption(1); }
    // A caption stays up as long as its request's holder lives. The number in it means nothing;
    // releasing it is what ends the caption.
    std::shared_ptr<int> holder = std::make_shared<int>();
};

TEST_F(Captions, ANarrowCaptionFadesInAndOutOverHalfASecond) {
    cockpit().push_caption(make_wide_string(u"Fire"), {}, holder, 0);
    EXPECT_EQ(narrow().state(), caption_drawer_t::fading_in);
    ASSERT_TRUE(narrow().line(0));
    EXPECT_EQ(narrow().line(0)->text().view(), u"Fire");
    EXPECT_EQ(narrow().line(1), nullptr);
    EXPECT_EQ(narrow().left_band()->rect(), (math::rectf_t{-250, 0, 0, 37}));
    // 15 frames are 0.25 s, half of the fade; 20 more carry it past its end.
    frames(15);
    EXPECT_NEAR(narrow().fade(), 0.5, 1e-9);
    frames(20);
    EXPECT_EQ(narrow().state(), caption_drawer_t::shown);

    holder.reset();
    frames();
    EXPECT_EQ(narrow().state(), caption_drawer_t::fading_out);
    frames(31);
    EXPECT_EQ(narrow().state(), caption_drawer_t::hidden);
    // The text is dropped only once the caption is hidden, so it stays readable while fading out.
    EXPECT_EQ(narrow().line(0), nullptr);
}

TEST_F(Captions, AWideCaptionShowsAtOnceEndsTheNarrowOneOfItsTextAndVanishesAtOnce) {
    cockpit().push_caption(make_wide_string(u"Fire"), {}, holder, 0);
    frames(40);
    const auto wide_holder = std::make_shared<int>();
    cockpit().push_caption(make_wide_string(u"Fire"), make_wide_string(u"x2"), wide_holder, 1);
    // Checked before any frame has run: the wide caption has no fade-in.
    EXPECT_EQ(wide().fade(), 1.0);
    EXPECT_EQ(wide().line(1)->text().view(), u"x2");
    frames();
    EXPECT_EQ(narrow().state(), caption_drawer_t::fading_out) << "its holder still lives, but the wide one took over";

    cockpit().push_caption({}, {}, wide_holder, 1);
    EXPECT_EQ(wide().line(0)->text().view(), u"Fire") << "two empty texts change nothing";
    frames(30);
    EXPECT_EQ(wide().state(), caption_drawer_t::shown);
}

TEST_F(Captions, AnExpiredRequestUnderALiveNewerOneStaysUntilTheNewerEnds) {
    auto older = std::make_shared<int>();
    auto newer = std::make_shared<int>();
    cockpit().push_caption(make_wide_string(u"Old"), {}, older, 0);
    cockpit().push_caption(make_wide_string(u"New"), {}, newer, 0);
    frames(40);
    // The older request ends beneath a live one. Requests are dropped from the back only, so this
    // one stays in the list and the caption does not change.
    older.reset();
    frames();
    EXPECT_EQ(narrow().line(0)->text().view(), u"New");
    // Now the newer request goes and the expired one behind it too, so "Old" does not come back
    // and the caption fades.
    newer.reset();
    frames();
    EXPECT_EQ(narrow().state(), caption_drawer_t::fading_out) << "both are gone from the back";
}

} // namespace
} // namespace velmora::Interface
