// Floors of the proving ground laid out from its room rows, its second hero, and a companion that leaves or falls with
// its darkness. The floors 9001 to 9006 take their layout from a single room row with rooms that can only stand in the
// middle of their blocks, from a group of rows that a lower id falls back to, from the defaults that an id without a
// row leaves, from the floor's own size in blocks and from the boss floor sizes that the field names; 9005's and 9201's
// rows fit no floor. 9010 and 9011 stand on a field of their own, the wet cellar, whose record sets what the dry one
// leaves. Pip, the party's second player character, is the one the player moves after the switch key, with the HUD, the
// camera and the turns going along. FOLGRIN_SHOTS keeps a picture of each floor, of the switch and of the darkness
// coming and going.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/battle_setup.h"
#include "battle/system/main.h"
#include "battle/system/race_distributer.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/node/inputter.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/state/script_values.h"
#include "stratum/field_pieces.h"
#include "stratum/overlays.h"
#include "stratum/rogue_map.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t mira_race = 10;
constexpr std::int32_t pip_race = 20;
constexpr std::int32_t wisp_race = 40;
/// A skill that Pip takes part in.
constexpr std::int32_t shared_skill = 0x14000001;
/// The gloom darkens the floor for its user's side.
constexpr gameid::SKILL_ID gloom = 0x10000306;
/// Lays the darkening condition on the companion that uses it.
constexpr gameid::SKILL_ID darken_self = 0x10000540;
/// Its carrier keeps the darkness of its side; a companion whose condition ends departs.
constexpr gameid::CONDITION_ID darkening = 0x24000028;
/// Lays on the companion that uses it a wasting, which takes a hit point at each of its turns.
constexpr gameid::SKILL_ID waste_self = 0x10001F40;
constexpr gameid::CONDITION_ID wasting = 0x24000831;
/// On the wet cellar's field: sure rain, shadows of half strength, the later layer point, the widest frame, and no
/// events on a boss floor.
constexpr std::int32_t wet_floor = 9010;
/// A boss floor on that field, whose plain room the floor's row gives.
constexpr std::int32_t wet_boss_floor = 9011;
constexpr std::uint8_t rain = 1;
constexpr std::uint8_t first_time = 1u << 0;
constexpr std::uint8_t wet = 1u << 1;
/// A floor of the cold cellar, whose field makes snow sure, has a wide frame, and allows the stops 1014, 1015 and 1016
/// but not 1011.
constexpr std::int32_t snow_floor = 9015;
constexpr std::uint8_t snow = 2;
constexpr std::uint8_t hungry = 1u << 2;
/// The field flags that the piece placement reads for its frame: the wide one.
constexpr std::uint32_t wide_frame_flags = 1u << 2;
/// A floor of the wet field whose record forbids its events, and whose name is numbered.
constexpr std::int32_t quiet_floor = 9013;
/// A floor of the wet field whose stops are drawn from the stop drops 1011 and 1013. The field allows the first and
/// not the second.
constexpr std::int32_t stop_floor = 9012;
constexpr std::int32_t allowed_stop = 1011;
constexpr std::int32_t refused_stop = 1013;
/// Lays on its user the condition whose passive lays traps as the turns go by: two a turn, while fewer than three lie
/// on the floor. They are drawn from the floor's trap drops, which on the stop floor name one trap.
constexpr gameid::SKILL_ID trap_laying = 0x10000700;
constexpr gameid::CONDITION_ID laying_traps = 0x24000700;
constexpr std::int32_t floor_trap = 0x01000031;
/// The field flags that the piece placement reads for its frame: the widest one.
constexpr std::uint32_t widest_frame_flags = 1u << 4;

class ProvingFloors : public cellars_fixture_t {
protected:
    ProvingFloors() : cellars_fixture_t("proving_floors", ground_t::proving) {}

    /// Starts a battle on the floor with Mira alone, as the cellars lay a floor out.
    void enter(std::int32_t floor) { enter_floor(floor); }

    /// Starts a battle on the floor that a save of the floor takes up again instead, once there is one.
    void enter_resumable(std::int32_t floor) {
        write_script("floors", R"(
local labels = script("floors")
local any = -2147483648
function labels.top()
    if not (BTL_HasRestore() and BTL_RestoreData()) then
        BTL_EnterPlayer(10)
        _BTL_SetActivePlayer(10)
        _BTL_InitFloor()" + std::to_string(floor) +
                                   R"(, 0, 0, false)
        assert(_BTL_Initialize(false))
        assert(_BTL_LoadStratum(false))
        _BTL_SetPlayer(any, any, -1)
        BTL_Initialized()
    end
    BTL_SetVisible(true)
    _BTL_Run()
    while true do yield() end
end
)");
        write_script("start", "local labels = script('start')\nfunction labels.top()\n call('floors')\nend\n");
        start();
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        wait_for_turn(900);
    }

    /// The turn goes by, and the game keeps the floor as it stands for the player to take up again.
    void leave_floor() {
        command("Return");
        ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
        ASSERT_GT(floor_picture().turn, 0);
    }

    [[nodiscard]] static std::vector<gameid::UNIT_ID> player_units() {
        std::vector<gameid::UNIT_ID> found;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit != nullptr && (unit->type & battle::unit::type_bit::player) != 0) {
                found.push_back(id);
            }
        }
        return found;
    }

    /// The units and floor objects of the record on the floor: a stop lies as a floor object.
    [[nodiscard]] static std::int32_t count_race(std::int32_t race) {
        std::int32_t count = 0;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            count += unit != nullptr && unit->record() != nullptr && unit->record()->id == race ? 1 : 0;
        }
        for (const auto& entry : scene().floor_objects()) {
            count += entry.object && entry.object->record() != nullptr && entry.object->record()->id == race ? 1 : 0;
        }
        return count;
    }

    [[nodiscard]] static std::vector<std::int32_t> floor_traps() {
        std::vector<std::int32_t> traps;
        for (const auto& entry : scene().floor_objects()) {
            const info::unitinf_t* record = entry.object->record();
            if (record != nullptr && record->kind == info::unit_kind_t::trap) {
                traps.push_back(record->id);
            }
        }
        return traps;
    }

    [[nodiscard]] static float camera_distance_to_player() {
        const math::vec3_t camera = scene().scene().active.camera.position;
        const auto player = scene().player();
        const math::vec3_t at = grid_cell_world(math::point_t{player->rect.left, player->rect.top});
        return std::hypot(camera.x - at.x, camera.z - at.z);
    }
};

// Each floor is as its room row, its size or the defaults make it: a grid of blocks whose cells the row bounds, with a
// separator line after every block column and row, and the row's rooms, none smaller than its least room. The rows of
// 9001 and 9002 leave a room no place but the middle seven cells of its eleven-cell block.
TEST_F(ProvingFloors, RoomRowsLayTheFloorsOut) {
    struct floor_t {
        std::int32_t id;
        std::vector<std::pair<std::int32_t, std::int32_t>> blocks; ///< Any one of these grids.
        std::int32_t least_block, largest_block;
        std::int32_t rooms;
        std::int32_t least_room;
        bool centred;
        /// What the scripts are told of the floor's size: blocks for a floor of a given size, else 0 x 0.
        std::pair<std::int32_t, std::int32_t> size{0, 0};
    };
    const floor_t floors[] = {
        {9001, {{3, 2}}, 11, 11, 4, 7, true},
        // Id 3 has no row and falls back to the group of id 5, whose two rows the seed chooses between.
        {9002, {{2, 2}, {4, 1}}, 11, 11, 4, 7, true},
        // Id 1999 names no row: 5 x 5 blocks of 10 to 13 cells and 9 rooms of at least 6 x 6.
        {9003, {{5, 5}}, 10, 13, 9, 6, false},
        // The floor's own size, 4 x 3 blocks, with the defaults otherwise.
        {9004, {{4, 3}}, 10, 13, 9, 6, false, {4, 3}},
        // A boss floor on a field that names its first and third sizes: the last one named, 3 x 4 blocks from
        // btConfig, rather than the plain room of the floor's row.
        {9006, {{3, 4}}, 10, 13, 9, 6, false, {3, 4}},
    };
    for (const floor_t& expected : floors) {
        SCOPED_TRACE(expected.id);
        ASSERT_NO_FATAL_FAILURE(enter(expected.id));
        const stratum::stratum_t& floor = *scene().floor();
        const ROGUE::CRogueMap& map = floor.map();
        EXPECT_THAT(expected.blocks, testing::Contains(std::pair{map.blockCols, map.blockRows}));
        EXPECT_GE(floor.width(), map.blockCols * (expected.least_block + 1));
        EXPECT_LE(floor.width(), map.blockCols * (expected.largest_block + 1));
        EXPECT_GE(floor.height(), map.blockRows * (expected.least_block + 1));
        EXPECT_LE(floor.height(), map.blockRows * (expected.largest_block + 1));
        ASSERT_EQ(floor.room_count(), expected.rooms);
        // Rooms are indexed from 0; their cells are numbered from 1.
        for (std::int32_t index = 0; index < floor.room_count(); ++index) {
            const std::int32_t room = index + 1;
            const math::rect_t bounds = floor.room_bounds(index);
            const std::int32_t w = bounds.right - bounds.left;
            const std::int32_t h = bounds.bottom - bounds.top;
            EXPECT_GE(w, expected.least_room) << room;
            EXPECT_GE(h, expected.least_room) << room;
            if (expected.centred) {
                EXPECT_EQ(w, 7) << room;
                EXPECT_EQ(h, 7) << room;
                EXPECT_EQ(bounds.left % 12, 2) << room;
                EXPECT_EQ(bounds.top % 12, 2) << room;
            }
            for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
                for (std::int32_t x = bounds.left; x < bounds.right; ++x) {
                    ASSERT_EQ(floor.cell({x, y}).room, room) << x << ", " << y;
                }
            }
        }
        // Mira stands in one of the rooms.
        const auto player = scene().player();
        ASSERT_TRUE(player);
        EXPECT_GE(floor.cell({player->rect.left, player->rect.top}).room, 1);
        const auto [x, z] = expected.size;
        game->lua("assert(BTL_GetRoomSizeX() == " + std::to_string(x) +
                  " and BTL_GetRoomSizeZ() == " + std::to_string(z) + ")");
        shot("floor_" + std::to_string(expected.id));
    }
}

// A room row that no floor can be laid out from leaves the battle without a floor: the script's load answers false,
// the log says why, and the game goes on. A row without block columns is refused before any block is drawn; a row
// whose least room is as large as all its blocks passes that check, but its blocks cannot hold the two rooms it asks
// for, and the log names the step of the layout that failed.
TEST_F(ProvingFloors, ARowThatNoFloorFitsIsRefusedWithAMessage) {
    struct refused_t {
        std::int32_t floor;
        std::string_view message;
    };
    constexpr refused_t refused[] = {
        {9005, "room row 1101: 0 x 3 blocks is not between 1 and 32 a side"},
        {9201, "CreateRogueMap: SplitRect error."},
    };
    std::string script = R"(
local labels = script("start")
function labels.top()
    BTL_EnterPlayer(10)
    _BTL_SetActivePlayer(10)
)";
    // The battle is made once, over the first floor; each floor after it is loaded into the same battle.
    for (const refused_t& row : refused) {
        script += "    _BTL_InitFloor(" + std::to_string(row.floor) + ", 0, 0, false)\n";
        if (&row == refused) {
            script += "    assert(_BTL_Initialize(false))\n";
        }
        script += "    assert(not _BTL_LoadStratum(false))\n";
    }
    script += R"(    while true do yield() end
end
)";
    write_script("start", script);
    start();
    game->frames(120);
    const std::string said = log.take();
    for (const refused_t& row : refused) {
        EXPECT_THAT(said, testing::HasSubstr(std::string(row.message))) << "floor " << row.floor;
    }
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("assertion failed"))) << "every load answered false";
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("SetPass"))) << "the layout stopped at its first failed step";
    ASSERT_TRUE(battle::current_battle());
    EXPECT_EQ(scene().floor(), nullptr);
    game->frames(60);
}

// A floor of its own size that the player leaves in the middle and takes up again is laid out as it was, cell for
// cell: the save keeps its size in blocks, and the seed lays the same blocks out again.
TEST_F(ProvingFloors, AFloorOfItsOwnSizeComesBackAsItWas) {
    ASSERT_NO_FATAL_FAILURE(enter_resumable(9004));
    ASSERT_NO_FATAL_FAILURE(leave_floor());
    const ROGUE::CRogueMap& was = scene().floor()->map();
    const std::pair<std::int32_t, std::int32_t> size{was.width, was.height};
    const auto cells = was.cells;
    const std::int32_t turn = floor_picture().turn;

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    EXPECT_EQ(floor_picture().turn, turn) << "the floor was taken up again, not laid out anew";
    const ROGUE::CRogueMap& again = scene().floor()->map();
    EXPECT_EQ(std::pair(again.blockCols, again.blockRows), std::pair(4, 3));
    EXPECT_EQ(std::pair(again.width, again.height), size);
    EXPECT_TRUE(again.cells == cells) << "the same cells";
    EXPECT_EQ(scene().floor_context.room_x, 4);
    EXPECT_EQ(scene().floor_context.room_z, 3);
}

// The wet cellar's field record dresses its floor: the rain comes, sure as the field makes it, on a field that is wet
// besides; the units' shadows take the field's half strength, where the dry cellar's have none; the world draws the
// field at its later layer point; and the frame of rock around the floor is the widest one.
TEST_F(ProvingFloors, AFieldRecordDressesItsFloor) {
    ASSERT_NO_FATAL_FAILURE(enter(wet_floor));
    EXPECT_EQ(scene().floor_event, (battle::floor_event_t{.kind = rain, .flags = first_time | wet}));
    game->lua("assert(BTL_IsRainFloor() and not BTL_IsSnowFloor() and not BTL_IsAccelHungry())");

    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(mira()->id());
    ASSERT_TRUE(actor);
    const auto corners = actor->body_implementation().shadow_corners();
    ASSERT_TRUE(corners);
    EXPECT_EQ((*corners)[0].color >> 24, 128U) << "half of full strength";

    EXPECT_EQ(scene().layer_point(), 5);

    const stratum::stratum_t& floor = *scene().floor();
    const stratum::piece_files_t files = stratum::find_piece_files(u"D", u"W");
    bool failed = false;
    const std::size_t widest =
        stratum::place_pieces(floor, files, u"D", u"W", scene().seeds, 2, widest_frame_flags, failed).size();
    const std::size_t plain = stratum::place_pieces(floor, files, u"D", u"W", scene().seeds, 2, 0, failed).size();
    ASSERT_NE(widest, plain);
    EXPECT_EQ(scene().object_count(), widest);
    shot("floor_wet");
    game->key("End");
    game->frames(10);
    shot("floor_wet_map");
}

// On a boss floor the wet field forbids the floor's events, so no rain comes, sure as it is, though the field is still
// wet. The boss floor is the plain room of its row; left and taken up again, it comes back as that room, with what it
// was, and not as a floor that the generator lays out.
TEST_F(ProvingFloors, AWetBossFloorHasNoRainAndComesBackAsItsPlainRoom) {
    ASSERT_NO_FATAL_FAILURE(enter_resumable(wet_boss_floor));
    EXPECT_EQ(scene().floor_event, (battle::floor_event_t{.kind = 0, .flags = wet}));
    game->lua("assert(not BTL_IsRainFloor())");
    const stratum::stratum_t& floor = *scene().floor();
    ASSERT_EQ(floor.room_count(), 1);
    const math::rect_t room = floor.room_bounds(0);
    EXPECT_EQ(std::pair(room.right - room.left, room.bottom - room.top), std::pair(9, 6));
    game->lua("assert(BTL_GetRoomSizeX() == 9 and BTL_GetRoomSizeZ() == 6)");
    shot("floor_wet_boss");
    ASSERT_NO_FATAL_FAILURE(leave_floor());
    const auto cells = floor.map().cells;
    const std::int32_t turn = floor_picture().turn;

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    EXPECT_EQ(floor_picture().turn, turn) << "the floor was taken up again, not laid out anew";
    EXPECT_TRUE(scene().floor()->map().cells == cells) << "the same cells";
    EXPECT_EQ(scene().floor_context.room_x, 9);
    EXPECT_EQ(scene().floor_context.room_z, 6);
    EXPECT_EQ(scene().floor_event, (battle::floor_event_t{.kind = 0, .flags = wet}));
}

// A floor whose record forbids events has none, however sure its field's rain, though the field is still wet. Its word
// numbers its name, with the format of the general text 127, where another word asks for the plain name.
TEST_F(ProvingFloors, AFloorRecordForbidsEventsAndNumbersItsName) {
    ASSERT_NO_FATAL_FAILURE(enter(quiet_floor));
    EXPECT_EQ(scene().floor_event, (battle::floor_event_t{.kind = 0, .flags = wet}));
    game->lua("assert(not BTL_IsRainFloor())");
    game->lua(R"(assert(_BTL_GetFloorName(9013) == "The Lighthouse Cellars, the wet cellar"))");
    game->lua(R"(assert(_BTL_GetFloorName(9014) == "The Lighthouse Cellars"))");
    shot("floor_quiet");
}

// The floor's stops come from its stop drops, of which its field allows only some: the first pass draws its three from
// the allowed one alone, and the second pass, which the field's flags do not guide, has none to draw. A script's own
// list of stops takes what it names, whatever the field allows, as many of each as its weight's whole part.
TEST_F(ProvingFloors, AFieldAllowsSomeStopsAndAScriptNamesItsOwn) {
    ASSERT_NO_FATAL_FAILURE(enter(stop_floor));
    ASSERT_EQ(count_race(allowed_stop) + count_race(refused_stop), 0);
    game->lua("assert(BTL_AddInitialStop())");
    EXPECT_EQ(count_race(allowed_stop), 3);
    EXPECT_EQ(count_race(refused_stop), 0);
    for (const auto& [id, object] : scene().units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit != nullptr && unit->record()->id == allowed_stop) {
            EXPECT_GE(scene().floor()->cell({unit->rect.left, unit->rect.top}).room, 1)
                << "the first pass keeps to rooms";
        }
    }

    log.take();
    game->lua("BTL_AddInitialStopSp({1, " + std::to_string(refused_stop) + ", {" + std::to_string(allowed_stop) +
              ", 2.5}, {}})");
    EXPECT_EQ(count_race(allowed_stop), 5);
    EXPECT_EQ(count_race(refused_stop), 1);
    EXPECT_THAT(log.take(), testing::HasSubstr("BTL_AddInitialStopSp: empty x[4]"));
    game->frames(60);
    shot("floor_stops");
    wait_for_turn();
}

// A passive that lays traps as the turns go by draws them from the floor's trap drops, without the floor's fixed ones.
// The first turn that the passive is held only sets its clock; then two come as a turn goes by, one on the next, which
// brings them to the three that the passive allows, and then none.
TEST_F(ProvingFloors, APassiveLaysTrapsAsTheTurnsGoBy) {
    ASSERT_NO_FATAL_FAILURE(enter(stop_floor));
    ASSERT_THAT(floor_traps(), testing::IsEmpty());
    ASSERT_TRUE(resolve_use(*mira(), trap_laying));
    wait_for_turn();
    ASSERT_TRUE(mira()->has_condition(laying_traps));
    std::vector<std::size_t> counts;
    for (int turn = 0; turn < 4; ++turn) {
        command("Return");
        counts.push_back(floor_traps().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 2, 3, 3}));
    EXPECT_THAT(floor_traps(), testing::Each(floor_trap));
    shot("floor_laid_traps");
}

// The cold cellar's snow is tried before its rain, and comes, with the hunger that it brings; its frame is the wide
// one; and of its four stop drops the floor draws only the three that the field allows.
TEST_F(ProvingFloors, AColdFieldSnowsAndAllowsOtherStops) {
    ASSERT_NO_FATAL_FAILURE(enter(snow_floor));
    EXPECT_EQ(scene().floor_event, (battle::floor_event_t{.kind = snow, .flags = first_time | hungry}));
    game->lua("assert(BTL_IsSnowFloor() and BTL_IsAccelHungry() and not BTL_IsRainFloor())");
    game->lua("assert(_BTL_GetTerrain(9015) == 805306371)");
    game->lua("assert(_BTL_GetTerrain(9013) == 620756993)");

    const stratum::piece_files_t files = stratum::find_piece_files(u"D", u"S");
    bool failed = false;
    const std::size_t wide =
        stratum::place_pieces(*scene().floor(), files, u"D", u"S", scene().seeds, 2, wide_frame_flags, failed).size();
    const std::size_t widest =
        stratum::place_pieces(*scene().floor(), files, u"D", u"S", scene().seeds, 2, widest_frame_flags, failed).size();
    ASSERT_NE(wide, widest);
    EXPECT_EQ(scene().object_count(), wide);
    EXPECT_EQ(scene().layer_point(), 1);

    game->lua("assert(BTL_AddInitialStop())");
    EXPECT_EQ(count_race(1014) + count_race(1015) + count_race(1016), 4);
    EXPECT_EQ(count_race(allowed_stop), 0) << "this field does not allow it";
    game->frames(60);
    shot("floor_snow");
    wait_for_turn();
}

// Holding the diagonal key on the player's turn lays the four diagonal rays from Mira's cell over the floor, held by
// the floor run while the key stays down; letting the key go takes them away.
TEST_F(ProvingFloors, TheDiagonalKeyShowsTheDiagonalRays) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::rect_t at = mira()->rect;
    game->hold("Left Shift");
    game->frames(10);
    {
        const std::shared_ptr<stratum::ray_set_t> rays = scene().floor()->overlays().diagonals(at);
        EXPECT_GT(rays.use_count(), 1) << "the floor run holds the rays";
        shot("diagonal_rays");
    }
    game->release("Left Shift");
    game->frames(10);
    EXPECT_EQ(scene().floor()->overlays().diagonals(at).use_count(), 1) << "nobody holds them any more";
    wait_for_turn();
}

// A floor that asks for it caps the weight of the race column that btConfig names, at the first cap or, when it asks
// for both, the second, and spreads what the weight had above the cap over the other races: floors of the same
// weights, 3 for the first race and 1 for the second, draw their enemies by 3 and 1 without a cap, 2 and 2 under the
// first (2) and 1 and 3 under the second (1).
TEST_F(ProvingFloors, AFloorCapsTheWeightOfARace) {
    constexpr std::int32_t first_race = 101;
    constexpr std::int32_t second_race = 102;
    const std::pair<std::int32_t, std::vector<std::pair<double, std::int32_t>>> floors[] = {
        {9016, {{3, first_race}, {1, second_race}}},
        {9017, {{2, first_race}, {2, second_race}}},
        {9018, {{1, first_race}, {3, second_race}}},
    };
    for (const auto& [id, expected] : floors) {
        SCOPED_TRACE(id);
        ASSERT_NO_FATAL_FAILURE(enter(id));
        std::vector<std::pair<double, std::int32_t>> drawn_from;
        for (const auto& entry : scene().race_distributer().entries) {
            drawn_from.emplace_back(entry.weight, entry.value);
        }
        std::ranges::sort(drawn_from, {}, [](const auto& entry) { return entry.second; });
        EXPECT_EQ(drawn_from, expected);
        game->lua("assert(_BTL_AddInitialEnemy(0, 4))");
        game->frames(30);
        EXPECT_EQ(count_race(first_race) + count_race(second_race), 4);
    }
}

// With Pip in the party, the switch key hands the floor to Pip: Pip stands where Mira stood, the HUD's portrait is
// Pip's, the camera is on Pip, and Pip's steps take the turns. The key again gives the floor back to Mira.
TEST_F(ProvingFloors, TheSwitchKeyHandsTheFloorToTheSecondHero) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto mira_unit = mira();
    ASSERT_EQ(mira_unit->record()->id, mira_race);
    const math::point_t stood{mira_unit->rect.left, mira_unit->rect.top};
    const std::int32_t mira_portrait = stage().cockpit().pc_drawer()->actor_id();

    // Alone, Mira has nobody to switch to.
    command("Z");
    EXPECT_EQ(scene().player()->record()->id, mira_race);

    game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
    command("Z");
    game->frames(60);
    const auto pip = scene().player();
    ASSERT_TRUE(pip);
    EXPECT_EQ(pip->record()->id, pip_race);
    EXPECT_EQ(data::ivalue_at(data::ivalue::player_id), pip_race) << "the scripts' active player is Pip";
    EXPECT_EQ((math::point_t{pip->rect.left, pip->rect.top}), stood);
    EXPECT_THAT(player_units(), testing::ElementsAre(pip->id())) << "Mira has left the floor";
    EXPECT_FALSE(stage().stage().find_actor(mira_unit->id()));
    EXPECT_TRUE(stage().stage().find_actor(pip->id()));
    EXPECT_EQ(stage().cockpit().pc_drawer()->actor_id(), battle::portrait_actor_of(*pip));
    EXPECT_NE(stage().cockpit().pc_drawer()->actor_id(), mira_portrait);
    EXPECT_LT(camera_distance_to_player(), 0.5F);
    shot("switched_to_pip");

    // Pip walks, the turn goes on, and the camera goes along.
    const std::int32_t turn = floor_picture().turn;
    step_south();
    wait_for_turn();
    EXPECT_NE((math::point_t{pip->rect.left, pip->rect.top}), stood);
    EXPECT_GT(floor_picture().turn, turn);
    EXPECT_LT(camera_distance_to_player(), 0.5F);

    command("Z");
    game->frames(60);
    EXPECT_EQ(scene().player()->record()->id, mira_race);
    EXPECT_EQ(data::ivalue_at(data::ivalue::player_id), mira_race);
    EXPECT_EQ(player_units().size(), 1U);
    EXPECT_EQ(stage().cockpit().pc_drawer()->actor_id(), mira_portrait);
}

// A script frames the player from afar: the camera swings out to the distance asked for, under a light, and the next
// look at the player brings it back to the field's own orbit and puts the light out. With no boss on the floor,
// framing the bosses answers false.
TEST_F(ProvingFloors, ScriptLooksFrameThePlayerAndComeBack) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const float home = scene().scene().active.camera.distance;
    constexpr float far = 150;
    ASSERT_GT(std::abs(far - home), 10.0F);
    game->lua("nan = 0/0; assert(_BTL_LookBoss(0, nan, nan, nan, nan, nan, 150, nan, 0.5, 4))");
    EXPECT_TRUE(scene().camera_reset_pending) << "a slow move asks for the way back";
    EXPECT_TRUE(scene().light_token);
    game->frames(300);
    EXPECT_EQ(scene().scene().camera_preset->distance, far);
    EXPECT_GT(scene().scene().active.camera.distance, (home + far) / 2);
    shot("framed");

    // Back to the field's own orbit, not to any other camera's.
    game->lua("assert(_BTL_LookPlayer(2))");
    EXPECT_FALSE(scene().camera_reset_pending);
    EXPECT_FALSE(scene().light_token);
    game->frames(600);
    EXPECT_EQ(scene().scene().camera_preset->distance, home);
    EXPECT_NEAR(scene().scene().active.camera.distance, home, 2.0F);
    EXPECT_LT(camera_distance_to_player(), 0.5F);

    game->lua("assert(not _BTL_LookBoss(1, nan, nan, nan, nan, nan, nan, nan, nan, 1))");
    wait_for_turn();
}

// A floor script that sets the player again takes the player it replaced off the floor. A skill that Pip takes part in
// leaves Mira the only player once the stage has shown it, with Pip at her side.
TEST_F(ProvingFloors, ASharedSkillLeavesOnlyTheActingPlayer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
    game->lua("_BTL_SetPlayer(-2147483648, -2147483648, -1)");
    game->frames(60);
    const auto acting = scene().player();
    ASSERT_TRUE(acting);
    ASSERT_THAT(player_units(), testing::ElementsAre(acting->id())) << "the replaced player leaves the floor";

    const std::shared_ptr<battle::main_t> run = scene().run();
    ASSERT_TRUE(run);
    inputter::state_t state;
    ASSERT_NE(battle::scene_hooks().use_skill(*run, state, shared_skill), -1) << log.take();
    wait_for_turn();
    game->frames(60);
    EXPECT_THAT(player_units(), testing::ElementsAre(acting->id()));
    EXPECT_EQ(scene().player(), acting);
    ASSERT_NE(scene().bogey(), nullptr) << "Pip has come to Mira's side";
    EXPECT_EQ(scene().bogey()->record()->id, pip_race);
}

// The wisp takes on the darkening condition, and its gloom darkens the floor for the party's side, a darkness that the
// wisp keeps while it carries the condition. When the condition ends, the wisp departs, and with it goes the darkness.
TEST_F(ProvingFloors, ADepartingCompanionTakesItsDarknessAlong) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto wisp = find_race(wisp_race);
    ASSERT_TRUE(wisp);
    const gameid::UNIT_ID wisp_id = wisp->id();
    ASSERT_FALSE(scene().global_state().dkfh.has_value());
    ASSERT_TRUE(resolve_use(*wisp, darken_self));
    game->frames(60);
    ASSERT_TRUE(resolve_use(*wisp, gloom));
    game->frames(120);
    ASSERT_TRUE(wisp->has_condition(darkening));
    ASSERT_TRUE(wisp->has_passive(131));
    ASSERT_EQ(scene().global_state().dkfh, (std::optional<std::array<float, 2>>{{0.6f, 0.0f}}));
    shot("wisp_gloom");

    for (int turn = 0; turn < 12 && scene().find_unit(wisp_id); ++turn) {
        EXPECT_TRUE(scene().global_state().dkfh.has_value()) << turn;
        command("Return");
    }
    game->frames(180);
    EXPECT_FALSE(scene().find_unit(wisp_id)) << "the wisp has departed";
    EXPECT_FALSE(stage().stage().find_actor(wisp_id));
    EXPECT_FALSE(scene().global_state().dkfh.has_value()) << "the floor is light again";
    shot("wisp_departed");
}

// The wisp darkens the floor as above and then wastes away; when the wasting fells it at its turn, while it still
// carries the darkening condition, the darkness goes with it.
TEST_F(ProvingFloors, AFelledCompanionTakesItsDarknessAlong) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto wisp = find_race(wisp_race);
    ASSERT_TRUE(wisp);
    const gameid::UNIT_ID wisp_id = wisp->id();
    ASSERT_TRUE(resolve_use(*wisp, darken_self));
    game->frames(60);
    ASSERT_TRUE(resolve_use(*wisp, gloom));
    game->frames(120);
    ASSERT_TRUE(wisp->has_passive(131));
    ASSERT_TRUE(scene().global_state().dkfh.has_value());
    ASSERT_TRUE(resolve_use(*wisp, waste_self));
    game->frames(60);
    ASSERT_TRUE(wisp->has_condition(wasting)) << log_text();

    for (int turn = 0; turn < 3 && scene().find_unit(wisp_id); ++turn) {
        (void)wisp->set_hp(1, false);
        (void)mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    }
    game->frames(180);
    EXPECT_FALSE(scene().find_unit(wisp_id)) << "the wasting felled the wisp\n" << log_text();
    EXPECT_TRUE(wisp->has_condition(darkening)) << "it fell in the dark, not at the end of its condition";
    EXPECT_FALSE(stage().stage().find_actor(wisp_id));
    EXPECT_FALSE(scene().global_state().dkfh.has_value()) << "the floor is light again";
    shot("wisp_fallen_in_the_dark");
}

} // namespace
} // namespace test
