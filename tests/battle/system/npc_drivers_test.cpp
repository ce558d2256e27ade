/*
 * Checks the drivers that carry out one player step (stay, move, pass or prepared) and the host
 * through which the phases ask about the scene. Each driver is run through the fixture's drive,
 * which first spoils the run's state and then checks what all drivers must leave behind: no
 * pending think, lower phase 0 and the turn taken. What differs between them, the gesture, the
 * think count and the orders, is handed back to the test.
 */
#include "battle/act/move_orders.h"
#include "battle/act/order.h"
#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/system/event_serial.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "device/support/input_rig.h"
#include "foundation/util/grid.h"
#include "store/support/store_fixture.h"

#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

constexpr std::int32_t hero = 0x103;

/// A scene with the player alone on an empty 8 × 8 floor, and its floor run.
class NpcDrivers : public testing::Test {
protected:
    NpcDrivers() {
        store.data.put_table(info::unit_table,
                             {{.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1}});
        unit::unit_hooks() = {};
        scene_hooks() = {};
        set_floor_grid_size(8, 8);
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        std::int32_t serial = 1;
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        run = make_main(*system);
    }
    // Taken down in the reverse order of making: the run was made on the system and goes first,
    // and the hooks stay in place until both have been released.
    ~NpcDrivers() override {
        run.reset();
        system.reset();
        scene_hooks() = {};
        unit::unit_hooks() = {};
    }

    /// What a driver left behind: the gesture, whether the think counter moved, and the orders.
    struct after_t {
        std::int32_t gesture = 0;
        std::uint64_t thinks = 0;
        act::order_list_t orders;
    };
    // Runs one driver from a state in which every checked field holds a wrong value, so a driver
    // that leaves a field untouched fails. The checks use EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    template <class Drive>
    after_t drive(Drive&& driver) {
        run->pointer_gesture = -7;
        run->lower_phase = 3;
        run->think_pending = true;
        turn_taken() = false;
        // The counter is shared and does not start at zero for each test, so only the difference
        // across the call means anything.
        const std::uint64_t before = event_serial();
        after_t after;
        EXPECT_TRUE(driver(after.orders));
        EXPECT_FALSE(run->think_pending);
        EXPECT_EQ(run->lower_phase, 0);
        EXPECT_TRUE(turn_taken());
        after.gesture = run->pointer_gesture;
        after.thinks = event_serial() - before;
        return after;
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<main_t> run;
};

TEST_F(NpcDrivers, EachDriverLeavesItsStepKindAndCountsTheThinkingOnce) {
    inputter::state_t state;
    const after_t stay =
        drive([&](act::order_list_t& out) { return step_stay(*run, out, *player, false, &state, 6, true); });
    EXPECT_EQ(stay.gesture, step_kind::stay);
    EXPECT_EQ(stay.thinks, 1u);
    // Stops here when there are no orders, since front() on an empty list is undefined.
    ASSERT_FALSE(stay.orders.empty());
    const auto* still = dynamic_cast<const act::still_t*>(stay.orders.front().get());
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->id, player->id());
    // The direction and the running flag are the 6 and the true passed to step_stay, carried over
    // into the order.
    EXPECT_EQ(still->dir, 6);
    EXPECT_TRUE(still->running);
    EXPECT_EQ(logic::pc_of(*player).command_word, stay_command);

    std::int32_t asked = -1;
    // Takes the place of the real move orders and keeps only the direction, so this part checks
    // the driver and not how a move is built. The starting -1 would show that the hook was never
    // called.
    npc_driver_hooks().move_orders = [&asked](act::order_list_t&, unit::player_unit_t&, std::int32_t direction) {
        asked = direction;
    };
    const after_t move = drive([&](act::order_list_t& out) { return step_move(*run, out, *player, false, state, 2); });
    // Cleared at once because the hook refers to a local and the fixture does not reset this
    // table.
    npc_driver_hooks() = {};
    EXPECT_EQ(move.gesture, step_kind::move);
    EXPECT_EQ(move.thinks, 1u);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(logic::pc_of(*player).command_word, move_command);

    const after_t pass = drive([&](act::order_list_t& out) { return step_pass(*run, out, *player, false); });
    EXPECT_EQ(pass.gesture, step_kind::pass);
    EXPECT_EQ(pass.thinks, 1u);

    // A prepared step is counted by the rules that resolve it (once for a player without a standing skill), not by
    // the driver.
    const after_t prepared =
        drive([&](act::order_list_t& out) { return step_prepared(*run, out, *player, false, &state); });
    EXPECT_EQ(prepared.gesture, step_kind::prepared);
    EXPECT_EQ(prepared.thinks, 1u);
}

TEST_F(NpcDrivers, TheHostAnswersFromTheScene) {
    scene_phase_host_t& host = phase_host(*system);
    // Asking twice for the same system gives the same host object, so a reference to it may be
    // kept between calls.
    EXPECT_EQ(&host, &phase_host(*system));
    EXPECT_EQ(host.player(), player);
    // The addresses are compared: the host hands out the system's own units, not a copy.
    EXPECT_EQ(&host.units(), &system->units());
    EXPECT_FALSE(host.result_decided());
    EXPECT_FALSE(host.time_stopped());
    // Any running stop watch counts as stopped time; the host reads it at the moment of asking.
    system->global_state().stop_watch = 3;
    EXPECT_TRUE(host.time_stopped());
    EXPECT_FALSE(host.order_key(player->id()).has_value());
    // No floor has been built here, so no cell has a room and the answer is -1.
    EXPECT_EQ(host.room_of({1, 1}), -1);
    // Equal bounds leave nothing to draw. With 1 and 3 the result is random, so only the range is
    // checked, both ends included.
    EXPECT_EQ(host.draw_spawn_count(4, 4), 4);
    const std::int32_t drawn = host.draw_spawn_count(1, 3);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
}

TEST_F(NpcDrivers, TheHostNamesTheRoomOfACell) {
    stratum::stratum_holder_t holder(system->floor_slot());
    // The floor is built into the system's own slot, which is where the host looks. Rooms count
    // from 0, so -1 is free to mean no room, for a wall cell as well as for a floor not yet built.
    ASSERT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({6, 4})));
    EXPECT_EQ(phase_host(*system).room_of({3, 3}), 0);
    EXPECT_EQ(phase_host(*system).room_of({0, 0}), -1) << "the wall around the room";
}

} // namespace
} // namespace velmora::battle
