/*
 * Runs battle suborders against a facade that writes down what would be shown, and compares that
 * log with the expected lines. A test fills a timing record and a suborder and calls execute,
 * which queues the work; run() then plays the frames, and a line in `shown` ends with "@" and its
 * frame. There are 60 frames to a second, so a time of 0.5 is "@30". Tokens, anchors and flags are
 * shared pointers, and who still holds them during the run decides part of the outcome.
 */
#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/perform_facade.h"
#include "battle/act/playing.h"
#include "battle/act/records.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ActorSuborders, AnErasedActorFadesForItsDelayAndItsTokenGoesOnlyAfterTheErasing) {
    playing_t play;
    timing_t timing{.at_contact = 0.5};
    erase_actor_t erased(8);
    // The delay lies between the fade and the erasing: contact at 0.5 s is frame 30, and 0.5 s
    // more is frame 60. The order for 9 has no delay set, so it erases at 30 without a fade.
    erased.delay = 0.5;
    erased.execute(play.facade, play.performance, timing);
    erase_actor_t at_once(9);
    at_once.execute(play.facade, play.performance, timing);
    ASSERT_TRUE(play.facade.run());
    EXPECT_THAT(play.facade.shown,
                ElementsAre("fade_actor 8 0 @30", "erase_actor 9 @30", "erase_actor 8 @60", "let go hidden 8 @60"));
}

TEST(ActorSuborders, AVanishingFoeHoldsItsDeathPoseUnlessItKeepsItsActor) {
    for (const bool keep : {false, true}) {
        playing_t play;
        timing_t timing{.at_settle = 1.0};
        dead_to_hide_like_so vanished(8, 0);
        vanished.keep_actor = keep;
        vanished.execute(play.facade, play.performance, timing);
        ASSERT_TRUE(play.facade.run());
        // With keep_actor the log has neither the watched motion nor a token to let go. Without it
        // the motion's token is released in the same frame, 60 for a settle time of 1.0.
        if (keep) {
            EXPECT_THAT(play.facade.shown, ElementsAre("dead 8 at once @60"));
        } else {
            EXPECT_THAT(play.facade.shown,
                        ElementsAre("watched_motion 8 7 @60", "dead 8 @60", "let go motion 8 7 @60"));
        }
        EXPECT_TRUE(play.facade.all_let_go());
    }
}

TEST(ActorSuborders, ShownAndHiddenEntriesShowOnceAndOnlyWhileTheirAnchorLives) {
    playing_t play;
    timing_t timing{.at_contact = 0.5};
    auto anchor = std::make_shared<int>(0);
    shows_so<3> shows;
    // The anchor of 9 is a temporary that the test does not hold, so 9 never gets into the log,
    // while `anchor` lives to the end of the test.
    shows.entries = {{8, anchor}, {9, std::make_shared<int>(0)}};
    shows.execute(play.facade, play.performance, timing);
    shows.execute(play.facade, play.performance, timing);
    hides_so<5> hides;
    hides.entries = {{10, 0.25, anchor}};
    hides.execute(play.facade, play.performance, timing);
    ASSERT_TRUE(play.facade.run());
    // Selector 3 is the second time, 5 the third (0 here).
    EXPECT_THAT(play.facade.shown, ElementsAre("fade_actor 10 0.25 @0", "show_actor 8 @30"));
}

TEST(HudSuborders, ASplitChangePopsItsMainPartAtOnceAndTheRestLater) {
    playing_t play;
    const hp_ex loss{.before = 20, .after = 15, .maximum = 20, .total = -5};
    // -5 less the split 0.3 is -5.3: shown at once, the 0.3 after 0.4 s.
    std::ignore = present_hp_change(play.facade, play.origin, 8, party_bit::companion, {}, &loss, 1, 0.3);
    // A gain of 0.1 that finds the gauge full shows 0; less the split it is -0.3, under half a point: only the split
    // pops, and the point comes back as it was.
    const hp_ex small{.before = 20, .after = 20, .maximum = 20, .total = 0.1};
    const push_point_t same = present_hp_change(play.facade, play.origin, 9, 0, {}, &small, 0, 0.3);
    // Without a change nothing is logged for 10, and the caller gets its own point back.
    EXPECT_EQ(present_hp_change(play.facade, play.origin, 10, 0, {}, nullptr, 0, 0), play.origin);
    ASSERT_TRUE(play.facade.run());
    // The companion's party bit brings the update_valet_hp line, which 9, with party 0, lacks. The
    // split of 0.3 pops as 0 at frame 24, which is 0.4 s.
    EXPECT_THAT(play.facade.shown,
                ElementsAre("update_valet_hp 8 15/20 @0", "footer_hp 8 15/20 0 @0", "pop_number 8 -5 loss @0",
                            "footer_hp 9 20/20 0 @0", "pop_number 8 0 @24", "pop_number 9 0 @24"));
    EXPECT_EQ(same, play.origin);
}

TEST(HudSuborders, ALevelUpUpdatesTheEntryThenPopsAndAGuardedLineIsDroppedWhenItsFlagIsSet) {
    playing_t play;
    timing_t timing{.at_contact = 0.25, .at_settle = 0.5};
    show_levelup_t level;
    level.party = party_bit::player;
    level.id = 1;
    level.data_id = 7;
    level.hp = 30;
    level.max_hp = 40;
    level.gained = 1;
    level.with_sound = true;
    level.execute(play.facade, play.performance, timing);
    // The test shares this flag with the order and sets it after execute but before run. That the
    // line is dropped shows that the flag is looked at when the line's time comes, not when it is
    // queued.
    auto skip = std::make_shared<bool>(false);
    log_line_t dropped(3, u"dropped");
    dropped.holder = skip;
    dropped.execute(play.facade, play.performance, timing);
    log_line_t kept(3, u"kept");
    kept.holder = std::make_shared<bool>(false);
    kept.execute(play.facade, play.performance, timing);
    *skip = true;
    ASSERT_TRUE(play.facade.run());
    EXPECT_THAT(play.facade.shown,
                ElementsAre("push_log 0 kept @15", "update_player_lv 7 @30", "update_player_hp 30/40 @30",
                            "pop_mark 1 se076 @30", "footer_hp 1 30/40 0 @30"));
}

TEST(ScreenSuborders, AShakeWithALeadIsCentredOnItsMark) {
    playing_t play;
    timing_t timing{.at_contact = 1.0, .at_react = 2.0};
    shake_so centred(0.5);
    // The shake lasts 0.5 s, 30 frames, so for its middle to fall on contact at frame 60 it starts
    // at 45.
    centred.duration = 0.5;
    centred.lead = 0.5;
    centred.execute(play.facade, play.performance, timing);
    shake_so late(0.25);
    // The flag moves the shake to the react time, 2.0 s or frame 120, and without a lead it starts
    // right there.
    late.flag = true;
    late.execute(play.facade, play.performance, timing);
    ASSERT_TRUE(play.facade.run());
    EXPECT_THAT(play.facade.shown, ElementsAre("shake 0.5 0.5 @45", "shake 0.25 0.5 @120"));
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST(ActorSuborders, ErasedActorsGoSideBySideAfterTheirEffectOnceTheHeldObjectIsLetGo) {
    playing_t play;
    timing_t timing{.at_contact = 0.5, .at_react = 1.0};
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    erase_actors_t erased({8, 9});
    // Moved, not copied: with an owner left in the test `watched` could not expire. It has expired
    // while `erased` is still in scope, so the order does not keep the object either.
    erased.held = std::move(held);
    // This takes the react time, frame 60, in place of contact at 30. Both actors go in that
    // frame, each after its own effect line.
    erased.late = true;
    erased.effect = 700;
    erased.execute(play.facade, play.performance, timing);
    ASSERT_TRUE(play.facade.run());
    EXPECT_TRUE(watched.expired());
    EXPECT_THAT(play.facade.shown, ElementsAre("erase_effect 8 700 @60", "erase_actor 8 @60", "erase_effect 9 700 @60",
                                               "erase_actor 9 @60"));
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

/// Adds actors to the stage log, at the cell and direction the unit has when the stage takes it.
class AddActor : public testing::Test {
protected:
    AddActor() {
        // The row has to be in the table before find_unitinf looks for 0x100 below.
        store.data.put_table(
            info::unit_table,
            {{.id = 0x100, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}}});
        unit::unit_hooks() = {};
        saved_ = unit_actor_pusher();
        // `current` is read at the call, so one pusher serves the log of each case in turn. The
        // text is built then too, and so tells where the unit stands at the call, not when the
        // returned node plays.
        unit_actor_pusher() = [this](Interface::interface_t& /*facade*/, unit::unit_t& shown) {
            return current->facade.logged("push_actor " + std::to_string(shown.id()) + " at " +
                                          std::to_string(shown.rect.left) + "," + std::to_string(shown.rect.top) +
                                          " facing " + std::to_string(shown.dir));
        };
        std::int32_t serial = 1;
        foe = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(0x100), {1, 1}, 2,
                                                              0x100, {1, 2, 3, 4}, nullptr),
                                    true, 1);
    }
    ~AddActor() override {
        // The pusher outlives the test and the lambda holds `this`, so the old one must be back
        // before the fixture goes.
        unit_actor_pusher() = saved_;
        unit::unit_hooks() = {};
    }

    test::fresh_store_t store;
    // Null until the test points it at its own stage, which it has to do before execute.
    playing_t* current = nullptr;
    std::shared_ptr<unit::enemy_unit_t> foe;

private:
    hook_t<Interface::node_ptr(Interface::interface_t&, unit::unit_t&)> saved_;
};

TEST_F(AddActor, AnActorAppearsAsTheUnitStoodWithItsEntryStyle) {
    struct case_t {
        std::int32_t entry;
        std::vector<std::string> shown;
    };
    const std::string pushed = "push_actor " + std::to_string(foe->id()) + " at 4,5 facing 6";
    const std::string id = std::to_string(foe->id());
    // Contact at 0.5 s is frame 30. Styles 2 and 3 make the actor at 42, 12 frames after the mark,
    // and the footer waits with it. The one second of styles 1 and 4 ends at frame 90.
    const std::vector<case_t> cases{
        {2, {"rs_volume " + id + " 35 @30", pushed + " @42", "footer_hp " + id + " 20/30 0 @42"}},
        {0, {pushed + " @30", "footer_hp " + id + " 20/30 0 @30"}},
        {6, {pushed + " @30", "footer_hp " + id + " 20/30 0 @30"}},
        {3, {"rs_volume " + id + " 32 @30", pushed + " @42", "footer_hp " + id + " 20/30 0 @42"}},
        // Dropped from a height of 10, landing a second later in singly 41.
        {1,
         {pushed + " @30", "set_height " + id + " 10 @30", "subside " + id + " 1 @30",
          "footer_hp " + id + " 20/30 0 @30", "rs_volume " + id + " 41 @90"}},
        // Hidden for a second, then faded in.
        {4,
         {pushed + " @30", "fade_actor " + id + " 0 @30", "footer_hp " + id + " 20/30 0 @30",
          "let go hidden " + id + " @90"}},
        {5, {pushed + " @30", "motion " + id + " ENTRY 0 @30", "footer_hp " + id + " 20/30 0 @30"}},
    };
    // A copy, since the unit takes the shown cell for a while and the checks after execute need
    // its first place. The cases share this one unit.
    const math::rect_t own = foe->rect;
    for (const case_t& test : cases) {
        playing_t play;
        current = &play;
        add_actor_t added;
        added.unit = foe;
        added.id = foe->id();
        added.shown_cell = {4, 5};
        added.shown_dir = 6;
        added.shown_hp = 20;
        added.shown_max = 30;
        added.entry = test.entry;
        timing_t timing{.at_contact = 0.5};
        added.execute(play.facade, play.performance, timing);
        // The unit is back where the rules have it at once.
        EXPECT_EQ(foe->rect.left, own.left);
        EXPECT_EQ(foe->rect.top, own.top);
        ASSERT_TRUE(play.facade.run());
        // Style 2 marks the cell at the second time and makes the actor 0.2 s later; 0 and 6 make it at once.
        EXPECT_EQ(play.facade.shown, test.shown) << test.entry;
    }
    // While the fade token lives the new actor is faded with it.
    playing_t play;
    current = &play;
    add_actor_t added;
    added.unit = foe;
    added.id = foe->id();
    added.shown_cell = {4, 5};
    added.shown_dir = 6;
    // `fade` keeps the token alive through the run, which brings the fade line. The hit points are
    // left unset here, so the footer shows 0/0.
    auto fade = std::make_shared<int>(0);
    added.fade_token = fade;
    timing_t timing{.at_contact = 0.5};
    added.execute(play.facade, play.performance, timing);
    ASSERT_TRUE(play.facade.run());
    EXPECT_THAT(play.facade.shown,
                ElementsAre(pushed + " @30", "fade_actor " + id + " 0 @30", "footer_hp " + id + " 0/0 0 @30"));
}

} // namespace
} // namespace velmora::battle::act
