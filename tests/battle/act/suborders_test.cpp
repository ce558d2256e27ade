/*
 * Schedules single suborders, and at the end a whole action, on a test stage and compares the
 * stage's log with the expected lines. Calling execute queues commands at moments taken from a
 * timing_t, and run() performs them later, so a test can drop an object between the two. Log lines
 * end in the frame, at 60 to the second: 0.5 s is @30. The last test also swaps the part makers
 * and the motion table, which outlive a test, and must put them back.
 */
#include "battle/act/action.h"
#include "battle/act/context.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/motion.h"
#include "battle/act/part_kinds.h"
#include "battle/act/perform_facade.h"
#include "battle/act/playing.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "core/driver/container.h"
#include "data/support/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

using testing::Contains;
using testing::ElementsAre;

TEST(SteppedMoments, ComeJustBeforeTheirTimeOnAPointOfTheirOwn) {
    // The step goes to the neighbouring double nearer zero, so a negative time grows: -0.25
    // becomes -0.24999999999999997. Zero and NaN have no such neighbour and come back as they are.
    EXPECT_EQ(just_before(1.0), 0.9999999999999999);
    EXPECT_EQ(just_before(-0.25), -0.24999999999999997);
    EXPECT_EQ(just_before(0.0), 0.0);
    EXPECT_TRUE(std::isnan(just_before(std::numeric_limits<double>::quiet_NaN())));

    playing_t play;
    timing_t timing{.at_contact = 1.0, .at_impact = 1.0};
    update_detect_so detect;
    detect.detect = 3;
    detect.execute(play.facade, play.performance, timing);
    touch_ladar_so touched({5, 6});
    touched.execute(play.facade, play.performance, timing);
    // The track tells adjacent doubles apart and gives each a point of its own, although both
    // moments round to frame 60 in the log.
    EXPECT_NE(play.tracks.stage_track().at(1.0), play.tracks.stage_track().at(0.9999999999999999));
    ASSERT_TRUE(play.facade.run());
    EXPECT_THAT(play.facade.shown, ElementsAre("set_marker_mode 3 @60", "touch_radar 2 @60"));
}

TEST(SteppedMoments, ANaNTimeIsTheStartAndNotAPlaceOnTheTimeline) {
    playing_t play;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    timing_t timing{.at_contact = nan, .at_impact = nan};
    // This local owner has to outlive run(), since the queued hide looks for its target only when
    // it is performed.
    auto target = std::make_shared<int>(0);
    hide_marker_t hidden;
    hidden.target = target;
    hidden.execute(play.facade, play.performance, timing);
    begin_hug_so hug;
    hug.id = 4;
    hug.partner = 5;
    hug.execute(play.facade, play.performance, timing);
    touch_ladar_so touched({5});
    touched.execute(play.facade, play.performance, timing);
    // Every one of them is at the mark for 0, which is the origin after a wait of nothing.
    EXPECT_EQ(play.tracks.stage_track().at(nan), play.tracks.stage_track().at(0.0));
    ASSERT_TRUE(play.facade.run());
    EXPECT_THAT(play.facade.shown, ElementsAre("hide_marker @0", "begin_hug 4 5 @0", "touch_radar 1 @0"));

    // A target that is gone by then is not hidden.
    playing_t later;
    hide_marker_t gone;
    // The temporary is the only owner and the suborder does not keep it alive, so the target has
    // already expired when this statement ends.
    gone.target = std::make_shared<int>(0);
    gone.execute(later.facade, later.performance, timing);
    ASSERT_TRUE(later.facade.run());
    EXPECT_TRUE(later.facade.shown.empty());
}

TEST(TheWorld, TheTokenGoesToItsHolderOnlyWhileTheHolderLives) {
    for (const bool kept : {true, false}) {
        playing_t play;
        timing_t timing{.at_end = 0.5};
        auto holder = std::make_shared<world_holder_t>();
        the_world_so world;
        world.target = holder;
        world.execute(play.facade, play.performance, timing);
        // Dropping the holder after execute but before run() shows that the queued command does
        // not own it. The command is still performed at frame 30; only the handover of the token
        // falls away.
        if (!kept) {
            holder.reset();
        }
        ASSERT_TRUE(play.facade.run());
        EXPECT_THAT(play.facade.shown, ElementsAre("the_world @30"));
        if (kept) {
            EXPECT_NE(holder->world, nullptr);
        }
    }
}

TEST(EffectSuborder, AimsAtTheMiddleOfItsOwnAreaAndAnUndefinedCornerGivesNoCell) {
    playing_t play;
    timing_t timing{.at_contact = 0.5};
    effect_so first;
    first.effect = 12;
    first.area = {2, 2, 3, 3};
    // The offset counts from contact: 0.5 - 0.5 = 0, hence @0 and not @30.
    first.offset = -0.5;
    // The user's race and type word go with the area, as an action's source.
    first.user_type = 0x0102;
    first.user_race = 30;
    first.execute(play.facade, play.performance, timing);
    effect_so second;
    second.effect = 13;
    // The smallest int32 stands for an undefined corner. The effect is still played, with the same
    // 1/1 counts as the first.
    second.area = {std::numeric_limits<std::int32_t>::min(), 2, 3, 3};
    second.late = true;
    second.execute(play.facade, play.performance, timing);
    ASSERT_TRUE(play.facade.run());
    EXPECT_THAT(play.facade.shown, ElementsAre("effect 12 1/1 by 30/258 @0", "effect 13 1/1 @0"));
}

/// A whole action through the act orders, with the game's parts: every part's commands end and nothing is left.
TEST(ActionPerformance, EveryPartEndsAndNoReferenceIsLeft) {
    // A copy, because part_makers() gives access to the shared table that connect_motion_parts()
    // changes.
    const auto saved = part_makers();
    connect_motion_parts();
    test::data_folder_t data;
    // The step, blow and effect start with the motion. [1024, 0] moves the entries after it to
    // contact, and [1024, 0.1] puts the last two 0.1 s later.
    data.put_document(u"btMotion", R"({"35": {"0": [[1], [16, 0.25], [5, 900], [1024, 0], [2, 3], [4, 52],
        [3, "hit01", 1.0, true], [9, 0.5, 0.25], [1024, 0.1], [15, 2], [21, 1.5, 0.5, 0.1, 0.1]]}})");
    // Drops a table read earlier, so that motion 35 is looked up in the document put above.
    reset_motion_table();
    test::perform_facade_t facade;
    facade.effect_times = {.first = 0.3, .second = 0.2, .third = 0.9};
    auto strike = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    strike->motion = 35;
    strike->user.id = 4;
    strike->user.direction = 2;
    subject_t& blown = strike->subjects.emplace_back();
    blown.id = 8;
    blown.present = true;
    // Grade 3 counts as strong without the strong flag being set. That is what turns "hit01" into
    // ef073 and mark 52 into 50.
    blown.hit_grade = 3;
    blown.area = {2, 2, 3, 3};
    blown.shown_area = {6, 2, 7, 3};
    // The target flies from 2,2 to 6,2 and meets unit 9 at 4,2, half way. At 0.25 s a cell the
    // flight takes 1.0 s and the crash comes 0.5 s in.
    blown.link = std::make_unique<link_record_t>(link_record_t{.id = 9, .cell = {4, 2}});
    blown.pileups = std::make_shared<pileup_t>();
    blown.pileups->id = 9;
    blown.pileups->area = {4, 2, 5, 3};
    blown.pileups->shown_area = {7, 2, 8, 3};
    // A plain pointer into the action's own subjects, so it is valid only as long as the action
    // lives.
    strike->show.hits.push_back(&blown);
    const std::weak_ptr<action_t> watched = strike;
    const std::weak_ptr<pileup_t> crash = blown.pileups;
    order_list_t orders{strike, std::make_shared<turnend_t>()};
    // The list must be the last owner here; otherwise the expiry checks below would fail because
    // of this test's own reference.
    strike.reset();
    run_orders(facade, orders);
    orders.clear();
    // Checked before run(), so commands still waiting on the stage may not hold the action or its
    // pile-up either.
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(crash.expired());
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    // The strong hit swaps the sound; the pile-up is announced and blown; the strong single hit gets mark 50.
    EXPECT_THAT(facade.shown, Contains(testing::StartsWith("sound ef073")));
    EXPECT_THAT(facade.shown, Contains(testing::StartsWith("sound sb005")));
    EXPECT_THAT(facade.shown, Contains(testing::StartsWith("rs_volume 8 50")));
    EXPECT_THAT(facade.shown, Contains(testing::StartsWith("move2 9")));
    // Comes from entry 21, whose first value is the scale. Matching by prefix leaves the duration
    // and the frame open.
    EXPECT_THAT(facade.shown, Contains(testing::StartsWith("scale_actor 8 1.5")));
    part_makers() = saved;
    // Without this, a later test could still find motion 35 from this test's document.
    reset_motion_table();
}

} // namespace
} // namespace velmora::battle::act
