/*
 * Plays whole floor runs frame by frame against real input, clock and system code. In each frame
 * the clock advances, injected keys and mouse are polled, the live run gets the input state, and
 * the facade then plays one step of the presentation. Hooks in place of the larger scene functions
 * move the player and complete the round, and others log what the run asked for. A step raises
 * target_steps, and the turn is open until target_rounds has caught up. The system, the run and
 * the facade are shared by a test's helpers, so their order of release matters, above all where a
 * test expects the run to end.
 */
#include "battle/resolve/hooks.h"
#include "battle/support/act_facade.h"
#include "battle/system/companion_display.h"
#include "battle/system/floor_events.h"
#include "battle/system/floor_objects.h"
#include "battle/system/io.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/player_actions.h"
#include "battle/system/scene_connections.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/trap_activation.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/orderings.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/difficulty.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "device/support/input_rig.h"
#include "foundation/util/grid.h"
#include "platform/os/clock.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "script/variables.h"
#include "settings/settings.h"
#include "store/keys/key_config.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::battle {
namespace {

using testing::Contains;
using testing::ElementsAre;

enum : std::int32_t {
    hero = 0x103,
    slime = 0x100,
    herb = 0x06000001,
    pit = 0x03000001,
    dud = 0x03000002,
    slab = 0x03000003,
    // The two player characters, each the other's partner, and the actors of their portraits.
    mira = 10,
    tobi = 20,
    mira_actor = 1,
    tobi_actor = 2
};

/// The act facade that also logs, with their frames, the stage effects asked for.
class presenting_facade_t final : public test::act_facade_t {
public:
    node_ptr stage_effect(std::int32_t effect, const Interface::effect_source_t& source, std::int32_t direction,
                          const std::vector<Interface::cell_point_t>& targets,
                          const std::vector<Interface::cell_point_t>& seconds,
                          const std::vector<Interface::cell_t>& cells) override {
        // The base class still does its own part, but the node returned is the logging one, so
        // playing it writes the effect and its frame into the shown lines.
        static_cast<void>(act_facade_t::stage_effect(effect, source, direction, targets, seconds, cells));
        return logged("stage_effect " + std::to_string(effect));
    }
};

/// A battle scene on an empty floor of 8 × 8 cells with the player at (2, 2), stepped frame by frame through its floor
/// run with injected keys. The npc-phase drivers are small stand-ins that move the player and count the turn.
class FloorRun : public testing::Test {
protected:
    FloorRun() {
        store.data.put_table(info::unit_table,
                             {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = mira, .appearance_id = mira_actor, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = tobi, .appearance_id = tobi_actor, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = herb, .kind = info::unit_kind_t::consumable},
                              {.id = pit,
                               .kind = info::unit_kind_t::stop,
                               .trap = {.effect_class = 1},
                               .flags = {info::unit_flag_t::removed_when_triggered}},
                              {.id = dud, .kind = info::unit_kind_t::stop, .trap = {.effect_class = 7}},
                              {.id = slab,
                               .kind = info::unit_kind_t::stop,
                               .trap = {.effect_class = 1},
                               .flags = {info::unit_flag_t::hidden_until_triggered}}});
        unit::unit_hooks() = {};
        // The key configuration is a global instance, so it is made anew here and reset again in
        // the destructor.
        data::KEYCFG::reset_instance();
        data::KEYCFG::instance().assign(data::KEYCFG::make_default());
        // Units and floor objects keep separate grids, and both must have the size that the tests
        // count cells with.
        set_floor_grid_size(8, 8);
        set_lowers_grid_size(8, 8);
        auto& hooks = scene_hooks();
        hooks = {};
        hooks.make_facade = [this](system_t&) {
            auto made = std::make_unique<presenting_facade_t>();
            // The system owns the facade; this raw pointer is good only while the system lives.
            facade = made.get();
            return made;
        };
        // Answers with the direction if the next cell is on the grid and no other unit covers it,
        // and with -1 otherwise. The player's own area is skipped.
        hooks.step_direction = [this](system_t&, unit::player_unit_t& unit, std::int32_t direction, double) {
            const math::point_t to = unit.position() + unit::direction_offset(direction);
            const bool inside = grid_cell_index(to) != -1;
            const bool empty = std::ranges::none_of(system->units(), [&](const auto& entry) {
                return entry.second.get() != &unit && entry.second->area().contains(to);
            });
            return inside && empty ? direction : -1;
        };
        // Moves the player by one cell and opens a round: target_steps is now one ahead of
        // target_rounds, and lower_phase goes back to its start.
        hooks.step_move = [this](main_t& run, unit::player_unit_t& unit, bool, inputter::state_t&, std::int32_t d) {
            const math::point_t to = unit.position() + unit::direction_offset(d);
            unit.rect = {to.x, to.y, to.x + 1, to.y + 1};
            unit.dir = d;
            steps.push_back(d);
            run.lower_phase = 0;
            ++run.turn().target_steps;
        };
        // Logs an attack and opens a round in the same way, without moving the player.
        hooks.step_stay_value = [this](main_t& run, unit::player_unit_t&, bool, inputter::state_t&, std::int32_t d) {
            attacks.push_back(d);
            run.lower_phase = 0;
            ++run.turn().target_steps;
        };
        // The npcs' answer to a step ends the round.
        hooks.take_pass = [](main_t& run, bool) {
            run.lower_phase = 0;
            // Setting the rounds equal to the steps closes however many rounds are open, after
            // which the player may act again.
            run.turn().target_rounds = run.turn().target_steps;
        };
        system = pre_shared::make<system_t>(false, true);
        std::int32_t serial = 1;
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        // The test holds a shared pointer to the run. Tests that expect the run to be destroyed
        // have to let go of it first.
        run = make_main(*system);
        cursor.update();
    }

    ~FloorRun() override {
        // Run, then system, then hooks: the hooks capture this fixture and may still be called
        // while the first two are taken down.
        run.reset();
        system.reset();
        scene_hooks() = {};
        unit::unit_hooks() = {};
        data::KEYCFG::reset_instance();
    }

    // One frame of 1/60 s. The clock and the input move before the run looks at them, and the
    // facade steps last, so a presentation queued in this frame can begin in it.
    void frame() {
        clock.advance(frame_seconds);
        input.poll(frame_seconds);
        cursor.update();
        inputter::state_t state;
        state.seconds = frame_seconds;
        state.step = frame_seconds;
        state.active = state.top = state.runs = state.input = true;
        state.fresh_input = true;
        state.cursor = &cursor;
        // The run may already be over in the tests that end it, and the frame then only steps the
        // facade.
        if (const auto live = system->run()) {
            live->input(state);
        }
        facade->step();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    // Presses a key for the given number of frames and adds two after the release, so
    // hold(VK_RIGHT, 6) plays eight frames in all.
    void hold(std::uint8_t key, int count) {
        window::inject_key(key, true);
        frames(count);
        window::inject_key(key, false);
        frames(2);
    }

    // The object id is the same for every herb, so a test that needs to tell two apart by id has
    // to make its own.
    std::shared_ptr<unit::litem_t> drop_herb(math::point_t at) {
        data::item_record_t record;
        record.id = herb;
        record.info = info::find_unitinf(herb);
        record.stack = 1;
        auto item = std::make_shared<unit::litem_t>(system.get(), 0x20000001, info::find_unitinf(herb), at, record);
        system->append_floor_object(item);
        return item;
    }

    static constexpr double frame_seconds = 1.0 / 60;

    os::manual_clock_t clock;
    test::input_rig_t input;
    test::fresh_store_t store;
    input_info::input_inf_t cursor;
    test::act_facade_t* facade = nullptr;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<main_t> run;
    std::vector<std::int32_t> steps;
    std::vector<std::int32_t> attacks;
};

TEST_F(FloorRun, WaitsForThePlayerOnceCaughtUp) {
    frames(2);
    EXPECT_TRUE(run->ready);
    EXPECT_TRUE(run->player_turn);
    EXPECT_TRUE(run->is_idle());
    EXPECT_EQ(system->boost_rate(), 1.0);
    // A global setting, so the test turns it off again itself.
    settings::battle().skip_enable = true;
    EXPECT_EQ(system->boost_rate(), 5.0) << "the setting plays every turn fast";
    settings::battle().skip_enable = false;

    auto blocker = std::make_shared<int>(0);
    // The run keeps no share in the blocker: it is busy exactly as long as someone else holds the
    // object.
    run->add_blocker(blocker);
    EXPECT_TRUE(run->is_busy());
    blocker.reset();
    EXPECT_FALSE(run->is_busy());
}

TEST_F(FloorRun, TheArrowKeyStepsAfterItsDelayAndRepeatsWhileHeld) {
    frames(2);
    window::inject_key(VK_RIGHT, true);
    frame();
    EXPECT_TRUE(steps.empty()) << "the first step waits for the end delay";
    frames(5);
    ASSERT_FALSE(steps.empty());
    // Directions seen in these tests are 0 for up, 2 for right, 4 for down and 6 for left.
    EXPECT_EQ(steps.front(), 2);
    EXPECT_EQ(player->position(), (math::point_t{3, 2}));
    // The key stays down long enough for at least one repeat; all steps must go the same way.
    frames(20);
    window::inject_key(VK_RIGHT, false);
    frames(2);
    EXPECT_GE(steps.size(), 2u);
    EXPECT_THAT(steps, testing::Each(2));
    EXPECT_TRUE(run->turn().caught_up());
}

TEST_F(FloorRun, TheModifierTurnsInPlaceWithoutAStep) {
    frames(2);
    window::inject_key(VK_TAB, true);
    frames(2);
    hold(VK_UP, 2);
    // The arrow was released while the modifier was still down; letting go of the modifier
    // afterwards must not start a step either.
    window::inject_key(VK_TAB, false);
    frames(2);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(player->dir, 0);
    EXPECT_THAT(facade->calls, Contains("turn_actor"));
}

/// Looking straight down on the floor of 8 × 8: the middle of cell (4, 3) is at (640, 360), and one cell is 64 pixels
/// across and 36 down.
pick_view_t top_down_view() {
    pick_view_t view;
    view.viewport = {0, 0, 1280, 720, 0, 1};
    // Clip x is world x / 50 and clip y is world z / 50. Half the viewport is 640 by 360 pixels,
    // so the 64 by 36 pixels of a cell are five world units each way: 5 / 50 * 640 = 64 and 5 / 50
    // * 360 = 36.
    view.to_clip = {{{1.0f / 50, 0, 0, 0}, {0, 0, 1.0f / 100, 0}, {0, 1.0f / 50, 0, 0}, {0, 0, 0.5f, 1}}};
    return view;
}

// Gives the middle of a cell in pixels, the inverse of the pick: cell (2, 3) lies at (512, 360)
// and cell (5, 5) at (704, 432).
math::point_t screen_of(math::point_t cell) {
    return {640 + (cell.x - 4) * 64, 360 + (cell.y - 3) * 36};
}

TEST_F(FloorRun, AClickBesideThePlayerStepsTowardIt) {
    scene_hooks().pick_view = [](system_t&) { return std::optional(top_down_view()); };
    frames(2);
    window::inject_pointer(screen_of({2, 3}));
    frames(2);
    // Pointing alone already fills in the cell and the direction toward it; no button has been
    // pressed yet.
    EXPECT_EQ(run->pick().cell(), (math::point_t{2, 3}));
    EXPECT_EQ(run->pick().direction, 4);
    window::inject_button(VK_LBUTTON, true);
    frame();
    window::inject_button(VK_LBUTTON, false);
    frames(3);
    // One press and release makes one step, although more frames follow.
    EXPECT_THAT(steps, ElementsAre(4));
    EXPECT_EQ(player->position(), (math::point_t{2, 3}));
}

TEST_F(FloorRun, TheModifierAloneFacesTheNearestFoe) {
    std::int32_t serial = 50;
    const auto foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime),
                                                                     {1, 2}, 0, 0x100, {1, 2, 3, 4}, nullptr),
                                           true, 1);
    system->add_unit(foe);
    scene_hooks().find_unit_for = [foe](system_t&, std::int32_t unit_class, std::int32_t direction) {
        // Gives the foe for one class and one direction and null for the rest, so the test passes
        // only if the run asks for class 8 to the left, where the foe stands at (1, 2).
        return unit_class == 8 && direction == 6 ? std::shared_ptr<unit::unit_t>(foe) : nullptr;
    };
    frames(2);
    hold(VK_TAB, 2);
    EXPECT_EQ(player->dir, 6);
    EXPECT_TRUE(steps.empty());
}

TEST_F(FloorRun, ThePlayerSwitchAsksForTheNextPlayer) {
    data::edit_exist_table() = {10, 20};
    // The active player is the last of the two in the list, so the search for the next one has to
    // wrap round.
    data::set_ivalue(data::ivalue::player_id, 20);
    std::vector<std::int32_t> asked;
    scene_hooks().set_active_player = [&asked](system_t&, std::int32_t id, std::int32_t) {
        asked.push_back(id);
        return true;
    };
    frames(2);
    hold('Z', 2);
    EXPECT_THAT(asked, ElementsAre(10)) << "after the last player comes the first";
}

TEST_F(FloorRun, ARightClickOpensTheShortcutScreenAndHoldsTheRun) {
    std::vector<std::pair<std::int32_t, std::int32_t>> opened;
    std::shared_ptr<int> screen;
    scene_hooks().shortcut_screen = [&](main_t&, std::int32_t mode, std::int32_t index) {
        opened.emplace_back(mode, index);
        // The test keeps the only lasting share in the screen, so it can close the screen by
        // dropping its pointer.
        screen = std::make_shared<int>(0);
        return std::static_pointer_cast<void>(screen);
    };
    scene_hooks().pick_view = [](system_t&) { return std::optional(top_down_view()); };
    window::inject_pointer(screen_of({5, 5}));
    frames(2);
    window::inject_button(VK_RBUTTON, true);
    frames(2);
    // Pressing only notes the wish; the screen opens on release, with mode 1 and index 0.
    EXPECT_TRUE(run->think_pending);
    window::inject_button(VK_RBUTTON, false);
    frames(2);
    EXPECT_THAT(opened, ElementsAre(std::pair(1, 0)));
    EXPECT_TRUE(run->is_busy());
    screen.reset();
    EXPECT_FALSE(run->is_busy());
}

TEST_F(FloorRun, TheDisplayModeGoesRound) {
    std::int32_t mode = 2;
    scene_hooks().display_mode = [&mode](system_t&) { return mode; };
    scene_hooks().set_display_mode = [&mode](system_t&, std::int32_t next) { mode = next; };
    frames(2);
    std::vector<std::int32_t> modes;
    // From mode 2 the End key goes to 3, wraps to 1 and reaches 2; Home then goes back to 1. After
    // each press the new mode is also found in script value 5.
    for (const std::uint8_t key : {VK_END, VK_END, VK_END, VK_HOME}) {
        hold(key, 1);
        modes.push_back(data::ivalue_at(5));
    }
    EXPECT_THAT(modes, ElementsAre(3, 1, 2, 1));
}

TEST_F(FloorRun, ASkillKeyUsesItsSkillOrRefuses) {
    std::vector<std::int32_t> used;
    scene_hooks().use_skill = [&used](main_t&, inputter::state_t&, std::int32_t id) {
        used.push_back(id);
        return 0;
    };
    frames(2);
    hold(VK_INSERT, 1);
    EXPECT_TRUE(used.empty()) << "no such skill: refused";
    // The keys ask for 0x10000050 and 0x10000051. The table now has the first and the one after
    // the second, so a lookup that settled for a neighbouring record would show up here.
    store.data.put_table(info::skill_table, {{.id = 0x10000050}, {.id = 0x10000052}});
    hold(VK_INSERT, 1);
    hold(VK_DELETE, 1);
    EXPECT_THAT(used, ElementsAre(0x10000050)) << "0x10000051 falls between two records";
}

TEST_F(FloorRun, ACompanionsHitPointsShowInBothOrders) {
    std::int32_t serial = 60;
    const auto valet =
        unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime), {3, 3}, 0,
                                                        unit::type_bit::field_companion, {1, 2, 3, 4}, nullptr),
                              {0, false}, 1);
    facade->shown.clear();
    valet_show_hp(*system, *valet);
    ASSERT_TRUE(facade->drain());
    std::vector<std::string> shown;
    for (const std::string& line : facade->shown) {
        // Keeps the part before the first space, the command's name, so that the order of commands
        // can be compared without ids and frames.
        shown.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_THAT(shown, ElementsAre("footer_hp", "update_valet_hp"));
    EXPECT_THAT(facade->shown.front(), testing::HasSubstr(" 1 @")) << "a companion's footer is friendly";
}

TEST_F(FloorRun, TheUnitsAndResolutionFindTheSceneOnceConnected) {
    // Replaces the fixture's empty unit hooks and the resolution's hooks with the real links to
    // this scene.
    connect_battle_scene();
    EXPECT_EQ(logic::use_hooks().run_of(*player), run);
    EXPECT_EQ(logic::use_hooks().player_of(*player), player);
    EXPECT_EQ(unit::unit_hooks().find_player(system.get()), player);
    EXPECT_EQ(unit::unit_hooks().find_unit(system.get(), player->id()), player);
    EXPECT_EQ(unit::unit_hooks().facade(*system), facade);
    const auto item = drop_herb({4, 4});
    std::vector<gameid::UNIT_ID> visited;
    // Cells are passed as indexes; (4, 4) is 36 on this grid, and the herb there must be the one
    // object visited.
    logic::use_hooks().visit_floor_objects(*run, {4 + 8 * 4}, [&](unit::lower_t& object) {
        visited.push_back(object.id());
        return false;
    });
    EXPECT_THAT(visited, ElementsAre(item->id()));
    // The fixture's destructor does not empty these hooks, so this is done while the run and
    // system still exist.
    logic::use_hooks() = {};
}

TEST_F(FloorRun, WhileTheFloorIsSilentEveryUnitCarriesTheSilencePassives) {
    enum : std::int32_t { muffled = 77 };
    // Two passives with neighbouring ids. Silence has to bring the first and leave out the second.
    store.data.put_table(info::passive_table, {{.id = 0x2400002f, .kind = muffled}, {.id = 0x24000030, .kind = 78}});
    connect_battle_scene();
    std::int32_t serial = 10;
    const auto enemy = [&] {
        // Clears the cached passive sets, so that an enemy made after the silence begins does not
        // get the set worked out before it.
        unit::unit_t::reset_passive_set_cache();
        return unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime), {5, 5},
                                                               0, 0x100, {1, 2, 3, 4}, nullptr),
                                     true, 1);
    };
    EXPECT_FALSE(enemy()->has_passive(muffled));
    system->global_state().anacoustic = global_state_t::alert_t{3, 1.0f, 0};
    const auto heard = enemy();
    EXPECT_TRUE(heard->has_passive(muffled));
    EXPECT_FALSE(heard->has_passive(78));
    // A single entry, so silence does not add the passive twice.
    EXPECT_EQ(heard->passive_value(muffled).size(), 1u);
}

TEST_F(FloorRun, AKeyPressedWhileThePresentationPlaysCountsAfterIt) {
    std::int32_t turns = 0;
    scene_hooks().take_action = [&turns](main_t&, unit::player_unit_t&, bool) { ++turns; };
    frames(2);
    // Holds the run for 0.1 s, six frames. The press and its release fall in the four frames that
    // follow, so the run is still busy throughout.
    facade->driver()->push(facade->wait_time(0.1));
    frame();
    EXPECT_TRUE(run->is_busy());
    hold(VK_RETURN, 1);
    EXPECT_EQ(turns, 0);
    frames(8);
    EXPECT_EQ(turns, 1) << "the latched step key acts once the run is free";
    // The latch is used up by the one turn; thirty more frames must not bring a second.
    frames(30);
    EXPECT_EQ(turns, 1);
}

TEST_F(FloorRun, ALatchedKeyExpiresAfterAThirdOfASecond) {
    std::int32_t turns = 0;
    scene_hooks().take_action = [&turns](main_t&, unit::player_unit_t&, bool) { ++turns; };
    frames(2);
    // The wait of 36 frames outlasts the key's third of a second, 20 frames, so the run is free
    // again only after the press has expired.
    facade->driver()->push(facade->wait_time(0.6));
    frame();
    hold(VK_RETURN, 1);
    frames(40);
    EXPECT_EQ(turns, 0);
}

TEST_F(FloorRun, ALostPlayerEndsTheRunAtOnceWhenTheScriptAsksForIt) {
    system->finish_asap = true;
    frames(2);
    // A weak pointer watches the run without keeping it alive; the fixture's share is dropped so
    // that the system decides its end.
    const std::weak_ptr<main_t> weak = run;
    run.reset();
    system->remove_unit(player->id());
    player.reset();
    frames(2);
    EXPECT_TRUE(weak.expired());
}

TEST_F(FloorRun, ATrapUnderfootActsAndGoesWhenItsRecordSaysSo) {
    std::vector<std::pair<gameid::UNIT_ID, bool>> acted;
    // Logs which trap acted and whether it was passed over; it adds no orders, so nothing else
    // changes the floor.
    scene_hooks().trap_act = [&acted](system_t&, unit::ltrap_t& trap, bool passed_over, act::order_list_t&) {
        acted.emplace_back(trap.id(), passed_over);
        return 0;
    };
    const auto trap =
        std::make_shared<unit::ltrap_t>(system.get(), 0x20000002, info::find_unitinf(pit), math::point_t{3, 2});
    const auto harmless =
        std::make_shared<unit::ltrap_t>(system.get(), 0x20000003, info::find_unitinf(dud), math::point_t{4, 2});
    system->append_floor_object(trap);
    system->append_floor_object(harmless);
    frames(2);
    hold(VK_RIGHT, 6);
    frames(10);
    ASSERT_EQ(player->position(), (math::point_t{3, 2}));
    // The false says that the player ended the step on the trap. The walk stops there although the
    // key was held longer.
    EXPECT_THAT(acted, ElementsAre(std::pair(trap->id(), false)));
    ASSERT_EQ(system->floor_objects().size(), 1u);
    EXPECT_EQ(system->floor_objects().front().object, harmless);

    // The sprung trap holds the floor for 0.625 s.
    frames(38);
    hold(VK_RIGHT, 6);
    frames(10);
    ASSERT_GE(player->position().x, 4) << "the second walk crosses the harmless trap";
    EXPECT_EQ(acted.size(), 1u) << "a trap of effect class 7 does nothing";
    EXPECT_EQ(system->floor_objects().size(), 1u);
}

TEST_F(FloorRun, AHiddenTrapComesToLightWithItsNameWhenSprung) {
    scene_hooks().trap_act = [](system_t&, unit::ltrap_t&, bool, act::order_list_t&) { return 0; };
    const auto trap =
        std::make_shared<unit::ltrap_t>(system.get(), 0x20000004, info::find_unitinf(slab), math::point_t{3, 2});
    // Marks the trap as still hidden, which stepping on it has to undo.
    trap->ext = true;
    system->append_floor_object(trap);
    frames(2);
    facade->calls.clear();
    hold(VK_RIGHT, 6);
    frames(10);
    ASSERT_EQ(player->position(), (math::point_t{3, 2}));
    EXPECT_FALSE(trap->ext) << "no longer hidden";
    EXPECT_NE(std::ranges::find(facade->calls, "ignite_actor"), facade->calls.end());
    EXPECT_TRUE(std::ranges::any_of(facade->shown, [](const std::string& line) {
        // The footer line carries the trap's id as a decimal number, so the search is for that
        // text and not for a name.
        return line.starts_with("footer_text") && line.find(std::to_string(0x20000004)) != std::string::npos;
    })) << "its name shows";
}

// The lines of a trap trodden on or stepped over name the player and the trap.
TEST_F(FloorRun, ATrapsLinesNameThePlayerAndTheTrap) {
    // The keys of the first group are unit ids in decimal: 259 is 0x103, the hero, and 50331651 is
    // 0x03000003, the slab. Text 120 has two entries and so gives two log lines, while 128 is a
    // single string.
    store.data.put_document(u"btText", R"({"1": {"259": "Mira", "50331651": "Loose Slab"},
        "2": {"120": ["<unit> stepped on <trap>!", "<trap> gave way under <unit>."],
              "128": "<unit> stepped over <trap>."}})");
    reset_bt_text();
    // The guard roll always fails.
    store.data.put_config({{30, 1.0}});
    // The battle configuration and the texts are kept once read, so both are reset after new
    // values are put in place.
    reset_bt_config();
    // The tables were read again: a player of the new records.
    std::int32_t serial = 10;
    const auto mira = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {3, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
    scene_hooks().trap_act = [](system_t&, unit::ltrap_t&, bool, act::order_list_t&) { return 0; };
    // A record of its own with the slab's id, so the name is found, but without the flag that
    // hides the slab.
    const info::unitinf_t stepped{.id = slab, .kind = info::unit_kind_t::trap, .trap = {.effect_class = 1}};
    const auto trap = std::make_shared<unit::ltrap_t>(system.get(), 0x20000004, &stepped, math::point_t{3, 2});
    const auto lines = [&](bool passed_over) {
        std::vector<log_line_t> log;
        // Calls the activation directly, without a walk, and collects the text of the lines it
        // adds to the log.
        static_cast<void>(activate_trap(*run, *trap, *mira, log, passed_over));
        std::vector<std::u16string> texts;
        for (const log_line_t& line : log) {
            texts.push_back(line.text);
        }
        return texts;
    };
    // The names are set between colour marks, one colour for the player and another for the trap,
    // each closed by an empty pair of brackets.
    EXPECT_THAT(lines(false), ElementsAre(u"[80ffff]Mira[] stepped on [40ff40]Loose Slab[]!",
                                          u"[40ff40]Loose Slab[] gave way under [80ffff]Mira[]."));
    EXPECT_THAT(lines(true), ElementsAre(u"[80ffff]Mira[] stepped over [40ff40]Loose Slab[]."));
}

// A player character in its stance whose warding calls the partner is not caught by a trap trodden on: the partner
// steps in with its line, its effect after 0.3 s and its portrait in the cockpit, and no guard roll is drawn. Without
// the stance, or for a kind without a partner, the roll goes on as before. Either way the floor is held for 0.625 s
// from the moment the trap goes off and again from the moment its effect shows; the presentation follows the trap's
// own act, and after the effect the trap springs at the point of the player's body that traps aim at and the effect
// marks the player.
TEST_F(FloorRun, ThePartnerStepsInOnATrapForAPlayerInItsStance) {
    enum : std::int32_t { warding = 70, stance = 40 };
    store.data.put_document(u"btText", R"({"1": {"10": "Mira", "20": "Tobi", "259": "Hero", "50331651": "Loose Slab"},
        "2": {"120": "<unit> stepped on <trap>.", "265": "<unit> steps in for <skill>!"}})");
    reset_bt_text();
    // The guard roll all but always fails; a certain chance would take no draw.
    store.data.put_config({{30, 0.9999}});
    reset_bt_config();
    scene_hooks().trap_act = [](system_t&, unit::ltrap_t&, bool, act::order_list_t&) { return 0; };
    const info::unitinf_t stepped{.id = slab, .kind = info::unit_kind_t::trap, .trap = {.effect_class = 1}};
    const auto trap = std::make_shared<unit::ltrap_t>(system.get(), 0x20000004, &stepped, math::point_t{3, 2});
    constexpr int no_portrait = -1;
    constexpr double sprung_hold = 0.625;
    // The trap's act takes a frame of this stage.
    constexpr int act_frames = 1;
    struct case_t {
        gameid::RACE_ID kind;
        bool in_stance;
        std::u16string line;
        std::int32_t effect;
        int effect_delay_frames;
        std::int32_t portrait;
    };
    const case_t cases[] = {
        {mira, true, u"[80ffff]Tobi[] steps in for [ff80ff]Mira[]!", 37, act_frames + 18, tobi_actor},
        {tobi, true, u"[80ffff]Mira[] steps in for [ff80ff]Tobi[]!", 37, act_frames + 18, mira_actor},
        {mira, false, u"[80ffff]Mira[] stepped on [40ff40]Loose Slab[].", 13, act_frames, no_portrait},
        {hero, true, u"[80ffff]Hero[] stepped on [40ff40]Loose Slab[].", 13, act_frames, no_portrait},
    };
    std::int32_t serial = 10;
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.in_stance ? " in its stance" : ""));
        // A guard entry comes first: with the partner it is never used.
        std::vector<info::passiveinf_t> passives{{.id = c.kind, .serial = 1, .kind = warding, .params = {{herb}}},
                                                 {.id = c.kind, .serial = 2, .kind = warding, .values = {1, 0, 0}}};
        if (c.in_stance) {
            passives.push_back({.id = c.kind, .serial = 3, .kind = stance});
        }
        store.data.put_table(info::passive_table, passives);
        // The player id decides who the partner is, and store_changed makes values derived from
        // the store follow it before the player unit is built.
        data::set_ivalue(data::ivalue::player_id, c.kind);
        data::store_changed();
        const auto walker =
            unit::make_player_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(c.kind), {3, 2},
                                                             4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        ASSERT_TRUE(walker->has_passive(warding));
        facade->shown.clear();
        facade->calls.clear();
        // A copy of the bomb engine; comparing it afterwards tells whether the guard roll was
        // drawn.
        const Xorshift::xorshift_t<64> engine = system->bomb_rng;
        const int start = facade->frame;
        const double sprung_at = os::clock_seconds();
        std::vector<log_line_t> log;
        static_cast<void>(activate_trap(*run, *trap, *walker, log, false));
        EXPECT_DOUBLE_EQ(run->hold_until(), sprung_at + sprung_hold) << "held at once as it goes off";
        // Steps the facade without giving the run any input. The limit of 600 steps, ten seconds,
        // ends the loop if the presentation never finishes, and the assertion below then fails.
        for (int step = 0; step < 600 && !facade->idle(); ++step) {
            clock.advance(frame_seconds);
            facade->step();
        }
        ASSERT_TRUE(facade->idle());

        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log.front().text, c.line);
        EXPECT_THAT(facade->calls, Contains("turn_actor")) << "the trap's own act places the trap before the player";
        // Equal engines are expected exactly in the cases with a portrait, those where the partner
        // steps in.
        EXPECT_EQ(system->bomb_rng == engine, c.portrait != no_portrait) << "the guard roll draws the bomb engine";
        // Finds the frame at which a command was shown, counted from the start of this case, or -1
        // if it was not shown. Searching with the " @" included stops "stage_effect 1" from
        // matching "stage_effect 13".
        const auto at = [&](const std::string& command) {
            const auto found = std::ranges::find_if(
                facade->shown, [&](const std::string& line) { return line.starts_with(command + " @"); });
            return found == facade->shown.end() ? -1 : std::stoi(found->substr(command.size() + 2)) - start;
        };
        EXPECT_EQ(at("stage_effect " + std::to_string(c.effect)), c.effect_delay_frames);
        const std::string walker_id = std::to_string(walker->id());
        EXPECT_EQ(at("step " + std::to_string(trap->id()) + " at " + walker_id + " SUPPORT"), c.effect_delay_frames);
        EXPECT_EQ(at("rs_volume " + walker_id + " " + std::to_string(c.effect)), c.effect_delay_frames);
        // The effect, the trap's step and the mark fall in the same frame, so their order can be
        // read only from their places in the list.
        const auto place = [&](const std::string& command) {
            return std::ranges::find_if(facade->shown,
                                        [&](const std::string& line) { return line.starts_with(command); });
        };
        EXPECT_LT(place("stage_effect"), place("step")) << "the trap springs after its effect";
        EXPECT_LT(place("step"), place("rs_volume")) << "and the mark comes after the trap";
        // Held again from the moment its effect shows.
        EXPECT_NEAR(run->hold_until(), sprung_at + c.effect_delay_frames * frame_seconds + sprung_hold, 1e-9);
        if (c.portrait != no_portrait) {
            EXPECT_EQ(at("set_player_actor " + std::to_string(c.portrait)), c.effect_delay_frames);
        } else {
            EXPECT_EQ(std::ranges::count(facade->calls, "set_player_actor"), 0);
        }
        facade->calls.clear();
    }
}

TEST_F(FloorRun, ACompanionsLevelRisesToTheCap) {
    std::int32_t serial = 70;
    const auto valet =
        unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime), {3, 3}, 0,
                                                        unit::type_bit::field_companion, {1, 2, 3, 4}, nullptr),
                              {0, false}, 1);
    // The companion needs a stored row under its own id before its level is synchronised.
    data::edit_dvalet_table()[valet->store_id()] = {.unit_id = valet->store_id()};
    const auto shown_levels = [this] { return std::ranges::count(facade->calls, "update_valet_lv"); };
    valet_sync_level(*system, *valet);
    // The level rises to the companion's cap but not above 99.
    EXPECT_EQ(valet->level(), std::min(99, valet->level_cap()));
    EXPECT_EQ(shown_levels(), 1);
    valet_sync_level(*system, *valet);
    EXPECT_EQ(shown_levels(), 1) << "nothing changed the second time";
}

TEST(FloorObjectOrder, TakesTheFarthestFirstAndObjectsOffTheFloorLast) {
    const auto at = [](math::point_t cell) {
        return std::make_shared<unit::litem_t>(nullptr, 1, nullptr, cell, data::item_record_t{});
    };
    const auto near = at({1, 1});
    const auto far = at({5, 1});
    // The smallest x stands for an object that lies on no cell. It must not be taken for the
    // farthest one, though its plain distance would be enormous.
    const auto nowhere = at({std::numeric_limits<std::int32_t>::min(), 0});
    std::vector<std::shared_ptr<unit::litem_t>> objects{nowhere, near, far};
    std::ranges::sort(objects, [](const auto& a, const auto& b) { return unit::farthest_first_less({1, 1}, *a, *b); });
    EXPECT_THAT(objects, ElementsAre(far, near, nowhere));
    // An object is not less than itself. std::sort needs this, also for the special case off the
    // floor.
    EXPECT_FALSE(unit::farthest_first_less({1, 1}, *nowhere, *nowhere));
}

TEST_F(FloorRun, AnActionThatSwitchesPlayersSwitchesNowOrLater) {
    data::edit_exist_table() = {10, 20};
    std::vector<std::pair<std::int32_t, std::int32_t>> switched;
    scene_hooks().set_active_player = [&switched](system_t&, std::int32_t id, std::int32_t mode) {
        switched.emplace_back(id, mode);
        return true;
    };
    std::int32_t ran = 0;
    scene_hooks().run_action = [&ran](main_t&, unit::unit_t&, inputter::state_t&, player_action_t&, bool) { ++ran; };
    inputter::state_t state;
    state.fresh_input = true;

    // With both flags the switch takes the place of the action: player 20 is asked for at once,
    // the input is marked as used and run_action is not called.
    const info::skillinf_t now{
        .id = 1, .flags = {info::skill_flag_t::switches_to_second_hero, info::skill_flag_t::switches_without_action}};
    player_action_t at_once{.id = 1, .info = &now};
    run->apply_action(*player, state, at_once);
    EXPECT_THAT(switched, ElementsAre(std::pair(20, 1)));
    EXPECT_EQ(ran, 0) << "a switch without action has no follow-up";
    EXPECT_FALSE(state.fresh_input);

    // Without the second flag the action runs first: no new switch is asked for, the system
    // remembers player 10, and run_action is called once.
    const info::skillinf_t later{.id = 2, .flags = {info::skill_flag_t::switches_to_second_hero}};
    player_action_t remembered{.id = 2, .info = &later};
    run->apply_action(*player, state, remembered);
    EXPECT_EQ(switched.size(), 1u);
    EXPECT_EQ(system->pending_player_id, 10);
    EXPECT_EQ(ran, 1);
}

TEST(TrapGuard, FollowsTheDrawAndThePartysGuardSum) {
    struct case_t {
        bool a;
        double s;
        bool draw;
        bool guarded;
    };
    // In these cases a positive s with a true guards when the draw succeeds, and a negative s
    // fails to guard when it succeeds. With s at 0 the answer is simply the opposite of a,
    // whatever the draw would say.
    for (const case_t& c :
         {case_t{true, 0.5, true, true}, case_t{true, 0.5, false, false}, case_t{false, 0.5, false, true},
          case_t{true, -0.5, true, false}, case_t{false, -0.5, true, false}, case_t{false, -0.5, false, true},
          case_t{true, 0, true, false}, case_t{false, 0, true, true}}) {
        double asked = 0;
        const bool guarded = guard_outcome(c.a, c.s, [&](double p) {
            asked = p;
            return c.draw;
        });
        EXPECT_EQ(guarded, c.guarded) << c.a << " " << c.s << " " << c.draw;
        // The draw may not be asked at all, which leaves 0 here. When it is asked, it gets the
        // size of s without the sign.
        if (asked != 0) {
            EXPECT_EQ(asked, std::abs(c.s));
        }
    }
}

TEST_F(FloorRun, TheAttackKeyActsTowardTheFacing) {
    auto& keys = data::KEYCFG::instance();
    // The menu moves to another key, and relink must follow so that the lookup from keys to
    // actions knows of it.
    keys.set_key(data::key_action::menu, 'M');
    keys.relink();
    frames(2);
    hold(VK_SPACE, 2);
    // The -1 names no direction of its own, so the attack goes the way the player faces.
    EXPECT_THAT(attacks, ElementsAre(-1));
    EXPECT_TRUE(steps.empty());
}

TEST_F(FloorRun, SteppingOntoAnItemPicksItUp) {
    drop_herb({3, 2});
    frames(2);
    hold(VK_RIGHT, 6);
    frames(10);
    EXPECT_EQ(player->position(), (math::point_t{3, 2}));
    // The herb has moved from the floor to the carried items: one record there and none left
    // behind.
    const auto& items = data::item_list(data::item_container_t::items).records;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().id, herb);
    EXPECT_TRUE(system->floor_objects().empty());
}

TEST_F(FloorRun, AResultEndsTheRunAtThePlayersTurn) {
    frames(2);
    auto blocker = std::make_shared<int>(0);
    run->add_blocker(blocker);
    // The result is already set, but the blocker delays the end; once it is gone, three frames are
    // enough.
    data::edit_result_table().result = 1;
    frames(3);
    EXPECT_NE(system->run(), nullptr) << "a living blocker holds the run";
    blocker.reset();
    const std::weak_ptr<main_t> weak = run;
    run.reset();
    frames(3);
    EXPECT_TRUE(weak.expired());
}

TEST_F(FloorRun, AnInterfaceOfAnEndedRunRefuses) {
    const std::weak_ptr<main_t> weak = run;
    // Ends the run directly. With the fixture's share gone too, the system is left without a run,
    // and both functions below must answer without one.
    run->suicide();
    run.reset();
    ASSERT_TRUE(weak.expired());
    EXPECT_FALSE(can_use_inventory_item(*system, 0));
    EXPECT_EQ(make_battle_io(), nullptr);
}

TEST_F(FloorRun, WatchesEachNpcOnce) {
    std::int32_t serial = 80;
    const auto foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime),
                                                                     {5, 5}, 0, 0x100, {1, 2, 3, 4}, nullptr),
                                           true, 1);
    std::vector<gameid::UNIT_ID> acted;
    scene_hooks().act_by_controller = [&acted](system_t&, unit::unit_t& unit, act::order_list_t&) {
        acted.push_back(unit.id());
    };
    system->set_unit_watch(foe, false);
    EXPECT_FALSE(system->has_watched_npcs());
    // Watching the same unit twice must not enter it twice, or it would act twice in one pass.
    system->set_unit_watch(foe, true);
    system->set_unit_watch(foe, true);
    system->run_watched_npcs();
    EXPECT_THAT(acted, ElementsAre(foe->id()));
    system->set_unit_watch(foe, false);
    EXPECT_FALSE(system->has_watched_npcs());
}

TEST_F(FloorRun, AWonFloorTellsTheScriptAndMayEndTheRun) {
    bool pending = true;
    scene_hooks().unit_pending = [&pending](system_t&, const unit::unit_t&) { return pending; };
    system->finish_asap = true;
    // A watch of 2 asks for a check in the coming frames. While a unit is pending it falls to 1,
    // and it reaches 0 once the floor is found to be won.
    run->turn().win_watch = 2;
    frames(2);
    EXPECT_EQ(run->turn().win_watch, 1) << "a unit still to come keeps the floor open";
    pending = false;
    frames(2);
    EXPECT_EQ(run->turn().win_watch, 1) << "a watch of 1 looks again only when the turn opens";
    // Put back to 2 because the check at 1 waits for a turn to open, which does not happen while
    // the player is idle.
    run->turn().win_watch = 2;
    frame();
    EXPECT_EQ(run->turn().win_watch, 0);
    const std::weak_ptr<main_t> weak = run;
    // The fixture lets go before the script's event is played, so the run can end when the
    // presentation is drained.
    run.reset();
    ASSERT_TRUE(facade->drain());
    EXPECT_THAT(facade->labels, ElementsAre(u"win_event"));
    EXPECT_TRUE(weak.expired()) << "the script asked to finish as soon as possible";
}

TEST_F(FloorRun, TheSceneUsesTheDefaultDifficultyWithoutARow) {
    EXPECT_NE(system->difficulty(), nullptr);
    // No difficulty table was put in the store, so the scene has to supply a record of its own
    // instead of null.
    EXPECT_EQ(system->difficulty()->id, 0);
    EXPECT_EQ(system->seeds, (std::array<std::uint32_t, 4>{123456789, 362436069, 521288629, 0}));
}

TEST_F(FloorRun, ATurnThatCannotCatchUpDoesNotHoldTheFrame) {
    // Without the npcs' answer the round never ends: the catch-up stops when a pass changes nothing.
    scene_hooks().take_pass = nullptr;
    frames(2);
    // The step opens a round that nothing closes. That the frames return at all is part of the
    // check; the run stays in phase 4 and the held key brings no second step.
    hold(VK_RIGHT, 6);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_FALSE(run->turn().caught_up());
    EXPECT_FALSE(run->player_turn);
    EXPECT_EQ(run->lower_phase, 4);
}

TEST_F(FloorRun, FloorEventsAskTheScriptsOncePerDistinctEvent) {
    auto& events = data::dung2_record();
    // Cell 5 is listed three times and 9 once, so two scripts are asked for. The capture list has
    // one exact repeat; {7, 4} differs in its second number and counts as an event of its own.
    events.youkon_events = {5, 9, 5, 5};
    events.capture_events = {{7, 3}, {7, 3}, {7, 4}};
    // Two numbers packed in one: the low 20 bits hold 66 and the bits above them hold 10. The
    // scripts receive them apart, as BtlArg0 and BtlArg1.
    events.kotodama_events = {{(10 << 20) | 66, 2}};
    EXPECT_TRUE(request_youkon_scripts(*system));
    EXPECT_TRUE(run->is_busy());
    ASSERT_TRUE(facade->drain());
    // On rows of eight, cell 9 is (1, 1) and cell 5 is (5, 0), so a 1 here shows that cell 9 was
    // asked for after cell 5.
    EXPECT_EQ(get_named_int("BtlArg1"), 1) << "cell 9 comes last, once";
    EXPECT_TRUE(request_capture_scripts(*system));
    EXPECT_TRUE(request_kotodama_scripts(*system));
    ASSERT_TRUE(facade->drain());
    EXPECT_THAT(facade->labels, ElementsAre(u"youkon", u"youkon", u"capture", u"capture", u"kotodama"));
    EXPECT_EQ(get_named_int("BtlArg0"), 66);
    EXPECT_EQ(get_named_int("BtlArg1"), 10);
    EXPECT_FALSE(run->is_busy());
    EXPECT_FALSE(request_youkon_scripts(*system)) << "the lists are empty now";
}

TEST_F(FloorRun, SkillsQueuedAfterAUseComeOneAFrameFollowUpsFirstThenTheSmallerPriority) {
    // Static, so the pointers put in the queues stay good, and the lambda below can use the array
    // without capturing it.
    static const std::array<info::skillinf_t, 4> skills{{{.id = 0x10000900, .kind = 1},
                                                         {.id = 0x10000901, .kind = 1},
                                                         {.id = 0x10000902, .kind = 1},
                                                         {.id = 0x10000903, .kind = 1}}};
    const auto skill = [](std::int32_t id) { return &skills[static_cast<std::size_t>(id - 0x10000900)]; };
    std::vector<std::int32_t> performed;
    scene_hooks().run_action = [&](main_t&, unit::unit_t& unit, inputter::state_t&, player_action_t& action, bool) {
        EXPECT_EQ(&unit, player.get());
        performed.push_back(action.id);
    };
    // The effects reach the running floor run's follow-ups and the scene's hand-overs through the kinds' services.
    system_t::set_current(system.get());
    connect_kind_services();
    kinds::follow_up_queues_t* queues = kinds::kind_services().follow_up_queues();
    ASSERT_EQ(queues, &run->follow_ups);
    const auto hand_over = [&](std::int32_t id, std::int32_t priority) {
        ASSERT_TRUE(kinds::kind_services().hand_over({.skill = skill(id), .key = priority}));
    };
    // The hand-overs are queued before the follow-ups and in the wrong order of priority, so
    // neither order of arrival can explain the result.
    hand_over(0x10000902, 7);
    hand_over(0x10000901, 2);
    EXPECT_TRUE(system->has_handover());
    queues->follow_ups.push_back({skill(0x10000903), true});
    queues->follow_ups.push_back({skill(0x10000900), false});

    frame();
    EXPECT_THAT(performed, ElementsAre(0x10000903)) << "one a frame";
    frames(3);
    // Follow-ups keep the order they were added in, 903 then 900; the hand-overs come after them
    // by key, 2 before 7.
    EXPECT_THAT(performed, ElementsAre(0x10000903, 0x10000900, 0x10000901, 0x10000902));
    EXPECT_TRUE(queues->follow_ups.empty());
    EXPECT_FALSE(system->has_handover());

    // While the floor run is busy nothing is performed.
    hand_over(0x10000901, 1);
    auto blocker = std::make_shared<int>(0);
    run->add_blocker(blocker);
    frames(2);
    EXPECT_EQ(performed.size(), 4u);
    // What was handed over is kept while the run is busy, not dropped.
    EXPECT_TRUE(system->has_handover());
    blocker.reset();

    // Without a player nothing is performed, and what waited lapses.
    system->remove_unit(player->id());
    player.reset();
    frames(2);
    EXPECT_EQ(performed.size(), 4u);
    // The queue is emptied although nothing was performed, so the skill cannot pass to a later
    // player.
    EXPECT_FALSE(system->has_handover());
    // The services and the current system are global and not part of the fixture's clean-up, so
    // the test resets them itself.
    kinds::kind_services() = {};
    system_t::set_current(nullptr);
}

TEST_F(FloorRun, HandoversComeSmallestKeyFirst) {
    // The key 1 comes twice: both entries must be kept, and both come out before the 3.
    for (const std::int32_t key : {5, 1, 4, 1, 3}) {
        system->push_handover({.key = key});
    }
    std::vector<std::int32_t> keys;
    while (system->has_handover()) {
        keys.push_back(system->pop_handover().key);
    }
    EXPECT_THAT(keys, ElementsAre(1, 1, 3, 4, 5));
}

} // namespace
} // namespace velmora::battle
