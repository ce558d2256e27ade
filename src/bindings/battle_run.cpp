/*
 * Binds the script functions that set up, run and release a battle, and those that read or write
 * its latest result. Functions that need a battle look up the current one on each call and answer
 * false without it. The set-up has an order: initialize_battle begins it, and battle_initialized
 * closes it and refreshes the save image. The results live in a table apart from the battle
 * object, so scripts can still read them when the battle is gone.
 */
#include "battle/system/battle_launch.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/rewards.h"
#include "battle/system/saved_battle.h"
#include "battle/system/system.h"
#include "bindings/families.h"
#include "interface/hud/manual.h"
#include "scenario/flow/system_flags.h"
#include "scenario/save/snapshot.h"
#include "script/host.h"
#include "script/lua/stack.h"
#include "store/save/save_game.h"
#include "store/state/backuped_resource.h"
#include "store/state/tables.h"
#include "store/valets/spoofers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace bindings {
namespace {

namespace battle = velmora::battle;
namespace data = velmora::data;

/// The system flag that allows saving.
constexpr std::int32_t saving_allowed_flag = 1;
/// A flag of the latest result: the party gave its life.
constexpr std::uint32_t sacrifice_flag = 0x200;
/// What a reserved win event is set to: the floor is won at the next turn of the player.
constexpr std::int32_t reserved_win = 2;

// The shared pointer keeps the battle alive for as long as a caller holds it in a local, even if
// the current battle is released meanwhile. Null means no battle.
std::shared_ptr<battle::system_t> battle_now() {
    return battle::current_battle();
}

// The spoofers are normalized even when the tables then prove unsound. In that case begin_battle
// is not reached and the script gets false.
bool initialize_battle(bool debug) {
    data::normalize_spoofers();
    return battle::battle_tables_sound() && battle::begin_battle(debug, true);
}

// Setting the global to nil drops its hold on the resources, and the collection that follows frees
// at once what nothing else refers to. Without a script state there is nothing to drop.
void drop_backed_up_resources() {
    if (lua_State* const state = ::script_state()) {
        lua_pushnil(state);
        velmora::lua::set_global(state, data::btl_backuped_resource_t::global_name);
        ::collect_script_garbage();
    }
}

/// The set-up ends: the save image's store chunk now holds the battle's starting state.
void battle_initialized() {
    const auto system = battle_now();
    if (system) {
        // The battle must be told before the save image is built below, so that the image holds
        // the state after this call.
        system->initialized();
    }
    drop_backed_up_resources();
    // A battle decides by its own flag alone; the system flag counts only when there is no battle.
    // A script that wants no refresh must therefore call BTL_DisableSave before BTL_Initialized.
    const bool refresh = system ? !system->save_disabled : scenario::get_system_flag(saving_allowed_flag);
    if (refresh) {
        // The answers of both calls are dropped, so a failure here does not stop the set-up.
        static_cast<void>(data::build_save_image({.title = std::nullopt, .save = false}));
        static_cast<void>(scenario::save_point_reached());
    }
    // These two steps run with or without a refresh, so a turn_taken left true earlier does not
    // last past the set-up.
    battle::take_pending_save_point();
    battle::turn_taken() = false;
}

/// Sets a flag of the battle; false without one.
template <auto Member>
bool set_battle_flag() {
    // The member is a template argument, so each flag gets a plain function of its own that can be
    // bound by name. The flag can only be raised this way, not lowered.
    const auto system = battle_now();
    if (!system) {
        return false;
    }
    (*system).*Member = true;
    return true;
}

// False stands both for no battle and for a battle that was not asked to finish.
bool finishing_asap() {
    const auto system = battle_now();
    return system && system->finish_asap;
}

bool reserve_win_event() {
    const auto system = battle_now();
    if (!system) {
        return false;
    }
    // This only leaves a mark on the current turn and overwrites an earlier one; nothing is won
    // inside this call.
    system->turn().win_watch = reserved_win;
    return true;
}

bool stop_the_world() {
    const auto system = battle_now();
    if (!system) {
        return false;
    }
    // An unset watch and a watch of 0 both mean that the world runs; a watch of 3 means that it
    // stands still. The has_value test must come first, since an empty optional may not be
    // dereferenced.
    const auto& watch = system->global_state().stop_watch;
    return watch.has_value() && *watch != 0;
}

// While this holds, the value and flags read as 0, whatever the table still contains. Without a
// battle the table is read as it is.
bool undecided_in_battle() {
    return data::result_table().result == data::result_record_t::undecided && battle_now() != nullptr;
}

// In a battle an undecided result reads as 0; without one the script sees the undecided code
// itself. Since set_latest_result turns 0 back into that code, a script can write back what it
// read.
std::int32_t latest_result() {
    const std::int32_t result = data::result_table().result;
    return result == data::result_record_t::undecided && battle_now() ? 0 : result;
}

// The result decides here, not the value: with 7 stored, an undecided battle gives 0, and a
// decided one gives 7.
std::int32_t latest_value() {
    return undecided_in_battle() ? 0 : data::result_table().value;
}

std::uint32_t latest_flags() {
    return undecided_in_battle() ? 0 : data::result_table().flags;
}

bool set_latest_result(std::int32_t result) {
    data::edit_result_table().result = result == 0 ? data::result_record_t::undecided : result;
    return true;
}

bool set_latest_value(std::int32_t value) {
    data::edit_result_table().value = value;
    return true;
}

bool set_latest_flags(std::uint32_t flags) {
    data::edit_result_table().flags = flags;
    return true;
}

bool is_operation_guide() {
    // Entries may be null and are skipped. An empty list gives false.
    return std::ranges::any_of(velmora::Interface::operation_guides(),
                               [](const auto& guide) { return guide && guide->showing(); });
}

// Unlike the other functions in bind_fixed_answers, this one changes state: it empties the
// delivery list and sets its header to unlimited. The false is a fixed answer and does not mean
// that the clearing failed.
bool collect_rescue() {
    data::item_list_t& delivery = data::edit_item_list(data::item_container_t::delivery);
    delivery.records.clear();
    delivery.header = data::item_list_t::unlimited;
    return false;
}

void bind_life_cycle(script::api_t& api) {
    api.bind("_BTL_Initialize", initialize_battle);
    api.bind("BTL_Initialized", battle_initialized);
    api.bind("BTL_HasRestore", [] { return !data::stored_battle_document().empty(); });
    // As in initialize_battle, the table check comes first: with unsound tables no restore is
    // tried.
    api.bind("BTL_RestoreData", [] { return battle::battle_tables_sound() && battle::restore_stored_battle(); });
    api.bind("_BTL_Run", [] { return battle::run_battle(); });
    api.bind("_BTL_Release", [] { battle::release_battle(); });
    api.bind("BTL_IsActive", [] { return battle::battle_is_active(); });
    api.bind("_BTL_SetActive", [](bool active, bool hold) { battle::set_battle_active(active, hold); });
    api.bind("BTL_IsVisible", [] { return battle::battle_is_visible(); });
    api.bind("BTL_SetVisible", [](bool visible) { battle::set_battle_visible(visible); });
    api.bind("BTL_DisableSave", set_battle_flag<&battle::system_t::save_disabled>);
    api.bind("BTL_FinishAsSoonAsPossible", set_battle_flag<&battle::system_t::finish_asap>);
    api.bind("BTL_IsFinishAsSoonAsPossible", finishing_asap);
    api.bind("_BTL_ReserveWinEvent", reserve_win_event);
    api.bind("BTL_IsStopTheWorld", stop_the_world);
}

void bind_results(script::api_t& api) {
    api.bind("BTL_GetLatestResult", latest_result);
    api.bind("BTL_GetLatestValue", latest_value);
    api.bind("BTL_GetLatestFlags", latest_flags);
    api.bind("BTL_SetLatestResult", set_latest_result);
    api.bind("BTL_SetLatestValue", set_latest_value);
    api.bind("BTL_SetLatestFlags", set_latest_flags);
    // Tests the bit in the table directly, without the undecided check of latest_flags. Flags of
    // 0x201 give true, 0x1FF gives false.
    api.bind("BTL_IsSacrifice", [] { return (data::result_table().flags & sacrifice_flag) != 0; });
    api.bind("BTL_IsOperationGuide", is_operation_guide);
}

/// Automatic play, the debug camera, reminiscences, rescues and the game server are not part of this game: their
/// functions check their arguments and answer as though nothing were there.
void bind_fixed_answers(script::api_t& api) {
    // The unnamed parameters matter, because the argument check follows from the signature:
    // dropping one would change which calls are accepted.
    api.bind("_BTL_AutoPreload", [](std::int32_t) {});
    api.bind("BTL_AutoKbHit", [](std::int32_t) {});
    api.bind("BTL_AutoChHit", [](std::optional<std::string_view>) {});
    api.bind("_BTL_AutoWait", [](std::int32_t, bool) {});
    api.bind("BTL_AutoTurn", [](std::int32_t) {});
    api.bind("_BTL_AutoWalk", [](std::int32_t) {});
    api.bind("_BTL_AutoSkill", [](std::int32_t, std::int32_t) {});
    api.bind("_BTL_AutoItem", [](std::int32_t, std::int32_t) {});
    api.bind("BTL_GetDebugCameraAtX", [] { return 0; });
    api.bind("BTL_GetDebugCameraAtY", [] { return 0; });
    api.bind("BTL_GetDebugCameraAtZ", [] { return 0; });
    api.bind("BTL_SetDebugCameraAt", [](double, double, double) {});
    api.bind("BTL_GetReminiscence", [](std::int32_t) { return false; });
    api.bind("_BTL_CarryReminiscence", [](std::int32_t, bool) { return false; });
    api.bind("_BTL_DropReminiscence", [](std::int32_t, bool) { return false; });
    api.bind("_BTL_ClearReminiscence", [](bool) { return false; });
    api.bind("BTL_RequestRescue", [](std::int32_t) { return false; });
    api.bind("BTL_GetRescueID", [] { return 0; });
    api.bind("BTL_RescueIDtoEnemyRace", [](std::int32_t) { return 0; });
    api.bind("BTL_CanRescue", [] { return 0; });
    api.bind("BTL_SucceedRescue", [](std::int32_t) { return false; });
    api.bind("BTL_IsSucceedRescue", [] { return false; });
    api.bind("BTL_CollectRescue", collect_rescue);
    api.bind("RequestGameServer",
             [](std::optional<std::string_view>, std::optional<std::string_view>) { return std::string(); });
}

} // namespace

void bind_battle_run(script::api_t& api) {
    bind_life_cycle(api);
    bind_results(api);
    bind_fixed_answers(api);
}

} // namespace bindings
