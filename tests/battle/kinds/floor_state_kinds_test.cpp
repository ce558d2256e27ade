/*
 * Covers the states that hold for a whole floor: darkness, stopped time, loss, alert and the
 * anacoustic state. A skill line gives the turns and strength, the kind's before_compute updates
 * world.states() and adds records that show the change, and the tests compare both. States stay in
 * the world between the uses of one test, so the order of the casts matters: a later cast renews
 * what an earlier one raised. Alert and anacoustic kinds come in raising and clearing pairs that
 * take a traits object, which selects the state and its texts. The last tests cover the usefulness
 * answers and two marker kinds that change nothing.
 */
#include "battle/act/perform_facade.h"
#include "battle/kinds/floor_state_kinds.h"
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/condition_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle::logic {
namespace {

using math::point_t;
using test::records_of;

// The lowest int in the text parameter means that the line names no text of its own, so the
// state's usual texts are used.
constexpr std::int32_t no_line = std::numeric_limits<std::int32_t>::min();

class FloorStates : public test::kinds_test_t {
protected:
    FloorStates() : kinds_test_t({"#####", "#111#", "#111#", "#####"}) {
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "258": "Slime"},
            "2": {"147": "alert again", "148": "alert", "200": "loss again", "201": "loss <unit>",
                  "244": "<unit> keeps time", "245": "<unit> stops time", "261": "quiet again", "262": "quiet",
                  "9": "own line"}})");
    }

    template <class Kind>
    bool run(use_t& use) {
        return use.make<Kind>()->before_compute(use.targets);
    }
    // These kinds take the traits as one more constructor argument, so they are built directly
    // here and not through use.make.
    template <class Kind>
    bool run_with(use_t& use, const alert_like_traits_t& traits) {
        return Kind(*use.order, use.user, use.footer_ids, use.request, use.definition, nullptr, traits)
            .before_compute(use.targets);
    }
    // Parameter 0 is the number of turns, with 0 used for clearing. Parameter 1 is a source
    // number, read back as 7 from the alert, and parameter 2 is the line's own text. The value
    // goes into scale and serves as darkness or alert level.
    info::skillinf_t line(std::int32_t turns, float value = 0, std::int32_t text = no_line) {
        info::skillinf_t made{.scale = value};
        made.params[0] = turns;
        made.params[1] = 7;
        made.params[2] = text;
        return made;
    }
};

TEST_F(FloorStates, DarknessShowsTheDarkerOfTheTwoSides) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({3, 1});
    struct cast_t {
        std::shared_ptr<unit::unit_t> by;
        float darkness;
        float shown;
    };
    // Each cast is darker than those before it, so the level shown is always its own: 3, then 5
    // over the hero's 3, then 7 over the slime's 5.
    for (const auto& [by, darkness, shown] :
         std::vector<cast_t>{{hero, 3.0f, 3.0f}, {slime, 5.0f, 5.0f}, {hero, 7.0f, 7.0f}}) {
        use_t use(by, line(0, darkness));
        EXPECT_TRUE(run<dark_kfh_t>(use));
        const auto dark = records_of<act::show_dark_so>(*use.order);
        ASSERT_EQ(dark.size(), 1u);
        EXPECT_FLOAT_EQ(dark[0]->level, shown);
    }
    // At 9 this would be the darkest of all, but coming from a trap it is refused and must leave
    // no record behind.
    use_t trap(hero, line(0, 9.0f));
    trap.request.trap_source = info::find_unitinf(test::statue);
    EXPECT_FALSE(run<dark_kfh_t>(trap));
    EXPECT_TRUE(trap.order->suborders.empty());
}

TEST_F(FloorStates, StoppedTimeAndTheLossStateOnlyEverGrow) {
    const auto hero = player({1, 1}, 0);
    {
        use_t first(hero, line(5));
        EXPECT_TRUE(run<the_world_t>(first));
        use_t shorter(hero, line(3));
        EXPECT_TRUE(run<the_world_t>(shorter));
        // The second cast asks for 3 turns while 5 are running, so 5 stays. It still answers true
        // and logs, with the text for time that is already stopped.
        EXPECT_EQ(world.states().stop_watch, 5);
        EXPECT_EQ(first.lines(), std::vector<std::u16string>{u"[80ffff]Hero[] stops time"});
        EXPECT_EQ(shorter.lines(), std::vector<std::u16string>{u"[80ffff]Hero[] keeps time"});
        const auto stops = records_of<act::the_world_so>(*shorter.order);
        ASSERT_EQ(stops.size(), 1u);
        // Even the cast that adds no turns carries a stop record, and its target is the world's
        // holder.
        EXPECT_EQ(stops[0]->target.lock(), world.holder);
    }
    {
        use_t trap(hero, line(4));
        trap.request.trap_source = info::find_unitinf(test::statue);
        // With force 0 the trap is refused. The same use is then run again with force 1, so the
        // event list holding only 13 also shows that the refusal wrote no code.
        trap.request.force = 0;
        EXPECT_FALSE(run<loss_t>(trap));
        EXPECT_FALSE(world.states().loss);
        EXPECT_TRUE(trap.order->suborders.empty());

        trap.request.force = 1;
        EXPECT_TRUE(run<loss_t>(trap));
        EXPECT_EQ(world.states().loss, 4);
        EXPECT_EQ(trap.order->use.event_codes, std::vector<std::int32_t>{13});
        EXPECT_EQ(trap.lines(), std::vector<std::u16string>{u"loss [80ffff]Hero[]"});
        // 6 turns exceed the 4 that are running, so here the state does grow; the text is the one
        // for renewal because a loss state was already there.
        use_t longer(hero, line(6));
        EXPECT_TRUE(run<loss_t>(longer));
        EXPECT_EQ(world.states().loss, 6);
        EXPECT_EQ(longer.lines(), std::vector<std::u16string>{u"loss again"});
    }
}

// Raising the state and playing it are separate steps: before_compute only adds the record, and
// execute places it on the stage's tracks. The holder's world is checked after facade.run(), once
// the effect has been played.
TEST_F(FloorStates, StoppedTimeHandsTheStagesTokenToTheFloorRunWhenItPlays) {
    const auto hero = player({1, 1}, 0);
    use_t use(hero, line(5));
    ASSERT_TRUE(run<the_world_t>(use));
    test::perform_facade_t facade;
    const Interface::node_ptr origin = facade.front_driver()->push(facade.logged({}));
    Interface::stage_timeline_t tracks{facade, origin, origin};
    // The order keeps a plain pointer to this local, so tracks must live until the records have
    // been executed.
    use.order->tracks = &tracks;
    act::timing_t timing{.at_end = 0.5};
    for (const auto& suborder : use.order->suborders) {
        if (auto* stop = dynamic_cast<act::the_world_so*>(suborder.get())) {
            stop->execute(facade, *use.order, timing);
        }
    }
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(facade.shown, testing::ElementsAre("the_world @30"));
    EXPECT_NE(world.holder->world, nullptr);
}

TEST_F(FloorStates, TheAlertStartsRenewsWithItsTraitsTextsAndClears) {
    const auto slime = enemy({3, 1});
    // Clearing an alert that was never raised answers false and records nothing.
    use_t none(slime, line(2));
    EXPECT_FALSE(run_with<dealert_t>(none, alert_traits()));
    EXPECT_TRUE(none.order->suborders.empty());

    use_t first(slime, line(3, 0.5f));
    EXPECT_TRUE(run_with<alert_t>(first, alert_traits()));
    use_t again(slime, line(2, 0.25f));
    EXPECT_TRUE(run_with<alert_t>(again, alert_traits()));
    // A text of its own, number 9, takes the place of the renewal text even though an alert is
    // already running.
    use_t own(slime, line(1, 0.75f, 9));
    EXPECT_TRUE(run_with<alert_t>(own, alert_traits()));
    EXPECT_EQ(first.lines(), std::vector<std::u16string>{u"alert"});
    EXPECT_EQ(again.lines(), std::vector<std::u16string>{u"alert again"});
    EXPECT_EQ(own.lines(), std::vector<std::u16string>{u"own line"});
    ASSERT_TRUE(world.states().alert);
    // The turns keep the highest of 3, 2 and 1, so a shorter renewal does not cut the alert short.
    // The level of 0.75 is the highest of the three casts and also the last one.
    EXPECT_EQ(world.states().alert->turns, 3);
    EXPECT_FLOAT_EQ(world.states().alert->level, 0.75f);
    EXPECT_EQ(world.states().alert->source, 7);
    ASSERT_EQ(records_of<act::show_alert_so>(*first.order).size(), 1u);
    EXPECT_TRUE(records_of<act::show_alert_so>(*first.order)[0]->on);

    use_t clear(slime, line(0));
    EXPECT_TRUE(run_with<dealert_t>(clear, alert_traits()));
    EXPECT_FALSE(world.states().alert);
    ASSERT_EQ(records_of<act::show_alert_so>(*clear.order).size(), 1u);
    EXPECT_FALSE(records_of<act::show_alert_so>(*clear.order)[0]->on);
}

TEST_F(FloorStates, EveryAnacousticChangeShowsEveryUnitsConditionsRefusedOrNot) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({3, 1});
    use_t clear(hero, line(0));
    EXPECT_FALSE(run_with<deanacoustic_t>(clear, anacoustic_traits()));
    EXPECT_TRUE(records_of<act::show_anacoustic_so>(*clear.order).empty());
    // One record each for the hero and the slime. They are written although nothing was cleared
    // and the answer is false; only the record showing the state itself is held back.
    EXPECT_EQ(records_of<act::actor_condition_so>(*clear.order).size(), 2u);

    use_t trap(slime, line(3));
    trap.request.trap_source = info::find_unitinf(test::statue);
    trap.request.force = 0;
    EXPECT_FALSE(run_with<anacoustic_t>(trap, anacoustic_traits()));
    EXPECT_EQ(records_of<act::actor_condition_so>(*trap.order).size(), 2u);

    use_t raise(slime, line(3));
    EXPECT_TRUE(run_with<anacoustic_t>(raise, anacoustic_traits()));
    EXPECT_TRUE(world.states().anacoustic);
    // Alert and anacoustic share their machinery but are stored apart, so raising one must not set
    // the other.
    EXPECT_FALSE(world.states().alert);
    EXPECT_EQ(raise.lines(), std::vector<std::u16string>{u"quiet"});
    use_t clear_now(hero, line(0));
    EXPECT_TRUE(run_with<deanacoustic_t>(clear_now, anacoustic_traits()));
    EXPECT_FALSE(world.states().anacoustic);
    EXPECT_EQ(records_of<act::show_anacoustic_so>(*clear_now.order).size(), 1u);
}

TEST_F(FloorStates, NpcsRaiseStatesOnlyWhereTheyReachAndClearThemOnlyForThePlayersSide) {
    const auto hero = player({1, 1}, 0);
    const auto near = enemy({2, 1});
    const auto far = enemy({3, 2});
    bool hero_in_zone = false;
    // The hook compares addresses, so only the hero can be in a zone, and the captured flag
    // switches that on and off between the checks.
    use_hooks().stands_in_zone = [&](const unit::unit_t& unit) { return &unit == hero.get() && hero_in_zone; };

    EXPECT_EQ(alert_useful(*near, *hero), usefulness_t::useful);
    EXPECT_EQ(alert_useful(*far, *hero), usefulness_t::useless);
    // From (3, 2) the ordinary enemy does not reach the hero at (1, 1), but with the boss bit set
    // it does. The bit stays set for the checks below, including the anacoustic one.
    far->type |= unit::type_bit::boss;
    EXPECT_EQ(alert_useful(*far, *hero), usefulness_t::useful);
    EXPECT_EQ(anacoustic_useful(*far, *hero), usefulness_t::useful);
    hero_in_zone = true;
    EXPECT_EQ(alert_useful(*far, *hero), usefulness_t::useless);
    hero_in_zone = false;
    EXPECT_EQ(loss_useful(*near, *hero), usefulness_t::useful);
    EXPECT_EQ(loss_useful(*hero, *near), usefulness_t::useless);

    EXPECT_EQ(dealert_useful(*hero, *near), usefulness_t::useless);
    // The fields are turns, level and source. With alert and loss already running, raising them
    // again is useless to the enemy, while clearing the alert becomes useful to the hero.
    world.states().alert = global_state_t::alert_t{2, 0.5f, 0};
    world.states().loss = 2;
    EXPECT_EQ(alert_useful(*near, *hero), usefulness_t::useless);
    EXPECT_EQ(loss_useful(*near, *hero), usefulness_t::useless);
    EXPECT_EQ(dealert_useful(*hero, *near), usefulness_t::useful);
    EXPECT_EQ(dealert_useful(*near, *hero), usefulness_t::useless);
    // No anacoustic state was raised here, so there is nothing to clear even for the player's
    // side.
    EXPECT_EQ(deanacoustic_useful(*hero, *near), usefulness_t::useless);
}

TEST_F(FloorStates, TheMarkersSucceedOnEveryTarget) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({2, 1});
    use_t use(hero, line(0));
    auto& target = use.target(slime);
    // Grade 1 stands for a miss, and both markers still answer true for it.
    auto& subject = use.subject(*slime, 1);
    EXPECT_TRUE(use.make<hit_t>()->is_hit(target));
    EXPECT_TRUE(use.make<hit_t>()->apply(subject, target));
    EXPECT_TRUE(use.make<nothing_t>()->apply(subject, target));
    EXPECT_TRUE(use.order->suborders.empty());
}

} // namespace
} // namespace velmora::battle::logic
