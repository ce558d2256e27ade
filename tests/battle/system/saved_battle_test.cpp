/*
 * Saves battles, restores them into new systems and compares state, presentation and bytes.
 * busy_scene fills a battle with distinctive values, save turns it into a document, and scene
 * makes the empty system that restore fills from it. The hooks stand in for the floor source, the
 * floor loader and the enlisting of companions, and record what reaches them. Restored units get
 * new numbers from the new system's counter, so every stored reference has to be translated. Other
 * tests write documents by hand to cover absent keys, impossible floors and damaged bytes, or go
 * through the stored document and the game save hook.
 */
#include "battle/act/screen_suborders.h"
#include "battle/support/act_facade.h"
#include "battle/system/play_floor_show.h"
#include "battle/system/race_distributer.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/floor.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using info::unit_kind_t;
using testing::ElementsAre;

// These are race and item numbers, not unit numbers. The 0x100 that busy_scene passes as a type
// word for its enemies has nothing to do with the slime's number.
enum : std::int32_t { slime = 0x100, golem, hero, fox, herb = 0x06000001, pit = 0x03000001 };

/// Battle scenes over a plain room that the floor hook lays out, with the units and floor objects of a busy floor.
class SavedBattle : public testing::Test {
protected:
    SavedBattle() {
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             {.id = golem, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {90, 5, 5, 5}}},
             {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = pit, .kind = unit_kind_t::trap},
             {.id = herb, .kind = unit_kind_t::consumable}});
        unit::unit_hooks() = {};
        unit::unit_hooks().find_unit = [](system_t* system, gameid::UNIT_ID id) {
            return system != nullptr ? system->find_unit(id) : nullptr;
        };
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        auto& hooks = saved_battle_hooks();
        hooks = {};
        hooks.floor_source = [this](const system_t&) { return source; };
        // The recipe is recorded before the refusal, so a test can tell a floor that the loader
        // turned down from one that never reached it. The size in the recipe is the size built,
        // and a size that no layout can have fails here.
        hooks.load_floor = [this](system_t& system, const stratum::floor_recipe_t& recipe, std::int32_t) {
            loaded.push_back(recipe);
            if (refuse_floor) {
                return false;
            }
            stratum::stratum_holder_t holder(*system.stratum_ref().floor);
            return holder.build(nullptr, nullptr, stratum::plain_layout({recipe.x, recipe.z}));
        };
        hooks.enlist_valets = [this](system_t&, std::vector<std::shared_ptr<unit::valet_unit_t>>& valets) {
            enlisted += valets.size();
        };
        // The recipe that a save writes for its floor. The hook reads it at each call, and the
        // round trip expects the loader to receive an equal one.
        source = stratum::floor_recipe_t{.type = stratum::recipe_type::sized, .name = "room", .x = 12, .z = 10};
    }

    // The hooks above captured this fixture and would be left with a dangling pointer if they
    // stayed. Scenes become the running battle when they are made, so the current pointer is
    // cleared too.
    ~SavedBattle() override {
        scene_hooks() = {};
        unit::unit_hooks() = {};
        saved_battle_hooks() = {};
        system_t::set_current(nullptr);
    }

    std::shared_ptr<system_t> scene() { return pre_shared::make<system_t>(false, true); }

    /// A player carrying a slime, a companion, a golem, a trap and an item; engines and counters moved on.
    std::shared_ptr<system_t> busy_scene() {
        auto system = scene();
        stratum::stratum_holder_t holder(*system->stratum_ref().floor);
        static_cast<void>(holder.build(nullptr, nullptr, stratum::plain_layout({12, 10})));
        // A reference to the system's own counter, not a copy: units and floor objects all take
        // their numbers from it. It starts at 40 so that a later test can start another battle at
        // the same number.
        std::int32_t& serial = system->unit_serial();
        serial = 40;
        const auto make = [&](std::int32_t race, math::point_t at, std::uint32_t type) {
            return unit::unit_params_t::make(system.get(), serial, info::find_unitinf(race), at, 2, type, {5, 6, 7, 8},
                                             nullptr);
        };
        const auto player = unit::make_player_unit(make(hero, {2, 2}, unit::type_bit::player));
        const auto companion = unit::make_valet_unit(make(fox, {3, 2}, 2), {1, true}, 77);
        const auto carried = unit::make_enemy_unit(make(slime, {2, 3}, 0x100), true, 3);
        const auto golem_unit = unit::make_enemy_unit(make(golem, {8, 8}, 0x100), true, 4);
        for (const auto& unit :
             std::initializer_list<std::shared_ptr<unit::unit_t>>{player, companion, carried, golem_unit}) {
            system->add_unit(unit);
        }
        // The carried slime is a link between two units, so a restore has to tie it again with
        // their new numbers.
        static_cast<void>(unit::unit_t::begin_hold(*player, *carried));
        system->append_floor_object(unit::make_ltrap(system.get(), unit::unit_id_for_serial(serial++),
                                                     info::find_unitinf(pit), {5, 5}, true, 3, 2));
        system->append_floor_object(unit::make_litem(system.get(), unit::unit_id_for_serial(serial++),
                                                     info::find_unitinf(herb), {6, 5},
                                                     {.id = herb, .info = info::find_unitinf(herb), .stack = 2}));
        // Kept so that tests can show the golem's old number is not carried over, and can write it
        // as a marker.
        golem_id = golem_unit->id();
        system->hi = std::make_unique<std::deque<std::int32_t>>(std::deque<std::int32_t>{golem_id});
        // The differing values help to show up fields that are swapped on the way. player_cell
        // fits the player at (2, 2) on a floor 12 wide: 2 x 12 + 2 = 26.
        system->turn() = {.done_steps = 7,
                          .done_rounds = 6,
                          .target_steps = 8,
                          .turn_number = 31,
                          .target_rounds = 6,
                          .base_turn = 2,
                          .turn_flag_1 = false,
                          .player_cell = 26,
                          .win_watch = 3};
        system->general_value_2 = -9;
        system->general_value_3 = 1;
        system->floor_event = {.kind = 2, .flags = 0b101};
        auto& state = system->global_state();
        // The restored floor is expected to merge all of this into flag_words[0]: 0x10 | 0x200
        // from the pairs and 0x4 from the third word make 0x214.
        state.condition_pairs = {{11, 0x10}, {12, 0x200}};
        state.flag_words[2] = 0x4;
        state.alert = global_state_t::alert_t{4, 2.5f, 9};
        state.loss = 2;
        // The second source is the deeper one, and the restored floor is expected to show just
        // that: level 3.0 with key 1.
        state.dkfh = std::array<float, 2>{1.5f, 3.0f};
        state.state_value_1 = 5;
        system->lyki = {3, 9};
        // Three engines are moved on by different amounts. An engine that was only seeded again on
        // restore would then draw other numbers than the saved one.
        system->locate_rng.discard(5);
        system->acquire_rngs[2].discard(3);
        static_cast<void>(system->race_distributer());
        system->race_distributer().engine.discard(2);
        return system;
    }

    static os::bytes_t save(const system_t& system) {
        kdl_writer_t root = kdl_writer_begin_object();
        system.save(root);
        return root.finish();
    }

    // Builds a save by hand, so a test can leave keys out or write values that a real battle would
    // not have.
    static os::bytes_t document(const std::function<void(kdl_writer_t&)>& write) {
        kdl_writer_t root = kdl_writer_begin_object();
        write(root);
        return root.finish();
    }

    // The defaults describe the same room as the fixture's recipe. The sizes are 64 bits wide so
    // that a test can write one that does not fit in 16.
    static void sized_floor(kdl_writer_t& root, std::int64_t x = 12, std::int64_t z = 10) {
        kdl_writer_t floor = root.key("stratum").begin_object();
        floor.key("type").put_int(stratum::recipe_type::sized).key("ver").put_int(0).key("name").put_string("room");
        floor.key("x").put_int(x).key("z").put_int(z);
    }

    /// The next draws of every engine that a save carries.
    static std::vector<std::uint32_t> next_draws(system_t& system) {
        std::vector<std::uint32_t> draws;
        // Eleven engines with three draws each give 33 numbers. Drawing moves the engines on, so a
        // system has to be saved before it is passed here if the save is to match.
        for (Xorshift::xorshift_t<64>* engine :
             {&system.locate_rng, &system.trap_rng, &system.reloc_rng, &system.item_rng, &system.acquire_rngs[0],
              &system.acquire_rngs[1], &system.acquire_rngs[2], &system.acquire_rngs[3], &system.bomb_rng,
              &system.race_distributer().engine, &system.race_distributer().check_engine}) {
            for (int i = 0; i < 3; ++i) {
                draws.push_back(engine->next());
            }
        }
        return draws;
    }

    test::fresh_store_t store;
    std::optional<stratum::floor_recipe_t> source;
    // Every recipe the loader was given, in order, including those it refused.
    std::vector<stratum::floor_recipe_t> loaded;
    bool refuse_floor = false;
    gameid::UNIT_ID golem_id = 0;
    std::size_t enlisted = 0;
};

TEST_F(SavedBattle, RestoresWhatWasSavedAndDrawsTheSameNext) {
    const auto first = busy_scene();
    const os::bytes_t saved = save(*first);
    const auto again = scene();
    // Numbering starts far from the first battle's 40, so a reference that was not translated
    // cannot name the right unit by luck.
    again->unit_serial() = 500;
    const kdl_value_t root = kdl_deserialize(saved);
    ASSERT_TRUE(again->restore(root));
    // Saved before next_draws moves the engines of this system; afterwards the bytes could no
    // longer match the first save.
    const os::bytes_t resaved = save(*again);

    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], *source);
    ASSERT_TRUE(again->floor());
    EXPECT_EQ(again->floor()->width(), first->floor()->width());
    EXPECT_EQ(again->seeds, first->seeds);
    EXPECT_EQ(next_draws(*again), next_draws(*first));

    const turn_record_t& turn = again->turn();
    EXPECT_EQ(std::tie(turn.done_steps, turn.done_rounds, turn.target_steps, turn.turn_number, turn.target_rounds,
                       turn.base_turn, turn.turn_flag_1, turn.player_cell, turn.win_watch),
              std::make_tuple(7, 6, 8, 31, 6, 2, false, 26, 3));
    EXPECT_FALSE(again->single_round);
    EXPECT_EQ(again->general_value_2, -9);
    EXPECT_EQ(again->general_value_3, 1);
    EXPECT_EQ(again->floor_event, (floor_event_t{2, 0b101}));
    global_state_t& state = again->global_state();
    ASSERT_EQ(state.condition_pairs.size(), 2u);
    EXPECT_EQ(state.condition_pairs[1].flags, 0x200u);
    EXPECT_EQ(state.flag_words[0], 0x214u);
    ASSERT_TRUE(state.alert && state.loss && state.dkfh);
    EXPECT_EQ(state.alert->level, 2.5f);
    EXPECT_EQ(*state.loss, 2);
    EXPECT_EQ((*state.dkfh)[1], 3.0f);
    EXPECT_FALSE(state.anacoustic || state.stop_watch);
    EXPECT_EQ(state.state_value_1, 5);
    EXPECT_EQ(data::ivalue_table().at(25), 1);
    EXPECT_THAT(again->lyki, ElementsAre(3, 9));

    // Every unit and floor object has a number of the new battle, and the references follow them.
    ASSERT_EQ(again->units().size(), 4u);
    // The first unit takes the first number of the new counter.
    EXPECT_EQ(again->units().begin()->first, unit::unit_id_for_serial(500));
    EXPECT_EQ(again->floor_objects().size(), 2u);
    const auto player = again->player();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->holding());
    // The held number is looked up in the new battle, which shows that the link names a unit that
    // exists there.
    const auto held = again->find_unit(player->holding()->held.id);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->record()->id, slime);
    ASSERT_TRUE(again->hi);
    ASSERT_EQ(again->hi->size(), 1u);
    EXPECT_EQ(again->find_unit(again->hi->front())->record()->id, golem);
    EXPECT_NE(again->hi->front(), golem_id);
    // The companion is the only valet on the floor, and it was handed on for enlisting once.
    EXPECT_EQ(enlisted, 1u);

    // Restored once more into a battle that numbers as the first did, it saves the same bytes.
    const auto third = scene();
    // Unit numbers are part of the saved bytes, so the two saves can only be equal if this battle
    // also starts counting at 40.
    third->unit_serial() = 40;
    ASSERT_TRUE(third->restore(kdl_deserialize(resaved)));
    EXPECT_EQ(save(*third), saved);
}

TEST_F(SavedBattle, MarkersFollowTheirUnitsToTheirNewNumbers) {
    const auto first = busy_scene();
    // No unit has this number. It is saved as a marker next to the golem's and has to drop out on
    // restore, which leaves one marker.
    const gameid::UNIT_ID gone = 0x2000FFFF;
    saved_battle_hooks().save_markers = [&](system_t&, kdl_writer_t& root) {
        root.key("marker").begin_array().put_int(golem_id).put_int(gone);
    };
    // The hook returns the numbers just as they were saved; turning them into the new ones is left
    // to restore.
    saved_battle_hooks().take_saved_markers = [](system_t&, const kdl_value_t& root) {
        std::set<gameid::UNIT_ID> marked;
        for (const kdl_value_t& number : root["marker"].elements()) {
            marked.insert(number.to_int());
        }
        return marked;
    };
    const os::bytes_t saved = save(*first);
    const auto again = scene();
    again->unit_serial() = 500;
    ASSERT_TRUE(again->restore(kdl_deserialize(saved)));
    ASSERT_TRUE(again->marked_units);
    ASSERT_EQ(again->marked_units->size(), 1u);
    EXPECT_EQ(again->find_unit(*again->marked_units->begin())->record()->id, golem);
}

/// Keeps the units of every marker command and the flag of every floor-map reveal.
class marker_facade_t : public test::act_facade_t {
public:
    // A null set is recorded as an empty one. The copy has to be taken before the pointer is moved
    // on to the base class.
    node_ptr marker(std::shared_ptr<const Interface::unit_set_t> marked) override {
        markers.push_back(marked ? *marked : Interface::unit_set_t{});
        return act_facade_t::marker(std::move(marked));
    }
    node_ptr reveal_floor(bool force) override {
        reveals.push_back(force);
        return act_facade_t::reveal_floor(force);
    }
    node_ptr set_marker_mode(std::int32_t mode) override {
        modes.push_back(mode);
        return act_facade_t::set_marker_mode(mode);
    }

    std::vector<Interface::unit_set_t> markers;
    std::vector<bool> reveals;
    std::vector<std::int32_t> modes;
};

// The floor's start shows the markers that the saved battle had, with the senses and reveals that it kept, and reveals
// the floor map as the floor's start word says; a battle that was not restored has none to show.
TEST_F(SavedBattle, ARestoredFloorShowsItsMarkersAtItsStart) {
    // Replaces the fixture's hook before any scene is made, so that both battles get the recording
    // facade.
    scene_hooks().make_facade = [](system_t&) { return std::make_unique<marker_facade_t>(); };
    const auto first = busy_scene();
    saved_battle_hooks().save_markers = [&](system_t&, kdl_writer_t& root) {
        root.key("marker").begin_array().put_int(golem_id);
    };
    saved_battle_hooks().take_saved_markers = [](system_t&, const kdl_value_t& root) {
        return std::set<gameid::UNIT_ID>{root["marker"].elements().front().to_int()};
    };
    // This battle was built and not restored, so its start has no markers to show.
    first->initialized();
    auto& fresh = dynamic_cast<marker_facade_t&>(first->facade());
    EXPECT_TRUE(fresh.markers.empty());
    const os::bytes_t saved = save(*first);
    // Set after the first battle has been saved and before the restored one starts, so the reveal
    // comes from the floor's start word and not from the save.
    data::edit_dungeon_data().floor_start_word = data::dungeon_data_t::reveals_map;

    const auto again = scene();
    again->unit_serial() = 500;
    ASSERT_TRUE(again->restore(kdl_deserialize(saved)));
    auto& facade = dynamic_cast<marker_facade_t&>(again->facade());
    ASSERT_TRUE(facade.markers.empty()) << "shown when the floor starts, not while it is restored";
    // The floor starts here, and only now do the markers appear, already under the golem's new
    // number.
    again->initialized();
    ASSERT_EQ(facade.markers.size(), 1u);
    ASSERT_EQ(facade.markers[0].size(), 1u);
    EXPECT_EQ(again->find_unit(*facade.markers[0].begin())->record()->id, golem);
    EXPECT_THAT(facade.reveals, ElementsAre(true));
    // The busy floor keeps two timed senses and a reveal word.
    EXPECT_THAT(facade.modes, ElementsAre(0x214)) << "the markers sense what the floor kept, before they are redrawn";
    again->initialized();
    EXPECT_EQ(facade.markers.size(), 1u) << "only once";
}

/// Keeps what the restored floor asks of the stage: fades, hugs, the stopped time and the darkness.
class restored_look_facade_t : public test::act_facade_t {
public:
    node_ptr fade_actor(gameid::UNIT_ID unit, const Interface::watched_t& anchor, const Interface::fade_key_t& from,
                        const Interface::fade_key_t& to, std::int32_t priority, double alpha) override {
        // Whether the handle is alive is noted during the call, because it may be dropped before
        // the test looks.
        fades.push_back({unit, to.time, alpha, !anchor.expired()});
        return act_facade_t::fade_actor(unit, anchor, from, to, priority, alpha);
    }
    node_ptr begin_hug(gameid::UNIT_ID unit, gameid::UNIT_ID partner, bool now) override {
        hugs.emplace_back(unit, partner);
        return act_facade_t::begin_hug(unit, partner, now);
    }
    node_ptr the_world(std::function<void(std::shared_ptr<const void>&&)> callback) override {
        // The callback is kept and the base class gets none, so the test itself decides when the
        // stage hands over its token.
        worlds.push_back(std::move(callback));
        return act_facade_t::the_world(nullptr);
    }
    node_ptr show_dark(float level, std::int32_t key) override {
        darkness.emplace_back(level, key);
        return act_facade_t::show_dark(level, key);
    }

    struct fade_t {
        gameid::UNIT_ID unit;
        float seconds;
        double alpha;
        bool anchored;
    };
    std::vector<fade_t> fades;
    std::vector<std::pair<gameid::UNIT_ID, gameid::UNIT_ID>> hugs;
    std::vector<std::function<void(std::shared_ptr<const void>&&)>> worlds;
    std::vector<std::pair<float, std::int32_t>> darkness;
};

// Saved in the middle of a floor with a companion half seen beside an enemy, the player carrying a slime, time
// standing still and the dark drawn in, the restored floor looks the same.
TEST_F(SavedBattle, ARestoredFloorLooksAsItWasSaved) {
    // Gives the fox a passive that hides it. The other tests have no such record, which is why
    // nobody fades there.
    store.data.put_table(info::passive_table, {{.id = fox, .serial = 1, .kind = 91, .values = {0.4f, 0, 0}}});
    // The sight rules ask the units' battle whom they stand near.
    const auto battle_before = turn::turn_hooks().battle;
    // The fixture does not restore this hook, so the test has to put the old one back itself.
    turn::turn_hooks().battle = [](system_t* system) { return system != nullptr ? &turn_view(*system) : nullptr; };
    // A shared pointer runs its deleter even when it holds null, so this puts the old hook back on
    // every way out, a failed ASSERT included. It is declared before the scenes and so outlives
    // them.
    const auto restore_battle =
        std::shared_ptr<void>(nullptr, [&](void*) { turn::turn_hooks().battle = battle_before; });
    scene_hooks().make_facade = [](system_t&) { return std::make_unique<restored_look_facade_t>(); };
    // The fixture leaves this hook empty; a test that looks at the presentation connects the real
    // function.
    saved_battle_hooks().present_restored = present_restored_floor;
    const auto first = busy_scene();
    // busy_scene leaves the stop watch unset, so time only stands still because of this line.
    first->global_state().stop_watch = 3;
    const os::bytes_t saved = save(*first);

    const auto again = scene();
    again->unit_serial() = 500;
    ASSERT_TRUE(again->restore(kdl_deserialize(saved)));
    auto& facade = dynamic_cast<restored_look_facade_t&>(again->facade());
    // Finds a unit's new number by its race, which works because each race stands on the floor
    // once. 0 means that it is missing.
    const auto id_of = [&](gameid::RACE_ID race) {
        for (const auto& [number, object] : again->units()) {
            if (const auto unit = std::dynamic_pointer_cast<unit::unit_t>(object); unit && unit->record()->id == race) {
                return number;
            }
        }
        return gameid::UNIT_ID{0};
    };

    // Only the stealthy companion fades, to its own hiding and on the handle its later showing drops; the enemies
    // and the player stay as they are.
    ASSERT_EQ(facade.fades.size(), 1u);
    EXPECT_EQ(facade.fades[0].unit, id_of(fox));
    EXPECT_FLOAT_EQ(facade.fades[0].seconds, 0.5f);
    // The table holds 0.4 as a float; widened to double it is 0.4000000059604645 and not 0.4.
    EXPECT_DOUBLE_EQ(facade.fades[0].alpha, 0.4000000059604645);
    EXPECT_TRUE(facade.fades[0].anchored);
    const auto* fox_unit = dynamic_cast<unit::npc_unit_t*>(again->find_unit(id_of(fox)).get());
    ASSERT_NE(fox_unit, nullptr);
    // The handle must still be held by the unit, since dropping it is what shows the companion
    // again.
    EXPECT_TRUE(fox_unit->hiding_handle);

    // The carried slime rides on the player again.
    EXPECT_THAT(facade.hugs, ElementsAre(std::pair{id_of(slime), id_of(hero)}));

    // Time stands still: the stage's token goes to the floor, which keeps it into the run to come.
    ASSERT_EQ(facade.worlds.size(), 1u);
    // Any object will do as the token, since only its identity is compared.
    auto token = std::make_shared<const int>(0);
    // The call converts the token into a temporary pointer, so the test keeps its own and can
    // compare it below.
    facade.worlds[0](token);
    const auto holder = kind_view(*again).world_holder().lock();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->world, token);

    // The deeper of the two darkness sources, as in play.
    EXPECT_THAT(facade.darkness, ElementsAre(std::pair{3.0f, 1}));
}

// A floor saved while time ran and in the light brings back neither.
TEST_F(SavedBattle, ARestoredFloorInTheLightWithTimeRunningShowsNeither) {
    scene_hooks().make_facade = [](system_t&) { return std::make_unique<restored_look_facade_t>(); };
    saved_battle_hooks().present_restored = present_restored_floor;
    const auto first = busy_scene();
    // With the darkness taken out and no stop watch set by busy_scene, neither effect has anything
    // to start from.
    first->global_state().dkfh.reset();
    const os::bytes_t saved = save(*first);
    const auto again = scene();
    ASSERT_TRUE(again->restore(kdl_deserialize(saved)));
    auto& facade = dynamic_cast<restored_look_facade_t&>(again->facade());
    EXPECT_TRUE(facade.worlds.empty());
    EXPECT_TRUE(facade.darkness.empty());
    EXPECT_TRUE(facade.fades.empty()) << "no unit here hides";
}

TEST_F(SavedBattle, AbsentKeysTakeTheirDefaults) {
    const os::bytes_t saved = document([](kdl_writer_t& root) {
        sized_floor(root);
        // A cell that is no number reads as none.
        root.key("general").begin_array().put_string("x").put_int(0).put_int(0).put_int(5);
        {
            // The two rows are columns of one list: the first holds the conditions, the second
            // their flags. Pairing stops at the shorter row, giving (1, 4), (2, 5) and (3, 6), so
            // 7 and 8 are left out and the merged flags are 4 | 5 | 6 = 7.
            kdl_writer_t pairs = root.key("gacnd").begin_array();
            pairs.begin_array().put_int(1).put_int(2).put_int(3);
            pairs.begin_array().put_int(4).put_int(5).put_int(6).put_int(7).put_int(8);
        }
        // These three entries come back as a single 0.
        root.key("hi").begin_array().put_int(0).put_int(7).put_int(0);
        // A block of 15 bytes is not accepted as seeds, so the system keeps those it was made
        // with.
        root.key("seeds").put_binary(os::bytes_t(15, 0xEE));
        // The key is present but its array is empty, which must count as no alert.
        root.key("alert").begin_array().close();
    });
    const auto system = scene();
    const auto seeds = system->seeds;
    // Set to something other than the default, so the 1 expected below shows that an absent key
    // overwrites the old value and does not leave it alone.
    system->turn().target_steps = 9;
    ASSERT_TRUE(system->restore(kdl_deserialize(saved)));
    EXPECT_EQ(system->turn().target_steps, 1);
    EXPECT_EQ(system->turn().target_rounds, 1);
    EXPECT_EQ(system->turn().player_cell, -1);
    EXPECT_TRUE(system->single_round);
    EXPECT_EQ(system->general_value_3, 1);
    EXPECT_EQ(system->global_state().condition_pairs.size(), 3u);
    EXPECT_EQ(system->global_state().flag_words[0], 4u | 5u | 6u);
    EXPECT_EQ(system->seeds, seeds);
    EXPECT_FALSE(system->global_state().alert);
    // 7 names no restored unit, so it becomes 0.
    ASSERT_TRUE(system->hi);
    EXPECT_THAT(*system->hi, ElementsAre(0));
}

// A floor that no save wrote is refused before anything is laid out; one that the loader cannot lay out is refused
// by the loader.
TEST_F(SavedBattle, RefusesAFloorThatCannotStand) {
    struct case_t {
        const char* what;
        std::function<void(kdl_writer_t&)> floor;
        // Tells the two kinds of refusal apart: false when the document itself is rejected, true
        // when the recipe was passed on and no room could be built from it.
        bool reaches_loader;
    };
    const std::vector<case_t> cases = {
        {"no floor", [](kdl_writer_t&) {}, false},
        {"unknown kind", [](kdl_writer_t& root) { root.key("stratum").begin_object().key("type").put_int(3); }, false},
        {"wraps to 1 in 16 bits", [](kdl_writer_t& root) { sized_floor(root, 65537, 10); }, false},
        {"empty width", [](kdl_writer_t& root) { sized_floor(root, 0, 10); }, true},
        {"negative depth", [](kdl_writer_t& root) { sized_floor(root, 12, -4); }, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // The list belongs to the fixture and is shared by all cases, so each one starts it again
        // from empty.
        loaded.clear();
        const auto system = scene();
        const os::bytes_t saved = document(c.floor);
        EXPECT_FALSE(system->restore(kdl_deserialize(saved)));
        EXPECT_EQ(loaded.size(), c.reaches_loader ? 1u : 0u);
    }
    // This floor is a valid one, so the only reason left for the failure is the loader's answer,
    // which restore has to pass on.
    refuse_floor = true;
    loaded.clear();
    const auto system = scene();
    const os::bytes_t saved = document([](kdl_writer_t& root) { sized_floor(root); });
    EXPECT_FALSE(system->restore(kdl_deserialize(saved)));
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(SavedBattle, TheStoredBattleIsRestoredOnceAndOnlyWithoutAnotherBattle) {
    int released = 0;
    std::shared_ptr<system_t> made;
    // Drops the battle that begin_battle made and leaves none running, which is the state a failed
    // restore must end in.
    saved_battle_hooks().release_battle = [&] {
        ++released;
        made.reset();
        system_t::set_current(nullptr);
    };
    // The test owns the new battle through made; the hook only lends a plain pointer.
    saved_battle_hooks().begin_battle = [&] {
        made = scene();
        return made.get();
    };
    const os::bytes_t saved = save(*busy_scene());
    // The busy scene was a temporary and is already gone, so the current pointer must not go on
    // naming it.
    system_t::set_current(nullptr);

    // With no stored document nothing happens at all: no battle is begun and none is released.
    EXPECT_FALSE(restore_stored_battle());
    EXPECT_EQ(released, 0);

    data::stored_battle_document() = saved;
    {
        const auto old = scene();
        // Another battle is running, so the restore is refused. The document is used up all the
        // same, and a second try could not bring it back.
        EXPECT_FALSE(restore_stored_battle());
        EXPECT_EQ(released, 1);
        EXPECT_TRUE(data::stored_battle_document().empty());
    }
    system_t::set_current(nullptr);

    data::stored_battle_document() = saved;
    // Now no battle is in the way, but the floor fails. The battle that was begun has to be
    // released again, which takes the count to 2 and leaves made empty.
    refuse_floor = true;
    EXPECT_FALSE(restore_stored_battle());
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(made);

    refuse_floor = false;
    data::stored_battle_document() = saved;
    EXPECT_TRUE(restore_stored_battle());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->units().size(), 4u);
    // The successful restore used up the document and left its battle running, so the next call
    // has nothing to do.
    EXPECT_FALSE(restore_stored_battle());
}

TEST_F(SavedBattle, TheGameSaveWritesTheBattleThatRuns) {
    // Installs the writer that the game save calls, so the test goes through the store's hook and
    // not through the battle.
    connect_saved_battle();
    {
        kdl_writer_t root = kdl_writer_begin_object();
        // No battle runs yet, so the hook answers that it wrote nothing.
        EXPECT_FALSE(data::store_hooks().write_battle_state(root));
    }
    const auto system = busy_scene();
    const os::bytes_t direct = save(*system);
    // A second writer takes the hook's output; it must hold exactly the bytes of the direct save,
    // with nothing added around them.
    kdl_writer_t root = kdl_writer_begin_object();
    EXPECT_TRUE(data::store_hooks().write_battle_state(root));
    EXPECT_EQ(root.finish(), direct);
    // The fixture does not clear the store's hooks, so the test removes this one itself.
    data::store_hooks().write_battle_state = {};
}

TEST_F(SavedBattle, SurvivesDamagedSaves) {
    const os::bytes_t saved = save(*busy_scene());
    // Each damaged form of the save goes into a new scene, so what one leaves behind cannot affect
    // the next.
    test::feed_damaged(saved, [&](os::byte_view_t bytes) {
        const auto system = scene();
        const kdl_value_t root = kdl_deserialize(bytes);
        // The answer is ignored, since damage may or may not make a restore fail. What counts is
        // that both calls return, and that even a battle restored only in part can be saved again.
        static_cast<void>(system->restore(root));
        static_cast<void>(save(*system));
    });
}

} // namespace
} // namespace velmora::battle
