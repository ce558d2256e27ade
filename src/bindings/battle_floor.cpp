/*
 * Registers the script functions that ask about dungeon floors, in two groups: lookups that go to
 * the floor tables or straight to battle functions, and calls that concern the battle in progress.
 * Most of the second group goes through with_battle(), which supplies a fixed answer when no
 * battle exists, so scripts may call them at any time.
 */
#include "battle/system/floor_change.h"
#include "battle/system/floor_queries.h"
#include "battle/system/notifications.h"
#include "battle/system/system.h"
#include "bindings/families.h"
#include "data/tables/floor.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace bindings {
namespace {

namespace battle = velmora::battle;
namespace info = velmora::info;
using std::int32_t;

// Compared with the event's kind for equality, so a floor is never both; accelerated_hunger below
// is a bit tested within flags, where 0x06 matches and 0x03 does not.
enum : std::uint8_t { rain = 1, snow = 2 };
constexpr std::uint8_t accelerated_hunger = 0x04;

battle::system_t* current_battle() {
    return battle::system_t::current();
}

/// The answer of a battle query, or `otherwise` without a battle.
template <class Result>
Result with_battle(Result otherwise, auto&& query) {
    // The battle is fetched on each call, not at registration, so a binding made before a battle
    // starts still finds it. The fallback's type fixes the return type, and the query's answer is
    // converted to it.
    battle::system_t* system = current_battle();
    return system != nullptr ? query(*system) : otherwise;
}

void bind_floor_facts(script::api_t& api) {
    api.bind("_BTL_InitFloor", battle::init_floor);
    // The fourth argument is read and has no use.
    api.bind("_BTL_NextFloor", [](bool advance_from_kind2, bool allow_detour, bool enter_kind4, bool) {
        return battle::next_floor(advance_from_kind2, allow_detour, enter_kind4);
    });
    // Uses find_floorinf, while _BTL_GetFloorNo and _BTL_GetFloorLevel use find_floorinf_by_id;
    // the lookups are not to be swapped. An unknown floor gives 0.
    api.bind("_BTL_GetStageID", [](int32_t floor) {
        const info::floorinf_t* record = info::find_floorinf(floor);
        return record != nullptr ? record->stage_id : 0;
    });
    api.bind("BTL_FindEntryFloorSerial", battle::find_entry_floor_serial);
    api.bind("BTL_FindBossFloorSerial", battle::find_boss_floor_serial);
    api.bind("_BTL_GetFloorNo", [](int32_t floor) {
        const info::floorinf_t* record = info::find_floorinf_by_id(floor);
        // An unknown id comes back unchanged instead of as 0.
        return record != nullptr ? info::floor_word::number(record->word) : floor;
    });
    api.bind("_BTL_GetFloorLevel", [](int32_t floor) {
        const info::floorinf_t* record = info::find_floorinf_by_id(floor);
        return record != nullptr ? record->level : 0;
    });
    api.bind("_BTL_GetTerrain", battle::floor_terrain);
    api.bind("_BTL_GetFloorName", battle::floor_name_of);
    api.bind("_BTL_GetFloorNameEx", battle::floor_name_ex_of);
    api.bind("BTL_GetDropInfName", battle::drop_table_name);
}

void bind_current_floor(script::api_t& api) {
    api.bind("_BTL_LoadStratum",
             [](bool flag) { return with_battle(false, [&](battle::system_t& s) { return s.load_stratum(flag); }); });
    // Scripts choose only field, name and flag; mode and detail are fixed here. Capturing by
    // reference works because the query runs before with_battle() returns.
    api.bind("_BTL_LoadRawStratum", [](int32_t field, std::string name, bool flag) {
        constexpr int32_t mode = 0;
        constexpr int32_t detail = 2;
        return with_battle(false,
                           [&](battle::system_t& s) { return s.load_raw_stratum(mode, field, name, detail, flag); });
    });
    api.bind("BTL_GetRoomSizeX",
             [] { return with_battle(0, [](battle::system_t& s) { return s.floor_context.room_x; }); });
    api.bind("BTL_GetRoomSizeZ",
             [] { return with_battle(0, [](battle::system_t& s) { return s.floor_context.room_z; }); });
    api.bind("BTL_IsRainFloor",
             [] { return with_battle(false, [](battle::system_t& s) { return s.floor_event.kind == rain; }); });
    api.bind("BTL_IsSnowFloor",
             [] { return with_battle(false, [](battle::system_t& s) { return s.floor_event.kind == snow; }); });
    api.bind("BTL_IsAccelHungry", [] {
        return with_battle(false, [](battle::system_t& s) { return (s.floor_event.flags & accelerated_hunger) != 0; });
    });
    // An infinite or NaN time is reported as 0, the same answer as without a battle.
    api.bind("BTL_GetDeadTime", [] {
        return with_battle(0.0, [](battle::system_t& s) { return std::isfinite(s.dead_time) ? s.dead_time : 0.0; });
    });
    // Bypasses with_battle(): the pointer is passed on even when null, so opposite_dir has to
    // answer for that case itself.
    api.bind("_Btl_GetOppositeDir",
             [](int32_t x, int32_t z, int32_t id) { return battle::opposite_dir(current_battle(), x, z, id); });
    api.bind("BTL_OnInitializedFloor", [] {
        if (battle::system_t* system = current_battle()) {
            battle::on_initialized_floor(*system);
        }
    });
    // The number goes into the dungeon data, not the battle, but is stored only while a battle
    // exists; otherwise the call does nothing.
    api.bind("_BTL_StoreMusicNo", [](int32_t number) {
        if (current_battle() != nullptr) {
            velmora::data::edit_dungeon_data().music_number = number;
        }
    });
}

} // namespace

void bind_battle_floor(script::api_t& api) {
    bind_floor_facts(api);
    bind_current_floor(api);
}

} // namespace bindings
