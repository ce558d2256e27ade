/*
 * Builds a small real scene and looks at it through the interfaces that the turn, kind and NPC
 * code use in place of the system itself. The fixture fills the unit table, connects the views,
 * builds a one-room floor and adds a player and an enemy; the tests then fetch a view through its
 * hook and compare its answers with the system's own state. Writes are checked the other way
 * round, by changing something through a view and reading it from the system. The hooks are
 * global, so the fixture clears them before and after each test.
 */
#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/kind_floor.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/scene.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "core/node/pre_shared.h"
#include "data/tables/unit.h"
#include "interface/support/recording_facade.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

// Ids of the four rows the fixture puts in the unit table; find_unitinf looks them up by these
// values.
enum : std::int32_t { hero = 0x103, slime = 0x100, snare = 0x04000001, herb = 0x06000001 };

/// A scene on one plain room of 10 × 8 cells, with the player and an enemy in it.
class SceneViews : public testing::Test {
protected:
    // The order matters: the table must hold the rows before find_unitinf is called, the hooks
    // must be set before the system is made, and the floor must be built before room_cell can ask
    // for the bounds of room 0. The player then stands one cell right of the room's left edge and
    // the enemy three, both in the same row, so cells 2, 4, 5 and 6 are left free for the tests.
    SceneViews() {
        store.data.put_table(info::unit_table,
                             {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = hero, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = snare,
                               .kind = info::unit_kind_t::trap,
                               .flags = {info::unit_flag_t::ignitable, info::unit_flag_t::hidden_until_triggered}},
                              {.id = herb, .kind = info::unit_kind_t::consumable}});
        // Cleared first, since clearing later would also wipe the facade maker set on the next
        // line.
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::recording_facade_t>(); };
        connect_scene_views();
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(system->floor_slot());
        built = holder.build(nullptr, nullptr, stratum::plain_layout({10, 8}));
        player = unit::make_player_unit(unit::unit_params_t::make(system.get(), system->unit_serial(),
                                                                  info::find_unitinf(hero), room_cell(1), 4,
                                                                  unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        enemy = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), system->unit_serial(),
                                                                info::find_unitinf(slime), room_cell(3), 0, 0x100,
                                                                {5, 6, 7, 8}, nullptr),
                                      true, 1);
        system->add_unit(enemy);
    }
    ~SceneViews() override {
        // The fixture gives up its system while the hooks are still in place, and only then
        // empties them for the next test.
        system.reset();
        scene_hooks() = {};
    }

    /// A cell of the room, so many cells right of its corner.
    [[nodiscard]] math::point_t room_cell(std::int32_t right) const {
        const math::rect_t room = system->floor()->room_bounds(0);
        // One row below the room's top edge, so different arguments give different cells of a
        // single row.
        return {room.left + right, room.top + 1};
    }

    // Declared first and therefore destroyed last, after the units and the system that were made
    // while it existed.
    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    bool built = false;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> enemy;
};

TEST_F(SceneViews, EveryViewFindsTheRoomOfACell) {
    ASSERT_TRUE(built);
    const math::point_t inside = room_cell(2);
    turn::turn_battle_t& turn = *turn::turn_hooks().battle(system.get());
    EXPECT_EQ(turn.room_of(inside), 0);
    EXPECT_EQ(phase_host(*system).room_of(inside), 0) << "the room of the cell, not of the room's number";
    // Cells left of the grid and far beyond its right edge both give -1 instead of a room number.
    EXPECT_EQ(turn.room_of({-1, 2}), -1);
    EXPECT_EQ(phase_host(*system).room_of({400, 2}), -1);
    EXPECT_EQ(turn.grid_width(), system->floor()->width());
    EXPECT_EQ(turn.room_entrances(0),
              std::vector<std::int32_t>(system->floor()->room_exits(0).begin(), system->floor()->room_exits(0).end()));

    // The map learns the room the player entered.
    ASSERT_NE(system->floor()->current_room(), 0);
    // The assertion above makes sure room 0 is not current yet, so the change below must come from
    // this call.
    turn.mark_seen(inside, 0, true);
    EXPECT_EQ(system->floor()->current_room(), 0);
    EXPECT_TRUE(system->floor()->map_changed());
}

TEST_F(SceneViews, TheKindsPlaceUnitsOnlyWhereTheyFit) {
    ASSERT_TRUE(built);
    logic::kind_floor_t& floor = *logic::kind_floor_of()(*player);
    EXPECT_EQ(floor.grid().width(), system->floor()->width());
    EXPECT_EQ(floor.units().size(), 2u);
    EXPECT_EQ(floor.player(), player);
    const math::point_t free = room_cell(5);
    // The last argument chooses the test: with 0 a standing unit blocks the cell, while with 2 the
    // enemy's cell is accepted. A cell outside the grid is refused even with 2.
    EXPECT_TRUE(floor.unit_fits_at(*player, {free.x, free.y}, 0));
    EXPECT_FALSE(floor.unit_fits_at(*player, {room_cell(3).x, room_cell(3).y}, 0)) << "the enemy stands there";
    EXPECT_TRUE(floor.unit_fits_at(*player, {room_cell(3).x, room_cell(3).y}, 2)) << "open floor only";
    EXPECT_FALSE(floor.unit_fits_at(*player, {-1, 0}, 2));

    // The fixture's own pointer keeps the enemy alive while it is off the map, so the same unit
    // can be put back under the same id.
    floor.erase_unit(enemy->id());
    EXPECT_FALSE(floor.in_unit_map(enemy->id()));
    floor.insert_unit(enemy);
    EXPECT_TRUE(floor.in_unit_map(enemy->id()));

    // The trap engine moves on when a kind writes it back.
    std::uint64_t& engine = floor.floor_engine();
    EXPECT_EQ(engine, system->trap_rng.state());
    engine = 0x1234;
    // Called for its effect: the value written through the reference is expected in trap_rng once
    // floor_engine has been asked again.
    static_cast<void>(floor.floor_engine());
    EXPECT_EQ(system->trap_rng.state(), 0x1234u);
}

TEST_F(SceneViews, TheKindsLayTrapsThatWaitForTheirIgnition) {
    ASSERT_TRUE(built);
    logic::kind_floor_t& floor = *logic::kind_floor_of()(*player);
    const math::point_t at = room_cell(4);
    auto counter = std::make_shared<int>(0);
    // A record of another kind gives null and lays nothing, which the object count of 2 further
    // down confirms.
    EXPECT_EQ(floor.place_trap(*info::find_unitinf(herb), {at.x, at.y}, false, counter, true), nullptr)
        << "an item is no trap";
    const auto dormant = floor.place_trap(*info::find_unitinf(snare), {at.x, at.y}, false, counter, true);
    ASSERT_NE(dormant, nullptr);
    const auto lit = floor.place_trap(*info::find_unitinf(snare), {at.x + 1, at.y}, true, counter, false);
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(floor.is_dormant(*dormant));
    EXPECT_FALSE(floor.is_dormant(*lit));
    // An attack's trail ignites the dormant one, once; the lit one was never dormant.
    EXPECT_TRUE(logic::use_hooks().ignite_if_dormant(*dormant));
    EXPECT_FALSE(floor.is_dormant(*dormant));
    EXPECT_FALSE(logic::use_hooks().ignite_if_dormant(*dormant));
    EXPECT_FALSE(logic::use_hooks().ignite_if_dormant(*lit));
    EXPECT_EQ(floor.objects().size(), 2u);
    // Objects are kept in the order they were laid, so the lit trap is at the back.
    EXPECT_EQ(system->floor_objects().back().object, lit);

    // Set to false first so that the true read afterwards must come from hide_trap.
    lit->ext = false;
    EXPECT_TRUE(floor.hide_trap(*lit));
    EXPECT_TRUE(lit->ext);
}

TEST_F(SceneViews, TheNpcsSeeTheUnitsWhereTheyStandNow) {
    ASSERT_TRUE(built);
    const auto scene = ai::skill_use_hooks().scene(*enemy);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->units().size(), 2u);
    EXPECT_EQ(scene->floor().width(), system->floor()->width());
    // Units are listed by ascending id, whichever of the two was given the smaller one.
    EXPECT_EQ(scene->units()[0].id, std::min(player->id(), enemy->id()));
    ASSERT_TRUE(scene->player_cell().has_value());
    EXPECT_EQ(scene->player_cell()->x, player->rect.left);
    EXPECT_TRUE(scene->companion_cells().empty());
    EXPECT_EQ(scene->treatment().kind, logic::treatment_kind::never);

    // A unit that moved and an object laid since are seen by the next question.
    player->rect = {room_cell(6).x, room_cell(6).y, room_cell(6).x + 1, room_cell(6).y + 1};
    const math::point_t at = room_cell(4);
    ASSERT_NE(
        logic::kind_floor_of()(*player)->place_trap(*info::find_unitinf(snare), {at.x, at.y}, true, nullptr, true),
        nullptr);
    // The view is asked for again after the changes; the expectations below are on this new one,
    // not on the earlier scene.
    const auto later = ai::skill_use_hooks().scene(*enemy);
    EXPECT_EQ(later->player_cell()->x, room_cell(6).x);
    ASSERT_EQ(later->floor_objects().size(), 1u);
    EXPECT_EQ(later->floor_objects().front().record_id, snare);
    EXPECT_EQ(later->floor_objects().front().cell.x, at.x);
}

// Forgetting wipes what the player walked and keeps what it sees where it stands; a reveal in force shows the whole
// map again at once.
TEST_F(SceneViews, ForgettingTheMapKeepsThePlayersRoomAndAnyRevealInForce) {
    ASSERT_TRUE(built);
    stratum::stratum_t& map = *system->floor();
    logic::kind_floor_t& floor = *logic::kind_floor_of()(*player);
    const math::point_t corner{map.width() - 1, map.height() - 1};
    const math::point_t standing = player->position();
    // Reads the flags from the map at each call, so the same lambda serves before and after a
    // forget.
    const auto known = [&map](math::point_t cell) { return map.cell(cell).flags; };

    // Gives every part of the map something to lose, the far corner included. It does not count as
    // a reveal in force, so was_revealed is still false below.
    map.reveal_floor_map();
    const logic::kind_floor_t::forgotten_map_t plain = floor.forget_map();
    EXPECT_FALSE(plain.was_revealed);
    EXPECT_FALSE(plain.revealed);
    EXPECT_EQ(known(corner), 0u) << "a cell far from the player is forgotten";
    EXPECT_NE(known(standing) & stratum::knowledge::seen, 0u) << "the player still sees where it stands";
    // The player stands in room 0, so that room is current again straight after the wipe.
    EXPECT_EQ(map.current_room(), 0);

    // Bit 0 of the first flag word is what puts a reveal in force. The forget then reports it, and
    // the corner that was wiped to 0 before now keeps its revealed flag.
    system->global_state().flag_words[0] |= 1u;
    const logic::kind_floor_t::forgotten_map_t revealed = floor.forget_map();
    EXPECT_TRUE(revealed.was_revealed);
    EXPECT_TRUE(revealed.revealed);
    EXPECT_EQ(revealed.knowledge & 1u, 1u);
    EXPECT_NE(known(corner) & stratum::knowledge::revealed, 0u) << "the reveal holds";
}

} // namespace
} // namespace velmora::battle
