/*
 * Binds the script functions that place the player, enemies, items, traps and stops on the battle
 * floor, change the battle's rules, and show pop-ups and camera moves. Functions that need a
 * battle fetch the current one on each call and fall back to a fixed answer such as false, 0 or
 * no_coordinate. Script cells and floor cells differ by 2, and the helpers here shift between
 * them. The placing itself is left to battle functions, or to set-up hooks that may be unset.
 */
#include "battle/system/active_player.h"
#include "battle/system/battle_setup.h"
#include "battle/system/battle_setup_hooks.h"
#include "battle/system/floor_makers.h"
#include "battle/system/notifications.h"
#include "battle/system/player_setup.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "bindings/families.h"
#include "data/tables/unit.h"
#include "foundation/system/log_stream.h"
#include "foundation/util/points.h"
#include "interface/interface.h"
#include "store/items/selection.h"
#include "store/state/item_cursor.h"
#include "stratum/stratum.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace bindings {
namespace {

namespace battle = velmora::battle;
namespace info = velmora::info;
namespace unit = velmora::battle::unit;
using std::int32_t;

// The smallest int32 marks an unset coordinate and is never shifted: taking 2 from it would
// overflow, and adding 2 would turn it into an ordinary number.
constexpr int32_t no_coordinate = std::numeric_limits<int32_t>::min();
// The answer of BTL_GetPlayerDir when there is no player.
constexpr int32_t no_direction = -1;
// Pi divided by 180 in float precision: 90 degrees become about 1.5708 radians.
constexpr float radians_per_degree = 0.017453292f;
constexpr std::uint32_t enemy_side_bits = 0xFF00;
// This bit lies inside enemy_side_bits, so a unit that has it also counts as being on the enemy
// side.
constexpr std::uint32_t carries_many = 0x0200;

// The plain pointer keeps nothing alive, so it is fetched anew in each call and not stored.
battle::system_t* current_battle() {
    return battle::system_t::current();
}

// The fallback also sets the return type: a fallback of 0 makes the answer an int, false makes it
// a bool, and the action's answer is converted to match.
template <class Result>
Result with_battle(Result otherwise, auto&& action) {
    battle::system_t* system = current_battle();
    return system != nullptr ? action(*system) : otherwise;
}

/// A script cell is two cells short of the floor's; the unset coordinate stays unset.
int32_t to_script(int32_t floor) {
    // For example, floor cell 7 is 5 to a script, and floor cell 0 is -2.
    return floor == no_coordinate ? no_coordinate : floor - 2;
}

/// A floor coordinate of a script's; none when it lies beyond what a coordinate can be.
std::optional<int32_t> to_floor(int32_t script) {
    if (script == no_coordinate) {
        // Unset comes back as a value, not as none, so a caller can tell a coordinate left open
        // from one out of range.
        return script;
    }
    // Adding in 64 bits avoids overflow: 2147483646 becomes 2147483648, one above the int32
    // maximum, and gives none. The lower end needs no check, since the sum only moves upwards.
    const std::int64_t floor = std::int64_t{script} + 2;
    return floor <= std::numeric_limits<int32_t>::max() ? std::optional<int32_t>{static_cast<int32_t>(floor)}
                                                        : std::nullopt;
}

// Null covers both no battle and a battle without a player, so callers need a single test.
std::shared_ptr<unit::player_unit_t> current_player() {
    battle::system_t* system = current_battle();
    return system != nullptr ? system->player() : nullptr;
}

/// The enemies count by the enemy side's byte of their side word.
bool on_enemy_side(const unit::unit_t& unit) {
    return (unit.type & enemy_side_bits) != 0;
}

// Counts the enemies listed in the battle whatever their hp, unlike enemy_stays, so the two can
// disagree about a fallen enemy that is still listed. Objects that are not units fail the cast and
// add nothing.
int32_t enemy_count(battle::system_t& system) {
    int32_t count = 0;
    for (const auto& [id, object] : system.units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        count += unit != nullptr && on_enemy_side(*unit) ? 1 : 0;
    }
    return count;
}

bool enemy_stays(battle::system_t& system) {
    // Up to and including turn 1 the answer is true without a look at the units, so a floor that
    // has no enemies yet does not read as cleared.
    if (system.turn().turn_number <= 1) {
        return true;
    }
    for (const auto& [id, object] : system.units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        // The limit is 1.0 and not 0: an enemy with 0.5 hp left no longer counts, one with exactly
        // 1 does.
        if (unit != nullptr && on_enemy_side(*unit) && unit->hp() >= 1.0) {
            return true;
        }
    }
    return false;
}

/// Puts a copy of the selected item on the floor; the selection and its container stay as they are.
bool add_selected_item(int32_t x, int32_t z) {
    battle::system_t* system = current_battle();
    const velmora::data::item_record_t* item = velmora::data::selected_item();
    const info::unitinf_t* record = item != nullptr ? info::find_unitinf(item->id) : nullptr;
    // The battle, its floor, a selected item and a record for that item's id are all required.
    // Nothing has changed yet when one is lacking.
    if (system == nullptr || record == nullptr || system->floor() == nullptr) {
        return false;
    }
    // The cell stays undefined unless both coordinates are given; an x without a z is ignored.
    math::point_t cell = undefined_point;
    if (x != no_coordinate && z != no_coordinate) {
        const std::int64_t fx = std::int64_t{x} + 2;
        const std::int64_t fz = std::int64_t{z} + 2;
        // Checked before narrowing to int32, so huge script values cannot wrap into the floor. On
        // a floor 20 cells wide, script x from -2 to 17 passes, while 18 becomes 20 and is
        // refused.
        if (fx < 0 || fz < 0 || fx >= system->floor()->width() || fz >= system->floor()->height()) {
            return false;
        }
        cell = {static_cast<int32_t>(fx), static_cast<int32_t>(fz)};
    }
    int32_t direction = 4;
    constexpr int32_t spread = 1;
    // The place must be settled before the item is made, so a failure here leaves no item behind.
    if (!system->locate_unit(*record, cell, direction, spread, false, 0.0)) {
        return false;
    }
    constexpr int32_t from_script = 2;
    return battle::make_floor_item(*system, record, cell, from_script, *item, nullptr).object != nullptr;
}

// Hands the selected item to an enemy and then clears the selection, whereas add_selected_item
// leaves the selection alone. On each false return the selection is untouched.
bool carry_selected_item(int32_t id) {
    battle::system_t* system = current_battle();
    if (system == nullptr) {
        return false;
    }
    const auto found = system->units().find(id);
    // An unknown id and an object that is no enemy both end up as null.
    auto* enemy = found != system->units().end() ? dynamic_cast<unit::enemy_unit_t*>(found->second.get()) : nullptr;
    // Without the carries_many bit an enemy takes an item only while its carried list is empty.
    // With the bit set, the length of the list does not matter.
    if (enemy == nullptr || ((enemy->type & carries_many) == 0 && !enemy->record_view().carried.empty())) {
        return false;
    }
    const velmora::data::item_record_t* item = velmora::data::selected_item();
    if (item == nullptr || item->id == 0) {
        return false;
    }
    enemy->carry_item(*item);
    // Must follow carry_item, because the item pointer refers to the selected record, which
    // clearing may invalidate.
    velmora::data::clear_selection();
    return true;
}

// An unknown id, or a call without a battle, is ignored silently.
void preload(int32_t id) {
    battle::system_t* system = current_battle();
    const info::unitinf_t* record = info::find_unitinf(id);
    if (system != nullptr && record != nullptr) {
        battle::preload_on_stage(system->facade(), {battle::actor_record_of(*record)});
    }
}

/// The weights of a list { positive count, id or {id, weight}, ... }; malformed entries are logged and skipped.
int add_initial_stop_sp(lua_State* state) {
    // The arguments are checked before the battle is looked up, so a wrong call is caught even
    // when no battle exists.
    script::table_argument(state, 1);
    script::expect_no_argument(state, 2);
    battle::system_t* system = current_battle();
    // Entry 1 acts as a switch: any number above 0 lets the list count, and its size is not used
    // further. For example, { 3, 10, {11, 2.5}, 10 } gives id 10 a weight of 2.0 and id 11 a
    // weight of 2.5.
    lua_rawgeti(state, 1, 1);
    const bool wanted = lua_type(state, -1) == LUA_TNUMBER && lua_tonumber(state, -1) > 0;
    lua_pop(state, 1);
    if (system == nullptr || !wanted) {
        return 0;
    }
    // Keyed by id, so repeated ids add up their weights; a new id starts at 0.
    std::map<int32_t, double> weights;
    const auto length = static_cast<int>(lua_objlen(state, 1));
    for (int i = 2; i <= length; ++i) {
        lua_rawgeti(state, 1, i);
        // The text is made of ASCII digits, so widening it one character at a time is enough.
        const std::u16string index = [&] {
            const std::string digits = std::to_string(i);
            return std::u16string(digits.begin(), digits.end());
        }();
        // The type itself is tested, so a string that looks like a number is logged as unknown and
        // not converted.
        if (lua_type(state, -1) == LUA_TNUMBER) {
            weights[script::from_number<int32_t>(lua_tonumber(state, -1))] += 1.0;
        } else if (lua_type(state, -1) == LUA_TTABLE && lua_objlen(state, -1) == 0) {
            log_error(u"BTL_AddInitialStopSp: empty x[" + index + u"]");
        } else if (lua_type(state, -1) == LUA_TTABLE) {
            lua_rawgeti(state, -1, 1);
            // The id just pushed has moved the entry down to -2. After this line the id is at -2
            // and the weight at -1.
            lua_rawgeti(state, -2, 2);
            if (lua_type(state, -2) == LUA_TNUMBER) {
                // A weight that is missing or not a number counts as 1.0, the same as a bare id.
                const double weight = lua_type(state, -1) == LUA_TNUMBER ? lua_tonumber(state, -1) : 1.0;
                weights[script::from_number<int32_t>(lua_tonumber(state, -2))] += weight;
            } else {
                log_error(u"BTL_AddInitialStopSp: unknown x[" + index + u"]");
            }
            // Takes off the id and the weight; the pop at the end of the loop takes off the entry.
            // Each pass must leave the Lua stack as it found it, or a long list would overrun it.
            lua_pop(state, 2);
        } else {
            log_error(u"BTL_AddInitialStopSp: unknown x[" + index + u"]");
        }
        lua_pop(state, 1);
    }
    // Also reached with an empty map, when there were no usable entries.
    battle::add_weighted_stops(*system, weights);
    return 0;
}

void bind_player(script::api_t& api) {
    // The cell goes on in script terms, without to_floor.
    api.bind("_BTL_SetPlayer", [](int32_t x, int32_t z, int32_t dir) {
        return battle::set_player_from_script(current_battle(), x, z, dir);
    });
    api.bind("BTL_GetPlayerX", [] {
        const auto player = current_player();
        return player != nullptr ? to_script(player->position().x) : no_coordinate;
    });
    api.bind("BTL_GetPlayerZ", [] {
        const auto player = current_player();
        // Floor positions are flat points, so their y is the script's z.
        return player != nullptr ? to_script(player->position().y) : no_coordinate;
    });
    api.bind("BTL_GetPlayerDir", [] {
        const auto player = current_player();
        return player != nullptr ? player->dir : no_direction;
    });
}

void bind_placement(script::api_t& api) {
    // The last two are read and have no use.
    api.bind(
        "_BTL_AddAnyUnit", [](int32_t id, int32_t x, int32_t z, int32_t dir, int32_t a, int32_t b, int32_t, int32_t) {
            return with_battle(0, [&](battle::system_t& s) { return battle::add_any_unit(s, id, x, z, dir, a, b); });
        });
    api.bind("_BTL_AddSelectItem", add_selected_item);
    api.bind("_BTL_CarryEnemy", carry_selected_item);
    api.bind("_BTL_AddInitialEnemy", [](int32_t mode, int32_t count) {
        return with_battle(false, [&](battle::system_t& s) { return battle::add_initial_enemies(s, mode, count); });
    });
    // The argument is read but not used: this does the same as _BTL_AddInitialEnemy with mode 0
    // and count 1.
    api.bind("_BTL_AddInitialRescueEnemy", [](int32_t) {
        return with_battle(false, [](battle::system_t& s) { return battle::add_initial_enemies(s, 0, 1); });
    });
    api.bind("BTL_AddInitialStop",
             [] { return with_battle(false, [](battle::system_t& s) { return battle::add_initial_stops(s); }); });
    api.bind("BTL_AddInitialStopSp", add_initial_stop_sp);
    api.bind("_BTL_AddInitialTrap", [](bool fill, int32_t) {
        return with_battle(false, [&](battle::system_t& s) { return battle::add_initial_traps(s, fill); });
    });
    api.bind("BTL_AddInitialItem", [] {
        return with_battle(false, [](battle::system_t& s) {
            // An unset hook gives false, the same answer as having no battle.
            const auto& hook = battle::setup_hooks().add_initial_items;
            return hook && hook(s);
        });
    });
    api.bind("_BTL_AddRewardItem", [](int32_t x, int32_t z, int32_t a, float r, int32_t n, bool flag) {
        return with_battle(0, [&](battle::system_t& s) {
            const auto& hook = battle::setup_hooks().add_reward_item;
            const std::optional<int32_t> floor_x = to_floor(x);
            const std::optional<int32_t> floor_z = to_floor(z);
            // Only a coordinate beyond the int32 range stops the call with 0; an unset one passes
            // through to_floor and reaches the hook as no_coordinate. The tests come first because
            // the optionals are dereferenced in the call.
            return hook && floor_x && floor_z ? hook(s, {*floor_x, *floor_z}, a, r, n, flag) : 0;
        });
    });
    api.bind("_BTL_AddRescuedItem", [](int32_t, int32_t, int32_t) { return false; });
    api.bind("BTL_PreLoad", preload);
    api.bind("BTL_AddedSummons", [] {
        if (battle::system_t* system = current_battle()) {
            battle::announce_added_summons(*system);
        }
    });
}

/// Turns drops off for this battle; false without one.
bool switch_off(std::initializer_list<bool battle::system_t::*> drops) {
    // Takes pointers to members, so one call can clear several flags together. A cancelled drop is
    // stored as false, the reverse of what the members' names suggest.
    battle::system_t* system = current_battle();
    if (system == nullptr) {
        return false;
    }
    for (bool battle::system_t::*drop : drops) {
        system->*drop = false;
    }
    return true;
}

void bind_rules(script::api_t& api) {
    api.bind("_BTL_ZakoKotodamaCanceller", [] { return switch_off({&battle::system_t::zako_kotodama_canceller}); });
    api.bind("_BTL_ZakoYoukonCanceller", [] { return switch_off({&battle::system_t::zako_youkon_canceller}); });
    api.bind("_BTL_ZakoYourikiCanceller", [] { return switch_off({&battle::system_t::zako_youriki_canceller}); });
    api.bind("_BTL_BossGrabCanceller", [] {
        return switch_off({&battle::system_t::boss_grab_canceller, &battle::system_t::boss_grab_canceller_2,
                           &battle::system_t::switch_6});
    });
    // The assignment is also the answer: true once the flag is set, false without a battle.
    api.bind("BTL_ReserveZako",
             [] { return with_battle(false, [](battle::system_t& s) { return s.zako_reserve = true; }); });
    api.bind("BTL_ReserveMutant",
             [] { return with_battle(false, [](battle::system_t& s) { return s.mutant_reserve = true; }); });
    api.bind("BTL_GetEnemyCount", [] { return with_battle(0, enemy_count); });
    api.bind("BTL_IsStayEnemy", [] { return with_battle(false, enemy_stays); });
    // Scripts still call these; the rates and levels they set have no effect.
    api.bind("BTL_GetCurseRate", [] { return 0; });
    api.bind("BTL_SetCurseRate", [](int32_t) {});
    api.bind("BTL_GetMutantRate", [] { return 0; });
    api.bind("BTL_SetMutantRate", [](int32_t) {});
    api.bind("BTL_GetMutantLevel", [] { return 0; });
    api.bind("BTL_SetMutantLevel", [](int32_t) {});
}

float radians(float degrees) {
    // A NaN is handed back as it came, so an angle given as the script's QuietNaN stays NaN. An
    // angle of 180 becomes about 3.1416.
    return std::isnan(degrees) ? degrees : degrees * radians_per_degree;
}

void bind_pop_ups_and_camera(script::api_t& api) {
    api.bind("_BTL_PopupKotodama", [](int32_t id, int32_t grade, bool log) {
        battle::system_t* system = current_battle();
        // A grade of 0 shows nothing; otherwise id and grade are combined into the one id that the
        // pop-up takes.
        if (system != nullptr && grade != 0) {
            battle::popup_kotodama(*system, battle::kotodama_id(id, grade), log);
        }
    });
    api.bind("_BTL_PopupYoukon", [](int32_t count, bool log) {
        if (battle::system_t* system = current_battle()) {
            battle::popup_youkon(*system, count, log);
        }
    });
    api.bind("_BTL_LookPlayer", [](float seconds) {
        return with_battle(false, [&](battle::system_t& s) { return battle::look_player(s, seconds); });
    });
    api.bind("_BTL_LookBoss", [](int32_t bosses, float x, float y, float z, float angle_a, float angle_b,
                                 float distance, float fov, float light, float seconds) {
        // Only the two angles and the field of view are turned into radians; the other numbers
        // pass unchanged. The values are matched by position, so their order must follow the
        // fields of boss_look_t.
        const battle::boss_look_t look{bosses,       x,     y,      z, radians(angle_a), radians(angle_b), distance,
                                       radians(fov), light, seconds};
        return with_battle(false, [&](battle::system_t& s) { return battle::look_boss(s, look); });
    });
}

} // namespace

void bind_battle_units(script::api_t& api) {
    bind_player(api);
    bind_placement(api);
    bind_rules(api);
    bind_pop_ups_and_camera(api);
}

} // namespace bindings
