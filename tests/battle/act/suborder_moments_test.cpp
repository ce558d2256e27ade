/*
 * Runs single suborders against a facade that writes a log line for each command, and checks which
 * lines appear, in what order and at which frame. A suborder is executed with fixed times, which
 * puts its commands on the stage tracks; running the facade then plays them, and the finished log
 * is compared whole, so an extra, missing or swapped line fails a test. Times are in seconds and
 * the log is in frames, sixty to the second, so 0.7 ends up as "@42". Most tests are tables of
 * cases, each played on a fresh fixture; the rest build their records by hand, because they need
 * constructor arguments, two suborders in one run or a look at state after it.
 */
#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/perform_facade.h"
#include "battle/act/playing.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "core/driver/container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using UNIT_ID = gameid::UNIT_ID;

/// The act facade with the HUD, marker and actor-state commands logged at the frame they run, and the counts of the
/// fades asked for.
class moments_facade_t : public test::perform_facade_t {
public:
    // Unnamed parameters do not reach the log here or in the overrides below, so a case that
    // passes says nothing about the holder or the immediate flag.
    node_ptr show_scope(std::int32_t kind, const watched_t& /*holder*/, bool /*immediate*/) override {
        return logged("show_scope " + std::to_string(kind));
    }
    // Logs the size of the set, not its members, and a null set reads the same as an empty one:
    // both give "marker 0".
    node_ptr marker(std::shared_ptr<const Interface::unit_set_t> marked) override {
        return logged("marker " + std::to_string(marked ? marked->size() : 0));
    }
    // std::to_string has no bool overload, so flags are promoted to int and appear as 0 or 1 in
    // the expected lines.
    node_ptr blind_markers(bool blind) override { return logged("blind_markers " + std::to_string(blind)); }
    node_ptr reset_marker(const Interface::unit_set_t& units) override {
        return logged("reset_marker " + std::to_string(units.size()));
    }
    node_ptr reveal_floor(bool force) override { return logged("reveal_floor " + std::to_string(force)); }
    node_ptr end_hug(UNIT_ID unit) override { return logged("end_hug " + std::to_string(unit), unit); }
    node_ptr change_dp(std::int32_t dp, bool /*immediate*/) override {
        return logged("change_dp " + std::to_string(dp));
    }
    node_ptr update_mp(std::int32_t current, std::int32_t maximum) override {
        return logged("update_mp " + std::to_string(current) + "/" + std::to_string(maximum));
    }
    node_ptr update_tp(UNIT_ID unit, std::int32_t tp, std::int32_t maximum, bool /*flag*/) override {
        return logged("update_tp " + std::to_string(unit) + " " + std::to_string(tp) + "/" + std::to_string(maximum));
    }
    // Only the number of icons is logged: conditions of {5} show as 1, not 5.
    node_ptr actor_condition(UNIT_ID unit, const std::vector<std::int32_t>& icons,
                             const std::vector<Interface::aura_t>& /*auras*/) override {
        return logged("actor_condition " + std::to_string(unit) + " " + std::to_string(icons.size()), unit);
    }
    node_ptr change_aura(UNIT_ID unit, const Interface::aura_t& aura, bool /*on*/) override {
        return logged("change_aura " + std::to_string(unit) + " " + std::to_string(aura.kind), unit);
    }
    node_ptr set_passive(UNIT_ID unit, std::int32_t passive, bool /*on*/, bool /*restart*/) override {
        return logged("set_passive " + std::to_string(unit) + " " + std::to_string(passive), unit);
    }
    node_ptr add_valet(UNIT_ID unit, std::int32_t /*actor_id*/, std::int32_t /*level*/, double /*hp*/,
                       double /*max_hp*/, std::int32_t /*order*/, bool /*ordered*/) override {
        return logged("add_valet " + std::to_string(unit));
    }
    node_ptr show_alert(bool on) override { return logged("show_alert " + std::to_string(on)); }
    node_ptr show_anacoustic(bool on) override { return logged("show_anacoustic " + std::to_string(on)); }
    node_ptr show_loss(bool on, bool /*immediate*/) override { return logged("show_loss " + std::to_string(on)); }
    node_ptr ignite_actor(UNIT_ID unit, bool on, bool /*reset_marker*/) override {
        return logged("ignite_actor " + std::to_string(unit) + " " + std::to_string(on), unit);
    }
    node_ptr watch_with_actor(UNIT_ID unit, const watched_t& /*watched*/) override {
        return logged("watch_with_actor " + std::to_string(unit), unit);
    }
    // Notes the count, then leaves the log line to the base facade. The count is stored when the
    // fade is asked for, not when it plays, and is kept apart because the expected fade_actor
    // lines do not include it.
    node_ptr fade_actor(UNIT_ID unit, const watched_t& anchor, const Interface::fade_key_t& from,
                        const Interface::fade_key_t& to, std::int32_t count, double alpha) override {
        fade_counts.push_back(count);
        return test::perform_facade_t::fade_actor(unit, anchor, from, to, count, alpha);
    }

    // In the order the fades were asked for, which need not be the order of their frames.
    std::vector<std::int32_t> fade_counts;
};

/// A performance playing on its own stage tracks from frame 0, with its first to ninth times a tenth of a second apart:
/// the first at frame 6, the second at 12, and so on to the ninth at 54. Its user is the player, unit 1.
struct moments_t : playing_on_t<moments_facade_t> {
    // All nine values differ, so a suborder that reads the wrong time shows up at another frame.
    // They are only six frames apart, though: an offset of 0.1 lands on the next time's frame.
    timing_t timing{.at_begin = 0.1,
                    .at_contact = 0.2,
                    .at_impact = 0.3,
                    .at_end = 0.4,
                    .at_tail = 0.5,
                    .at_throw = 0.6,
                    .at_react = 0.7,
                    .at_land = 0.8,
                    .at_settle = 0.9};

    moments_t() {
        performance.user.id = 1;
        performance.user.shape = party_bit::player;
    }

    // Executing comes first, since it only places the commands; the run then plays them and fills
    // the log. The log belongs to the fixture, so anything executed on it earlier is played and
    // returned too.
    std::vector<std::string> play(suborder_t& suborder) {
        suborder.execute(facade, performance, timing);
        EXPECT_TRUE(facade.run());
        return facade.shown;
    }
};

// Wraps a setup function into a factory for a default-built T. The case tables are initializer
// lists, whose elements are copied into the vector; a unique_ptr could not be copied, but a
// factory can. T has to be named at the call, as it cannot be deduced from a lambda.
template <class T>
std::function<std::unique_ptr<suborder_t>()> made(std::function<void(T&)> fill) {
    // Captured by value, because the factory is called long after this function's parameter is
    // gone.
    return [fill] {
        auto suborder = std::make_unique<T>();
        fill(*suborder);
        return suborder;
    };
}

// One row of a table: a label for the failure message, a factory for the suborder and the complete
// log it should leave.
struct moment_case_t {
    std::string what;
    std::function<std::unique_ptr<suborder_t>()> make;
    // Exact and in order, also among lines of the same frame. An empty list demands that nothing
    // is shown.
    std::vector<std::string> shown;
};

// Plays every case on its own fixture, so each starts at frame 0 with an empty log. A mismatch is
// reported with the case's label and the remaining cases still run.
void expect_moments(const std::vector<moment_case_t>& cases) {
    for (const moment_case_t& test : cases) {
        moments_t play;
        const std::unique_ptr<suborder_t> suborder = test.make();
        EXPECT_THAT(play.play(*suborder), ElementsAreArray(test.shown)) << test.what;
    }
}

// Lines that share a frame are still ordered: the dash must move the view before the actor turns
// and is placed, and the hide must attach its token before it fades.
TEST(SuborderMoments, ActorSubordersReshapeMoveAndHideAtTheirMoments) {
    expect_moments({
        {"a footer at the second time",
         made<modify_actor_s>([](modify_actor_s& s) {
             s.id = 3;
             s.footer = {u"", 5, 9, 1};
         }),
         {"footer_hp 3 5/9 1 @12"}},
        {"a footer text at the start",
         made<modify_actor_s>([](modify_actor_s& s) {
             s.id = 3;
             s.footer.text = u"Rat";
             // Moves the change from the second time, frame 12, to frame 0.
             s.at_start = true;
         }),
         {"footer_text 3 Rat @0"}},
        {"a dash that takes the view first, at the fourth time",
         made<dash_actor_t>([](dash_actor_t& s) {
             s.id = 3;
             s.dir = 2;
             s.cell = {4, 5};
             s.look = true;
         }),
         {"unfocus @24", "view_cell 3 4,5 @24", "turn_actor 3 2 @24", "set_cell 3 4,5 @24"}},
        {"a hide that holds the actor with its own token",
         made<hide_actor_t>([](hide_actor_t& s) {
             s.id = 3;
             s.own_token = true;
         }),
         {"watch_with_actor 3 @12", "fade_actor 3 0 @12"}},
    });
}

TEST(SuborderMoments, RecordedActorChangesPlayAtTheirMoments) {
    // These records take constructor arguments, so the factories above do not fit. The list is
    // filled by emplace_back inside a lambda because a braced list would have to copy the
    // unique_ptrs.
    const std::vector<std::pair<std::unique_ptr<recorded_t>, std::vector<std::string>>> cases = [] {
        std::vector<std::pair<std::unique_ptr<recorded_t>, std::vector<std::string>>> made;
        made.emplace_back(std::make_unique<ignite_actor_t>(3),
                          std::vector<std::string>{"ignite_actor 3 1 @12", "sound sb050 @18"});
        auto quiet = std::make_unique<ignite_actor_t>(3);
        // Drops the sound at frame 18 and leaves the ignition where it was.
        quiet->second = false;
        made.emplace_back(std::move(quiet), std::vector<std::string>{"ignite_actor 3 1 @12"});
        auto soon = std::make_unique<sound_so>(u"sc165", 1.0f);
        // Brings the sound forward from the seventh time, frame 42, to the second, frame 12; the
        // next record keeps the default.
        soon->flag = false;
        made.emplace_back(std::move(soon), std::vector<std::string>{"sound sc165 @12"});
        made.emplace_back(std::make_unique<sound_so>(u"sc165", 1.0f), std::vector<std::string>{"sound sc165 @42"});
        made.emplace_back(std::make_unique<show_hp_t>(1, 12, 30, true),
                          std::vector<std::string>{"update_player_hp 12/30 @54", "footer_hp 1 12/30 1 @54"});
        auto at_start = std::make_unique<show_hp_t>(9, 12, 30, false);
        // Shows the value at frame 0 instead of the ninth time, frame 54.
        at_start->flag = true;
        made.emplace_back(std::move(at_start), std::vector<std::string>{"footer_hp 9 12/30 0 @0"});
        return made;
    }();
    // The pair is const, but constness does not pass through a unique_ptr, so the record can still
    // be executed.
    for (const auto& [record, shown] : cases) {
        moments_t play;
        EXPECT_THAT(play.play(*record), ElementsAreArray(shown)) << record->name();
    }
}

TEST(SuborderMoments, AFadingErasureFadesUntilItsTokenGoesAndErasedActorsLetTheirHeldObjectGoWhenTheyGo) {
    moments_t play;
    erase_actor_t fading(8);
    // Counted from the second time: 0.2 + 0.5 = 0.7 s, so the erasure comes at frame 42 while the
    // fade starts at 12.
    fading.delay = 0.5;
    auto held = std::make_shared<int>(0);
    // Watches the object without keeping it alive; a second shared_ptr here would stop it from
    // ever expiring.
    const std::weak_ptr<int> watched = held;
    erase_actors_t erased({9});
    // Moved rather than copied, so that the test keeps no owner of its own.
    erased.held = std::move(held);
    // Executed directly instead of through play, so that both erasures share the single run below.
    // Being placed first, its line precedes the fade of the same frame.
    erased.execute(play.facade, play.performance, play.timing);
    // The record keeps no copy: the object goes when the presentation gets to the erasure.
    EXPECT_EQ(erased.held, nullptr);
    // The fade lasts its half second from the second time, and its token goes with the erasure.
    EXPECT_THAT(play.play(fading),
                ElementsAre("erase_actor 9 @12", "fade_actor 8 0 @12", "erase_actor 8 @42", "let go hidden 8 @42"));
    // The fixture still exists at this point, so the object went during the run and not with the
    // facade's destruction.
    EXPECT_TRUE(watched.expired());
    // One entry only: the erasure of unit 9 asks for no fade.
    EXPECT_THAT(play.facade.fade_counts, ElementsAre(-1));
}

// Where a detection value is given, the marker mode must be set before the reset or the floor
// reveal of the same frame. A value left at its default is logged as mode 0.
TEST(SuborderMoments, MarkerScopeAndHugSubordersPlayAtTheirMoments) {
    expect_moments({
        {"the scope at the seventh time",
         made<scope_so>([](scope_so& s) {
             s.range = 2;
             s.on = true;
         }),
         {"show_scope 2 @42"}},
        {"markers at the seventh time",
         made<marker_so>([](marker_so& s) {
             s.units = {3, 4};
         }),
         {"marker 2 @42"}},
        {"early markers at the second",
         made<marker_so>([](marker_so& s) {
             s.units = {3};
             s.early = true;
         }),
         {"marker 1 @12"}},
        {"blind markers at the seventh",
         made<marker_blind_so>([](marker_blind_so& s) { s.blind = true; }),
         {"blind_markers 1 @42"}},
        {"a reset with its detection value first",
         made<reset_marker_t>([](reset_marker_t& s) {
             s.with_detect = true;
             s.detect = 2;
             s.units = {3};
         }),
         {"set_marker_mode 2 @12", "reset_marker 1 @12"}},
        {"an update at the second time",
         made<update_marker_t>([](update_marker_t& s) { s.with_detect = true; }),
         {"set_marker_mode 0 @12", "reveal_floor 0 @12"}},
        {"an update half a second after the ninth",
         made<update_marker_t>([](update_marker_t& s) {
             // Added to the ninth time: 0.9 + 0.5 = 1.4 s, which is frame 84. Without with_detect
             // no mode line comes before it.
             s.delay = 0.5;
             s.floor_flag = true;
         }),
         {"reveal_floor 1 @84"}},
        {"the hug ends once the actor stands on its cell",
         made<end_hug_so>([](end_hug_so& s) {
             // All three lines fall on frame 12, so only their order shows that the actor is
             // placed and turned before the hug ends.
             s.id = 3;
             s.cell = {4, 5};
             s.dir = 6;
         }),
         {"set_cell 3 4,5 @12", "turn_actor 3 6 @12", "end_hug 3 @12"}},
    });
}

// Most of these play late, at the seventh or ninth time; the turn count of the companions must
// leave the log empty.
TEST(SuborderMoments, HudSubordersPlayAtTheirMoments) {
    expect_moments({
        {"DP at the ninth time", made<show_dp_t>([](show_dp_t& s) { s.dp = 4; }), {"change_dp 4 @54"}},
        {"TP at the ninth time",
         made<show_tp_t>([](show_tp_t& s) {
             s.id = 1;
             s.tp = 5;
             s.max_tp = 9;
         }),
         {"update_tp 1 5/9 @54"}},
        {"the companions' turn count is not shown",
         made<show_valet_turn_t>([](show_valet_turn_t& s) { s.count = 3; }),
         {}},
        {"a companion's entry at the seventh time",
         made<add_valet_cockpit_so>([](add_valet_cockpit_so& s) { s.entry.unit = 7; }),
         {"add_valet 7 @42"}},
        {"a footer text at the ninth time",
         made<footer_so>([](footer_so& s) {
             s.id = 3;
             s.text = u"Rat";
         }),
         {"footer_text 3 Rat @54"}},
        {"conditions at the seventh time",
         made<actor_condition_so>([](actor_condition_so& s) { s.id = 3; }),
         {"actor_condition 3 0 @42"}},
        {"late conditions at the fourth",
         made<actor_condition_so>([](actor_condition_so& s) {
             s.id = 3;
             s.late = true;
             s.conditions = {5};
         }),
         {"actor_condition 3 1 @24"}},
        {"the latest conditions at the ninth",
         made<actor_condition_so>([](actor_condition_so& s) {
             s.id = 3;
             s.late = true;
             // Takes precedence over late, which is set as well: the line comes at frame 54, not
             // 24.
             s.latest = true;
         }),
         {"actor_condition 3 0 @54"}},
        {"an aura at the seventh time",
         made<change_aura_so>([](change_aura_so& s) {
             s.id = 3;
             s.aura.kind = 6;
         }),
         {"change_aura 3 6 @42"}},
        {"a passive mark at the second time",
         made<set_pasive_so>([](set_pasive_so& s) {
             s.id = 3;
             s.passive = 9;
         }),
         {"set_passive 3 9 @12"}},
    });
}

TEST(SuborderMoments, ConsumedValuesShowAtTheFirstTimeAndTheWarningIsSpokenAfterTheFourth) {
    moments_t play;
    show_consumed_t consumed(1);
    consumed.now.mp = 3;
    consumed.maximum.mp = 9;
    // The fraction is dropped, not rounded: 2.75 is shown as 2, where rounding would give 3.
    consumed.now.dp = 2.75f;
    consumed.voice = std::make_shared<const std::vector<unit::speech_entry_t>>(
        std::vector<unit::speech_entry_t>{{.race = 1, .kind = 40}});
    // The warning comes a quarter of a second after the fourth time: 0.65 s.
    EXPECT_THAT(play.play(consumed), ElementsAre("update_mp 3/9 @6", "change_dp 2 @6", "voices 1:40 @39"));
    // A second fixture is needed because the first one's log already holds lines. With no value or
    // voice set, the record must show nothing at all.
    moments_t nothing;
    show_consumed_t unchanged(1);
    EXPECT_THAT(nothing.play(unchanged), testing::IsEmpty());
}

TEST(SuborderMoments, ScreenSubordersPlayAtTheirMoments) {
    expect_moments({
        {"a flash a tenth before the ninth time",
         made<singly_so>([](singly_so& s) {
             s.singly = 25;
             s.id = 3;
             // Selects the ninth time as the base, and the negative offset then pulls it back: 0.9
             // - 0.1 = 0.8 s, frame 48.
             s.late = true;
             s.offset = -0.1;
         }),
         {"rs_volume 3 25 @48"}},
        {"a singly after the second time",
         made<flash_unit_so>([](flash_unit_so& s) {
             s.singly = 25;
             s.id = 3;
             // Added to the second time: 0.2 + 0.1 = 0.3 s, frame 18.
             s.offset = 0.1;
         }),
         {"rs_volume 3 25 @18"}},
        {"the alert", made<show_alert_so>([](show_alert_so& s) { s.on = true; }), {"show_alert 1 @12"}},
        {"the silence",
         made<show_anacoustic_so>([](show_anacoustic_so& s) { s.on = true; }),
         {"show_anacoustic 1 @12"}},
        {"the loss", made<show_loss_so>([](show_loss_so& s) { s.on = true; }), {"show_loss 1 @12"}},
        {"the dark", made<show_dark_so>([](show_dark_so& s) { s.level = 0.5f; }), {"show_dark 0.5 @12"}},
    });
}

} // namespace
} // namespace velmora::battle::act
