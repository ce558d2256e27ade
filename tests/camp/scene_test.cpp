/*
 * Tests the life of the camp's screen as a process on the stack: what opens it, what runs beneath
 * it, and what it leaves behind. A facility decides which process keeps running under the screen
 * and which result the script gets. The result goes into the Result variable when the scene ends,
 * which happens once its last menu is gone or another screen takes its place. The remaining tests
 * cover the objects a scene holds or informs: viewers, player switch listeners and the balloon's
 * sheers.
 */
#include "camp/connect.h"
#include "camp/facility/facilities.h"
#include "camp/menu/menu_hooks.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/camp_process.h"
#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "camp/support/camp_fixture.h"
#include "foundation/support/log_capture.h"
#include "process/run_state.h"
#include "process/system_menus.h"
#include "script/hooks.h"
#include "script/variables.h"
#include "store/io/camp_io.h"
#include "store/party/players.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using testing::ElementsAre;

// The value Result holds as long as no screen has reported anything.
constexpr std::int32_t untouched = test::untouched_result;

using test::origin_t;

struct CampScene : test::camp_fixture_t {};

// The camp is on top, yet the script that opened it must go on. The camp's update runs the
// script's update inside its own, with the script on top and the camp inactive, and puts
// everything back afterwards. The process between the two gets no update.
TEST_F(CampScene, AHubOpenedByAScriptRunsTheScriptOnTopWhileItWaits) {
    const auto script = push("Script");
    const auto below = push("Other");
    ASSERT_EQ(camp::start_camp_process(io(), std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script)),
              process::start_result_t::started);
    EXPECT_THAT(stack_names(), ElementsAre("Script", "Other", "Camp"));
    const std::uint32_t rounds = frame_counters().updates;
    std::uint32_t rounds_inside = 0;
    script->during_update = [&] { rounds_inside = frame_counters().updates; };
    update();
    // The script's update counts as one more round of the update pass while it runs.
    EXPECT_EQ(rounds_inside, rounds + 1);
    // The extra round is taken back, so the counter ends where it began.
    EXPECT_EQ(frame_counters().updates, rounds);
    EXPECT_THAT(script->seen, ElementsAre("Script"));
    EXPECT_THAT(script->camp_active, ElementsAre(false));
    EXPECT_TRUE(below->seen.empty());
    EXPECT_TRUE(IsTopProcess("Camp"));
    EXPECT_TRUE(FindProcess("Camp")->active());
}

TEST_F(CampScene, TheScreenEndsWithItsLastMenuAndTellsTheScript) {
    push("Script");
    auto hub = std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script);
    hub->set_result(2);
    camp::start_camp_process(io(), std::move(hub));
    const std::weak_ptr<camp::system_t> scene = camp::current_camp_scene();
    // While a menu is open the process lives on and Result keeps its old value; only after the
    // menus are cleared does the next frame end the scene and write the 2.
    frame();
    EXPECT_TRUE(FindProcess("Camp"));
    EXPECT_EQ(get_named_int("Result"), untouched);
    menus.clear();
    frame();
    EXPECT_FALSE(FindProcess("Camp"));
    EXPECT_TRUE(scene.expired());
    EXPECT_EQ(get_named_int("Result"), 2);
}

// The request comes while the camp is in the middle of running the script. The shop is refused,
// although open_facility still returns true, and Result is unchanged right after the call even
// though the shop was marked as having sold something. The hub then ends and reports its own 1.
TEST_F(CampScene, AScreenAskedForFromInsideTheCampsScriptOpensNothingAndSaysNothing) {
    test::log_capture_t log;
    const auto script = push("Script");
    auto hub = std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script);
    hub->set_result(1);
    camp::start_camp_process(io(), hub);
    // Drops the test's own hold on the hub, which leaves its lifetime to the scene.
    hub.reset();
    std::vector<std::int32_t> results_seen;
    script->during_update = [&] {
        script->during_update = nullptr;
        auto shop = camp::make_shop(0, {});
        shop->mark_bought();
        EXPECT_TRUE(camp::open_facility(std::move(shop)));
        results_seen.push_back(get_named_int("Result"));
    };
    update();
    // The shop was turned away without a word to the script; the hub, which lost its claim, has ended.
    EXPECT_THAT(results_seen, ElementsAre(untouched));
    EXPECT_THAT(log.take(), testing::HasSubstr("none was opened"));
    EXPECT_FALSE(FindProcess("Camp"));
    EXPECT_EQ(get_named_int("Result"), 1);
}

// An exception from open_root does not escape: open_facility logs its message, returns false and
// leaves no process on the stack.
TEST_F(CampScene, AScreenThatCannotBeBuiltTellsTheScriptSo) {
    struct broken_t final : camp::facilitator_t {
        broken_t() : facilitator_t(true, false) {}
        void open_root(camp::system_t& /*scene*/) override { throw std::runtime_error("no root menu"); }
    };
    test::log_capture_t log;
    EXPECT_FALSE(camp::open_facility(std::make_shared<broken_t>()));
    EXPECT_THAT(log.take(), testing::HasSubstr("no root menu"));
    EXPECT_FALSE(FindProcess("Camp"));
    EXPECT_EQ(get_named_int("Result"), untouched);
}

TEST_F(CampScene, OpeningAnotherScreenEndsTheOpenOne) {
    camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
    const std::weak_ptr<camp::system_t> first = camp::current_camp_scene();
    // The second screen replaces the first instead of stacking on it: the old scene is released
    // and there is just one camp process.
    EXPECT_EQ(camp::start_camp_process(io(), std::make_shared<camp::delivery_t>()), process::start_result_t::started);
    EXPECT_TRUE(first.expired());
    EXPECT_THAT(stack_names(), ElementsAre("Camp"));
}

// Each update of the camp also updates the battle once, but in its place: the camp stays on top
// and active, unlike with a script. The second argument selects the screen, and 10 and 1 are both
// accepted; the last one arrives as the shortcut slot.
TEST_F(CampScene, TheBattleKeepsRunningWhereItIsUnderItsScreens) {
    const auto battle = push("Battle");
    const auto opened = camp::open_camp_from_battle(io(), 10, 4);
    ASSERT_FALSE(opened.expired());
    EXPECT_THAT(shortcut_slots, ElementsAre(4U));
    update();
    update();
    EXPECT_THAT(battle->seen, ElementsAre("Camp", "Camp"));
    EXPECT_THAT(battle->camp_active, ElementsAre(true, true));

    EXPECT_FALSE(camp::open_camp_from_battle(io(), 1, 0).expired());
    update();
    EXPECT_EQ(battle->seen.size(), 3U);
}

// A selector that the battle has no screen for gives an expired pointer and starts no process.
TEST_F(CampScene, TheBattleAsksForNoOtherScreen) {
    EXPECT_TRUE(camp::open_camp_from_battle(io(), 3, 0).expired());
    EXPECT_FALSE(FindProcess("Camp"));
}

// A refinery lets neither process beneath it run, even with a script directly below.
TEST_F(CampScene, FacilitiesOfScriptsKeepNoBattleRunning) {
    const auto battle = push("Battle");
    const auto script = push("Script");
    camp::start_camp_process(io(), std::make_shared<camp::refinery_t>());
    update();
    EXPECT_TRUE(battle->seen.empty());
    EXPECT_TRUE(script->seen.empty());
}

TEST_F(CampScene, ClosingTheSystemMenusBringsTheCampBackAndItsCursorAgain) {
    int announced = 0;
    camp::camp_hooks().announce_focused = [&] { ++announced; };
    camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
    push("SystemMenu");
    push("Other");
    set_open_menu_count(1);
    EXPECT_EQ(announced, 0);
    set_open_menu_count(0);
    // The stack was Camp, SystemMenu, Other. Once the count is back at zero, the system menu is on
    // top with the camp right beneath it, and only this change announces the cursor.
    EXPECT_THAT(stack_names(), ElementsAre("Other", "Camp", "SystemMenu"));
    EXPECT_EQ(announced, 1);
}

TEST_F(CampScene, TheSceneHoldsItsFacilitysViewersAndHearsPlayerSwitches) {
    struct listener_t : camp::on_switch_player_t {
        void on_switch_player(std::int32_t unit_id) override { heard.push_back(unit_id); }
        std::vector<std::int32_t> heard;
    };
    camp::start_camp_process(io(), camp::make_shop(0, {}));
    const auto scene = camp::current_camp();
    ASSERT_TRUE(scene);
    // A shop brings a balloon viewer but no status viewer, so code that asks a scene for a viewer
    // has to expect none.
    EXPECT_TRUE(scene->balloon_viewer());
    EXPECT_FALSE(scene->status_viewer());
    auto listener = std::make_shared<listener_t>();
    auto gone = std::make_shared<listener_t>();
    scene->add_switch_listener(listener);
    scene->add_switch_listener(gone);
    // The scene does not keep its listeners alive. A listener that has gone must simply be passed
    // over when the switch is told to the rest.
    gone.reset();
    scene->switch_player(20);
    EXPECT_THAT(listener->heard, ElementsAre(20));
}

// Changing the active player outside a floor reaches the open screens.
TEST_F(CampScene, TheOpenScreensHearOfANewActivePlayer) {
    struct listener_t : camp::on_switch_player_t {
        void on_switch_player(std::int32_t unit_id) override { heard.push_back(unit_id); }
        std::vector<std::int32_t> heard;
    };
    camp::connect_camp();
    camp::start_camp_process(io(), camp::make_shop(0, {}));
    const auto scene = camp::current_camp();
    ASSERT_TRUE(scene);
    const auto listener = std::make_shared<listener_t>();
    scene->add_switch_listener(listener);
    EXPECT_TRUE(data::switch_active_player(20));
    // A refused switch returns false and is not passed on, so the listener hears only the 20.
    EXPECT_FALSE(data::switch_active_player(0));
    EXPECT_THAT(listener->heard, ElementsAre(20));
    // The hooks set by connect_camp are global and have to be emptied, or they would reach into
    // the tests that follow.
    data::party_hooks() = {};
    camp::menu_hooks() = {};
}

// With 0.25 and 0.5 both alive the newer 0.5 applies, not the fainter one. When it goes, the older
// 0.25 takes over, and with no sheer left the alpha is 1 again.
TEST_F(CampScene, TheBalloonTakesTheNewestLiveSheer) {
    camp::start_camp_process(io(), camp::make_shop(0, {}));
    std::weak_ptr<camp::balloon_viewer_t> weak_viewer = camp::current_camp()->balloon_viewer();
    auto viewer = weak_viewer.lock();
    EXPECT_EQ(viewer->target_alpha(), 1);
    auto faint = viewer->make_sheer(0.25);
    auto half = viewer->make_sheer(0.5);
    EXPECT_EQ(viewer->target_alpha(), 0.5);
    half.reset();
    EXPECT_EQ(viewer->target_alpha(), 0.25);
    faint.reset();
    EXPECT_EQ(viewer->target_alpha(), 1);
    // A sheer outlives its viewer without touching it.
    auto kept = viewer->make_sheer(0.1);
    // The test's pointer and the scene both have to let go before the viewer can expire; the sheer
    // is released only after that.
    viewer.reset();
    ReleaseAllProcesses();
    EXPECT_TRUE(weak_viewer.expired());
    kept.reset();
    const camp::balloon_viewer_t::sheer_t orphan(nullptr, 0.3);
    EXPECT_EQ(orphan.alpha(), 0.3);
}

} // namespace
