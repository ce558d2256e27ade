/*
 * Checks how a battle is started, run, switched and released through the functions a script calls,
 * with a recording facade in place of the stage. begin_battle makes the scene, a player is added
 * to it, and run_battle opens the floor; the floor run itself appears only after enough frames
 * have passed for the title's wait to end. Hooks are global tables, so the base fixture fills them
 * before any battle exists. A derived fixture also drives a clock, keys and npc steps, and gives
 * the floor run its input before each facade step.
 */
#include "battle/ai/battle_floor.h"
#include "battle/support/act_facade.h"
#include "battle/system/battle_launch.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "core/process/stepping.h"
#include "data/dungeon_selectors.h"
#include "data/tables/unit.h"
#include "device/support/input_rig.h"
#include "foundation/util/grid.h"
#include "platform/os/clock.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "process/process.h"
#include "store/keys/key_config.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

enum : std::int32_t { hero = 0x103, slime = 0x100 };

/// A facade whose drive waits run once the front container has emptied, as on the stage.
class launch_facade_t final : public test::act_facade_t {
public:
    // Keeps the call in pending for frame() to run. The returned cell is a handle with nothing
    // behind it: dropping it does not cancel the call.
    std::shared_ptr<void> wait_drive(const std::function<void()>& call) override {
        calls.emplace_back("wait_drive");
        pending.push_back(call);
        return std::make_shared<int>(0);
    }

    /// One frame; the drive waits whose moment came run.
    void frame() {
        // The step comes first, so a container that empties in this frame lets its waits run in
        // the same frame.
        step();
        if (recording_facade_t::front_driver()->empty()) {
            // The list is taken out before it is walked: a call that asks for another wait pushes
            // onto the emptied member, which is left for a later frame and does not disturb this
            // loop.
            for (auto& call : std::exchange(pending, {})) {
                if (call) {
                    call();
                }
            }
        }
    }

    std::vector<std::function<void()>> pending;
};

/// Battles started through the script's path, on a scene whose stage is a recording facade.
class BattleLaunch : public testing::Test {
protected:
    BattleLaunch() {
        store.data.put_table(info::unit_table, {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
                                                {.id = hero, .kind = info::unit_kind_t::unit, .size = 1}});
        scene_hooks() = {};
        // The scene owns the facade; the fixture keeps only a raw pointer to the latest one made,
        // which is good until that battle is released.
        scene_hooks().make_facade = [this](system_t&) {
            auto made = std::make_unique<launch_facade_t>();
            facade = made.get();
            return made;
        };
        connect_scene_views();
    }

    // The battle goes while the hooks are still in place. Clearing scene_hooks matters for the
    // next test, as make_facade captures this fixture.
    ~BattleLaunch() override {
        release_battle();
        ReleaseAllProcesses();
        scene_hooks() = {};
    }

    static void set_max_mp(std::int32_t maximum, std::int32_t current) {
        data::set_ivalue(14, maximum);
        data::edit_status_data().mp = current;
    }

    std::shared_ptr<unit::player_unit_t> add_player(system_t& system, math::point_t cell) {
        auto made =
            unit::make_player_unit(unit::unit_params_t::make(&system, system.unit_serial(), info::find_unitinf(hero),
                                                             cell, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system.add_unit(made);
        return made;
    }

    test::fresh_store_t store;
    launch_facade_t* facade = nullptr;
};

TEST_F(BattleLaunch, RaisesThePartysMpByOneBelowItsMaximum) {
    struct case_t {
        std::int32_t maximum;
        std::int32_t current;
        std::int32_t stored;
        bool restored;
    };
    // With a maximum of 0 the MP still becomes 1, but the battle does not count it as restored.
    for (const case_t& c :
         {case_t{5, 3, 4, true}, case_t{5, 5, 5, false}, case_t{0, 0, 1, false}, case_t{5, -3, 1, true}}) {
        // Two limits show in the cases: 5 of 5 stays 5, while -3 of 5 becomes 1 and not -2.
        // levelup_pending is expected only where the MP began below its maximum, which 0 of 0 did
        // not.
        set_max_mp(c.maximum, c.current);
        ASSERT_TRUE(begin_battle(false, true));
        EXPECT_EQ(data::status_data().mp, c.stored) << c.maximum << " " << c.current;
        EXPECT_EQ(current_battle()->levelup_pending, c.restored) << c.maximum << " " << c.current;
        release_battle();
        EXPECT_EQ(current_battle(), nullptr);
    }
}

TEST_F(BattleLaunch, AnOldBattleHeldElsewhereMakesTheNewOneFailWithoutItsEffects) {
    ASSERT_TRUE(begin_battle(false, false));
    const std::shared_ptr<CProcess> held = battle_process().body();
    // share() adds a hold of its own on the process, and Release() at the end gives it back, so
    // that the fixture can tear the process down.
    held->share();
    // Set after the first battle is made, so only the refused second one could have changed them.
    set_max_mp(5, 3);
    data::stored_battle_document() = {1, 2, 3};

    EXPECT_FALSE(begin_battle(false, true));
    EXPECT_EQ(data::status_data().mp, 3) << "no MP is raised for a battle that is not made";
    EXPECT_EQ(data::stored_battle_document().size(), 3u) << "the saved image is kept";
    EXPECT_EQ(battle_process().body(), held);
    held->Release();
}

TEST_F(BattleLaunch, RunOpensTheFloorRunOnlyAfterTheTitle) {
    EXPECT_FALSE(run_battle()) << "no battle";
    ASSERT_TRUE(begin_battle(false, false));
    system_t& system = *current_battle();
    add_player(system, {2, 2});

    std::int32_t radar = -1;
    std::int32_t titled = -1;
    std::weak_ptr<int> title_done;
    // Both hooks write to locals of this test, so they are cleared before it ends. The title keeps
    // only a weak pointer to its cell, so title_done tells whether the opening itself still holds
    // it.
    launch_hooks().setup_radar = [&](system_t&, std::int32_t mode) { radar = mode; };
    launch_hooks().floor_title = [&](system_t&, std::int32_t serial, const std::shared_ptr<int>& done) {
        titled = serial;
        title_done = done;
    };
    data::set_ivalue(5, 3);
    data::set_ivalue(7, 42);
    ASSERT_TRUE(run_battle());
    EXPECT_TRUE(battle_is_active());
    EXPECT_TRUE(system.run_opened);
    EXPECT_EQ(radar, 3);
    EXPECT_EQ(titled, 42);
    EXPECT_FALSE(title_done.expired()) << "the title's cell lives until the wait has passed";
    EXPECT_TRUE(system.battle_initialised);
    int frames = 0;
    while (!system.run() && frames < 600) {
        facade->frame();
        ++frames;
    }
    ASSERT_NE(system.run(), nullptr);
    EXPECT_NEAR(frames * test::act_facade_t::frame_seconds, 3.0, 0.05);
    EXPECT_TRUE(title_done.expired());
    launch_hooks() = {};

    // A second run opens the floor again, and keeps the floor run that plays.
    const std::shared_ptr<main_t> first = system.run();
    ASSERT_TRUE(run_battle());
    for (int i = 0; i < 200; ++i) {
        facade->frame();
    }
    // first has kept the old object alive, so a new floor run could not have the same address and
    // pass by chance.
    EXPECT_EQ(system.run(), first);
}

// The scene lives through the floor's opening and then only as long as its floor run: once that has ended with the
// battle's result, nothing holds the scene, and the battle makes way for the scripts below it.
TEST_F(BattleLaunch, AnEndedFloorRunLeavesNothingHoldingTheScene) {
    ASSERT_TRUE(begin_battle(false, false));
    system_t& system = *current_battle();
    add_player(system, {2, 2});
    ASSERT_TRUE(run_battle());
    for (int frame = 0; frame < 20; ++frame) {
        facade->frame();
        EXPECT_TRUE(system.keep_alive().sweep()) << "the title holds the scene until the floor run is made";
    }
    for (int frame = 0; frame < 600 && !system.run(); ++frame) {
        facade->frame();
    }
    ASSERT_NE(system.run(), nullptr);
    EXPECT_TRUE(system.keep_alive().sweep());

    // A weak pointer, as a shared one here would itself keep the floor run alive. The temporary
    // from lock() ends with its statement, so the run can be gone by the next line.
    const std::weak_ptr<main_t> run = system.run();
    ASSERT_TRUE(run.lock()->suicide());
    ASSERT_TRUE(run.expired());
    EXPECT_FALSE(system.keep_alive().sweep()) << "an ended floor run keeps the scene no longer";

    // Running it again opens the floor again, and holds the scene until the new floor run is there.
    ASSERT_TRUE(run_battle());
    EXPECT_TRUE(system.keep_alive().sweep());
    for (int frame = 0; frame < 600 && !system.run(); ++frame) {
        facade->frame();
    }
    EXPECT_NE(system.run(), nullptr);
}

TEST_F(BattleLaunch, ReleaseEndsTheBattleAndResetsTheDungeonSelectors) {
    ASSERT_TRUE(begin_battle(false, false));
    const std::weak_ptr<system_t> scene = current_battle();
    set_dungeon_mode(1, 5, 3, true);
    release_battle();
    EXPECT_TRUE(scene.expired());
    EXPECT_EQ(battle_process().body(), nullptr);
    EXPECT_EQ(dungeon_selectors().mode, 0);
    EXPECT_EQ(dungeon_selectors().level, 0);
    EXPECT_FALSE(dungeon_selectors().flag);
    // A second release finds nothing to end and must do no harm; the fixture's destructor relies
    // on this too.
    release_battle();
    EXPECT_FALSE(run_battle()) << "a released battle cannot run";
}

TEST_F(BattleLaunch, ActiveAndVisibleFollowTheScriptSwitches) {
    EXPECT_FALSE(battle_is_active());
    ASSERT_TRUE(begin_battle(false, false));
    EXPECT_FALSE(battle_is_active() || battle_is_visible()) << "a new battle waits, unseen";
    set_battle_visible(true);
    EXPECT_TRUE(battle_is_visible());
    // When the first argument is false, the second decides what is left: true keeps the process
    // updating in held mode, false stops its updates as well. battle_is_active() is false in both,
    // so the process body is asked to tell them apart.
    set_battle_active(false, true);
    EXPECT_FALSE(battle_is_active());
    EXPECT_TRUE(battle_process().body()->active()) << "held: still updated, without input";
    EXPECT_EQ(battle_process().body()->run_mode(), process::run_mode_t::held);
    set_battle_active(false, false);
    EXPECT_FALSE(battle_process().body()->active());
    set_battle_active(true, false);
    EXPECT_TRUE(battle_is_active());
}

TEST_F(BattleLaunch, TheViewsAnswerFromTheScene) {
    ASSERT_TRUE(begin_battle(false, false));
    system_t& system = *current_battle();
    const auto player = add_player(system, {2, 2});
    turn::turn_battle_t* view = turn::turn_hooks().battle(&system);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->player(), player);
    EXPECT_EQ(view->units().size(), 1u);

    // The turn code's floor state and the scene's global state are one state.
    view->floor().time_stop = 3;
    // time_stop and stop_watch name one value, written by the turn side and read by the unit side;
    // loss is then checked the other way round.
    EXPECT_EQ(logic::kind_floor_of()(*player)->states().stop_watch, 3);
    system.global_state().loss = 2;
    EXPECT_EQ(view->floor().loss, 2);
    EXPECT_EQ(view->floor().time_stop, 3);

    // A sacrifice marked by an effect kind is what the npcs read.
    logic::kind_floor_of()(*player)->mark_sacrifice();
    EXPECT_EQ(ai::think_hooks().sacrifice_mark(system), -1);
    EXPECT_EQ(view->floor().sacrifice, -1);

    EXPECT_EQ(view->advance_effect_serial(), 1u);
    EXPECT_EQ(view->advance_effect_serial(), 2u);
}

/// A battle started and run as a script does it, whose floor run takes the arrow key and steps a turn through the
/// npc phase. The player's move orders are a stand-in that moves the player, since they belong to the turn
/// presentation.
class BattleTurns : public BattleLaunch {
protected:
    // Runs after the base constructor, which empties scene_hooks, so step_direction has to be
    // added here. The default key layout is loaded because the test presses real key codes.
    BattleTurns() {
        data::KEYCFG::reset_instance();
        data::KEYCFG::instance().assign(data::KEYCFG::make_default());
        set_floor_grid_size(8, 8);
        set_lowers_grid_size(8, 8);
        scene_hooks().step_direction = [](system_t&, unit::player_unit_t& unit, std::int32_t direction, double) {
            // A step off the grid is refused with -1: on 8 by 8 cells, direction 2 from (7, 2)
            // leads to (8, 2).
            return grid_cell_index(unit.position() + unit::direction_offset(direction)) != -1 ? direction : -1;
        };
        connect_npc_drivers();
        npc_driver_hooks().move_orders = [this](act::order_list_t&, unit::player_unit_t& unit, std::int32_t d) {
            const math::point_t to = unit.position() + unit::direction_offset(d);
            unit.rect = {to.x, to.y, to.x + 1, to.y + 1};
            moves.push_back(d);
        };
        cursor.update();
    }
    // Runs before the base destructor, so move_orders, which captures this fixture, is gone before
    // moves is.
    ~BattleTurns() override {
        npc_driver_hooks() = {};
        data::KEYCFG::reset_instance();
    }

    void frame() {
        // Time and keys go forward before the cursor reads them, so a key injected between two
        // frames counts in the next one. Until the title has passed there is no floor run to take
        // the input.
        clock.advance(test::act_facade_t::frame_seconds);
        input.poll(test::act_facade_t::frame_seconds);
        cursor.update();
        inputter::state_t state;
        state.seconds = state.step = test::act_facade_t::frame_seconds;
        state.active = state.top = state.runs = state.input = true;
        state.fresh_input = true;
        state.cursor = &cursor;
        if (const auto run = current_battle()->run()) {
            run->input(state);
        }
        facade->frame();
    }

    os::manual_clock_t clock;
    test::input_rig_t input;
    input_info::input_inf_t cursor;
    std::vector<std::int32_t> moves;
};

TEST_F(BattleTurns, TheFloorRunStepsATurnThroughTheNpcPhase) {
    ASSERT_TRUE(begin_battle(false, false));
    system_t& system = *current_battle();
    const auto player = add_player(system, {2, 2});
    ASSERT_TRUE(run_battle());
    for (int i = 0; i < 200 && !system.run(); ++i) {
        frame();
    }
    ASSERT_NE(system.run(), nullptr);
    turn::turn_battle_t& view = *turn::turn_hooks().battle(&system);
    const std::uint32_t steps_before = view.step_count();
    const std::uint64_t serial_before = view.display_serial();

    // The key stays down for 8 frames and up for 4, so a step begun while it was down has frames
    // left to finish.
    window::inject_key(VK_RIGHT, true);
    for (int i = 0; i < 8; ++i) {
        frame();
    }
    window::inject_key(VK_RIGHT, false);
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), 2);
    // The number of steps is left open; each adds one to x, so two moves from (2, 2) end at (4,
    // 2).
    EXPECT_EQ(player->position(), (math::point_t{2 + static_cast<std::int32_t>(moves.size()), 2}));
    EXPECT_GT(view.display_serial(), serial_before) << "each driven step counts the thinking";
    EXPECT_GT(view.step_count(), steps_before) << "the npc phase counted the step";
    EXPECT_EQ(view.step_count(), static_cast<std::uint32_t>(phase_host(system).state().step_count));
}

} // namespace
} // namespace velmora::battle
