// An actor's fades, dips of opacity, floating and scaling, and its mark on the floor map, stepped frame by frame.

#include "data/support/data_folder.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/support/stage_records.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"
#include "support/damage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmora;
using namespace velmora::Interface;

using test::sprite_record;

// Record 1 is a plain sprite and record 2 carries the floats flag, so a test picks floating by the
// record it passes to add(). Time passes only through frame() and quarters(), which makes the
// value after a given number of steps exact.
class ActorTimers : public test::puppet_stage_t {
protected:
    ActorTimers() {
        set_floor_grid_size(12, 10);
        data.put_table(actor_table, {sprite_record(1), sprite_record(2, {actor_flag_t::floats})});
        marker_defer() = false;
    }
    // The flag behind marker_defer() outlives the fixture, and one test below leaves it true. It
    // is cleared on the way in and on the way out so that no other test starts with it set.
    ~ActorTimers() override { marker_defer() = false; }

    // Every actor is put on cell (4, 5), so only the unit, record, kind and fade flag tell them
    // apart.
    std::shared_ptr<actor_t> add(gameid::UNIT_ID unit, std::int32_t record = 1, std::int32_t kind = 1,
                                 std::uint8_t fade_flag = 1) {
        unit_actor_init_t init;
        init.unit = unit;
        init.record_id = record;
        init.kind = kind;
        init.fade_flag = fade_flag;
        init.cell_x = 4;
        init.cell_y = 5;
        return stage.add_actor(&init);
    }
    /// Steps of a quarter second: the fades move by a half each.
    void quarters(int n) {
        for (int i = 0; i < n; ++i) {
            frame(0.25);
        }
    }
    // Reads what the body ends up with rather than the actor's own fade factor, so a fade that
    // stopped acting on the body would show.
    static double opacity(const actor_t& actor) { return actor.body_implementation().opacity(); }

    // Declared before the stage and so destroyed after it: the actor table is there for as long as
    // the stage is.
    test::data_folder_t data;
    implement_t stage{layer()};
};

TEST_F(ActorTimers, AGradualFadeTakesHalfASecondEachWay) {
    const auto actor = add(1);
    // The first argument of fade() chooses in (true) or out (false), the second asks for it at
    // once instead of over half a second.
    actor->fade(false, false);
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0.5);
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0);
    // A finished fade-out keeps its factor on the actor, and that factor is what holds the body at
    // 0 in the two further steps.
    ASSERT_TRUE(actor->fade_factor());
    quarters(2);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0) << "it stays out";

    actor->fade(true, false);
    EXPECT_FALSE(actor->fade_factor()) << "the fade-in takes the factor over";
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0.5);
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1);
    // An opacity of 1 could also come from a leftover factor standing at 1, so the list itself has
    // to be empty.
    EXPECT_EQ(actor->body_implementation().looks().alphas.live().size(), 0u) << "no factor is left on the body";
}

TEST_F(ActorTimers, AFadeInDuringAFadeOutStopsTheFadeOut) {
    const auto actor = add(1);
    actor->fade(false, false);
    quarters(1);
    actor->fade(true, false);
    // The fade-in alone moves the factor from 0.5 to 1 in a quarter second; with the fade-out still running the two
    // would hold it at 0.5.
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1);
    quarters(2);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1);

    // The other way round: a fade-out halfway through a fade-in starts a new factor from 1.
    actor->fade(false, true);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0);
    actor->fade(true, false);
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0.5);
    actor->fade(false, false);
    // The two directions differ: a fade-in goes on from where the fade-out stood, but a fade-out
    // jumps from 0.5 back to 1 and then needs its full two quarters to reach 0.
    EXPECT_DOUBLE_EQ(opacity(*actor), 1) << "the fade-in's factor is dropped";
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0.5);
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0);
}

TEST_F(ActorTimers, ImmediateFadesAndActorsThatDoNotFade) {
    const auto actor = add(1);
    actor->fade(true, true);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1) << "nothing to fade in";
    actor->fade(false, true);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0);
    actor->fade(true, true);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1);

    // At once also while a gradual fade still runs, out or in.
    actor->fade(false, false);
    quarters(1);
    actor->fade(true, true);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1);
    quarters(1);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1) << "the fade-out does not go on";
    // An immediate fade-out gives the gradual fade-in something to undo; a quarter later it stands
    // at 0.5, and the immediate fade-in has to end it there.
    actor->fade(false, true);
    actor->fade(true, false);
    quarters(1);
    actor->fade(true, true);
    EXPECT_DOUBLE_EQ(opacity(*actor), 1);
    EXPECT_EQ(actor->body_implementation().looks().alphas.live().size(), 0u);

    const auto steady = add(2, 1, 1, 0);
    steady->fade(false, true);
    steady->fade(false, false);
    // Half a second is as long as a gradual fade-out would need to reach 0, so a fade that had
    // wrongly started would be seen in full.
    quarters(2);
    EXPECT_DOUBLE_EQ(opacity(*steady), 1) << "made without the fade flag";
}

TEST_F(ActorTimers, ADipOfOpacityFadesHoldsAndComesBack) {
    const auto actor = add(1);
    // The opacity to reach, the seconds in all, the seconds in and the seconds back. After 0.25 s
    // half of the way in is done, 1 - 0.5 x 0.5 = 0.75; at 1.75 s half of the way back is done,
    // 0.75 again. The ninth value, at 2.25 s, lies past the end.
    actor->time_alpha(0.5, 2, 0.5, 0.5);
    // In over 0.5 s, held until 1.5 s, back over the last 0.5 s, then the factor goes.
    const double expected[] = {0.75, 0.5, 0.5, 0.5, 0.5, 0.5, 0.75, 1, 1};
    for (const double value : expected) {
        quarters(1);
        EXPECT_DOUBLE_EQ(opacity(*actor), value);
    }
    EXPECT_EQ(actor->body_implementation().looks().alphas.live().size(), 0u);

    // With 0 s to fade in, the first frame already shows the full dip, however short that frame
    // is.
    actor->time_alpha(0.2, 1, 0, 0.5);
    frame(0.01);
    EXPECT_DOUBLE_EQ(opacity(*actor), 0.2) << "no time to fade in";
}

TEST_F(ActorTimers, ScalingMovesTheBaseScaleInAStraightLine) {
    const auto actor = add(1);
    actor->scale(2, 0);
    frame(0.01);
    EXPECT_FLOAT_EQ(actor->base_scale(), 2);
    EXPECT_FLOAT_EQ(actor->body_implementation().scale_y(), 2);
    // From 2 to 3 in 1 s: after 0.25 s the base is 2 + 1 x 0.25 = 2.25, and the remaining 0.75 s
    // bring it to 3.
    actor->scale(3, 1);
    quarters(1);
    EXPECT_FLOAT_EQ(actor->base_scale(), 2.25f);
    quarters(3);
    EXPECT_FLOAT_EQ(actor->base_scale(), 3);
    const std::shared_ptr<float> doubled = actor->add_scale(2);
    EXPECT_FLOAT_EQ(actor->body_implementation().scale_y(), 6) << "the tokens multiply the base";
}

TEST_F(ActorTimers, AFloatingUnitBobsAndStopsWhereItIs) {
    const auto actor = add(1, 2);
    ASSERT_TRUE(actor->floating());
    // Taken before the first frame, because the lift is added to the body's height on top of this
    // one.
    const float ground = actor->position()->y;
    frame(0.5);
    // 1 - cos(0.5) + 0.1
    EXPECT_FLOAT_EQ(actor->size_offset().y, 0.22241744f);
    EXPECT_FLOAT_EQ(actor->body_implementation().position.y, ground + 0.22241744f);

    // Time spent inverted does not count for the bobbing. Of the 1.5 s driven by the last check
    // only 1 s has moved the phase; counting the pause would give 1 - cos(1.5) + 0.1, about 1.03.
    const auto anchor = std::make_shared<int>();
    actor->invert_color(anchor, true);
    frame(0.5);
    EXPECT_FLOAT_EQ(actor->size_offset().y, 0.22241744f) << "inverted colours hold it";
    actor->invert_color(anchor, false);
    frame(0.5);
    // 1 - cos(1) + 0.1
    EXPECT_FLOAT_EQ(actor->size_offset().y, 0.5596977f) << "and it goes on from the same phase";

    actor->transform(1, 1, 1, 0);
    EXPECT_FALSE(actor->floating());
    frame(0.5);
    EXPECT_FLOAT_EQ(actor->size_offset().y, 0.5596977f) << "a record that does not float keeps the lift";
    // Had the old phase gone on, the lift would be near 0.56. From phase 0 a frame of 0.01 s adds
    // only 1 - cos(0.01), about 0.00005, to the lowest lift of 0.1.
    actor->transform(2, 1, 1, 0);
    frame(0.01);
    EXPECT_NEAR(actor->size_offset().y, 0.1f, 1e-4) << "floating starts again from the bottom";
}

TEST_F(ActorTimers, MarkersShowWhatIsInViewRevealedOrRemembered) {
    const auto scout = add(1, 1, 1);
    const auto chest = add(3, 1, 3);
    const auto guide = add(13, 1, 13);
    const auto nobody = add(20, 1, 0);
    // Unit 20 is in view but of kind 0, so it is neither shown nor remembered. Unit 13 is not in
    // view and shows all the same, without entering the remembered set.
    stage.track_markers({1, 3, 20});
    EXPECT_TRUE(scout->marker().shown);
    EXPECT_TRUE(chest->marker().shown);
    EXPECT_TRUE(chest->marker().remembered) << "kind 3 is remembered like the other kinds of 1 to 6";
    EXPECT_TRUE(guide->marker().shown) << "kind 13 always shows";
    EXPECT_FALSE(nobody->marker().shown) << "kind 0 never shows";
    EXPECT_EQ(stage.remembered_markers(), (std::set<gameid::UNIT_ID>{1, 3}));

    stage.mark({});
    EXPECT_TRUE(scout->marker().shown) << "seen once, shown for good";
    // track_markers() starts the remembered set anew from the units it is given, whereas mark()
    // leaves the set as it is.
    stage.track_markers({});
    EXPECT_TRUE(stage.remembered_markers().empty());
    EXPECT_TRUE(scout->marker().shown) << "the set is emptied, the marker's own flag stays";

    stage.reset_markers({1, 3, 13});
    EXPECT_FALSE(scout->marker().shown);
    EXPECT_FALSE(scout->marker().remembered);
    // Even a kind that always shows stays hidden after a reset until the next mark() works it out
    // again.
    EXPECT_FALSE(guide->marker().shown);
    stage.mark({});
    EXPECT_FALSE(scout->marker().shown) << "no reveal mask, out of view";
    EXPECT_TRUE(guide->marker().shown);

    // Out of view, a kind shows while its group's bit of the reveal mask is set.
    stage.reveal_mask = 0x10;
    stage.mark({});
    EXPECT_TRUE(chest->marker().shown);
    EXPECT_FALSE(scout->marker().shown);
    // The chest hides again as its bit goes: being shown by the mask does not count as having been
    // seen, unlike being in view.
    stage.reveal_mask = 0x04;
    stage.mark({});
    EXPECT_FALSE(chest->marker().shown);
    EXPECT_TRUE(scout->marker().shown);
    // Kinds may share a bit, as 5 and 6 do, and a kind with 0 cannot be revealed through the mask
    // at all.
    const std::pair<std::int32_t, std::uint8_t> bits[] = {{1, 0x04}, {2, 0x20}, {3, 0x10},  {4, 0x08}, {5, 0x40},
                                                          {6, 0x40}, {7, 0x02}, {12, 0x02}, {13, 0},   {14, 0}};
    for (const auto& [kind, bit] : bits) {
        EXPECT_EQ(marker_reveal_bit(kind), bit) << kind;
    }
}

TEST_F(ActorTimers, AUnitFadedOutInViewComesBackOnTheFrameAfterItsFade) {
    const auto scout = add(1);
    stage.track_markers({1});
    // Forgets the sighting that track_markers() has just made, so that a marker shown later can
    // only come from the watcher.
    stage.reset_markers({1});
    scout->fade(false, true);
    EXPECT_FALSE(scout->marker().shown) << "the fade factor holds it back";
    EXPECT_FALSE(scout->marker().watcher.expired());
    frame();
    EXPECT_FALSE(scout->marker().shown);
    // Dropping the fade factor does not touch the marker by itself; the watcher finds the hold
    // gone on the next frame, shows the marker and ends.
    scout->fade(true, true);
    EXPECT_FALSE(scout->marker().shown);
    frame();
    EXPECT_TRUE(scout->marker().shown);
    EXPECT_TRUE(scout->marker().remembered);
    EXPECT_TRUE(scout->marker().watcher.expired()) << "the watcher has ended";

    // Deferred, a unit in view waits a frame even without holds.
    const auto other = add(2);
    // Set by hand, since track_markers() would also update the marker before the flag is raised.
    other->marker().tracked = true;
    marker_defer() = true;
    other->marker().update(stage);
    EXPECT_FALSE(other->marker().shown);
    frame();
    EXPECT_TRUE(other->marker().shown);
    EXPECT_TRUE(marker_defer()) << "the watcher puts the flag back";
}

TEST_F(ActorTimers, TheUnitsSeenAreSavedUnderMarkerAndTakenBackOnce) {
    const auto scout = add(9, 1, 1);
    const auto chest = add(3, 1, 3);
    const auto guard = add(5, 1, 2);
    const auto guide = add(13, 1, 13);
    stage.track_markers({9, 3, 5, 13});
    stage.mark({});
    EXPECT_TRUE(scout->marker().shown) << "out of view, still shown once seen";

    const auto save = [&] {
        kdl_writer_t writer = kdl_writer_begin_object();
        writer.key("turn").put_int(4);
        // The set is written as one entry beside whatever else the writer holds. Its value is a
        // whole document of its own in binary form, which is why reading it below takes a second
        // kdl_deserialize().
        stage.save_markers(writer);
        return writer.finish();
    };
    const os::bytes_t document = save();
    const kdl_value_t root = kdl_deserialize(document);
    const kdl_value_t block = kdl_deserialize(root["marker"].to_binary());
    ASSERT_TRUE(block.is_array());
    std::vector<std::int32_t> listed;
    for (const kdl_value_t& id : block.elements()) {
        listed.push_back(id.to_int());
    }
    EXPECT_EQ(listed, (std::vector<std::int32_t>{3, 5, 9})) << "ascending, kind 13 is not in the set";
    EXPECT_EQ(save(), document) << "an unchanged set saves the same bytes";

    // Taking hands the saved ids to the caller and empties the stage's own set, so a save made
    // right after it still has the marker entry, but with an empty array.
    EXPECT_EQ(stage.take_saved_markers(root), (std::set<gameid::UNIT_ID>{3, 5, 9}));
    EXPECT_TRUE(stage.remembered_markers().empty()) << "the stage keeps none of them";
    const os::bytes_t emptied = save();
    EXPECT_TRUE(kdl_deserialize(kdl_deserialize(emptied)["marker"].to_binary()).elements().empty());
    stage.remember_marker(9);
    EXPECT_EQ(stage.remembered_markers(), (std::set<gameid::UNIT_ID>{9}));

    kdl_writer_t other = kdl_writer_begin_object();
    other.key("turn").put_int(4);
    const os::bytes_t without = other.finish();
    // A document without the marker entry counts as one in which nothing was seen.
    EXPECT_TRUE(stage.take_saved_markers(kdl_deserialize(without)).empty());

    // For damaged input the ids are not compared with the saved ones: the reading has to get
    // through, and no id it yields may be 0.
    test::feed_damaged(document, [&](os::byte_view_t bytes) {
        const kdl_value_t damaged = kdl_deserialize(bytes);
        for (const gameid::UNIT_ID unit : stage.take_saved_markers(damaged)) {
            EXPECT_NE(unit, 0);
        }
    });
}

} // namespace
