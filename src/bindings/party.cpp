/*
 * Binds the party functions for scripts: who is present and active, levels and experience,
 * shortcuts, resets and test set-ups. Most calls go straight to the store, and the lambdas adapt
 * arguments or results where a script's form differs. Level changes share one cap, asked for anew
 * at each call.
 */
#include "bindings/families.h"
#include "store/party/expedition.h"
#include "store/party/players.h"
#include "store/party/shortcuts.h"
#include "store/state/tables.h"

#include <cstdint>

namespace bindings {
namespace {

using namespace velmora::data;
using std::int32_t;

int32_t player_level_cap() {
    return velmora::info::level_cap_for_kind(velmora::info::level_cap_kind_t::player);
}

void bind_players(script::api_t& api) {
    api.bind("BTL_IsExistPlayer", player_exists);
    // Entering and leaving are one store function with a different flag.
    api.bind("BTL_EnterPlayer", [](int32_t id) { return set_player_exists(id, true); });
    api.bind("BTL_LeavePlayer", [](int32_t id) { return set_player_exists(id, false); });
    api.bind("BTL_GetActivePlayer", active_player);
    api.bind("_BTL_SetActivePlayer", switch_active_player);
    api.bind("BTL_NextActivePlayer", next_active_player);
    api.bind("BTL_PrevActivePlayer", previous_active_player);
    api.bind("BTL_IsPlayerAlive", player_alive);
    api.bind("BTL_IsBossAlive", boss_alive);
    api.bind("BTL_OnChangeMP", gain_mp);

    api.bind("BTL_GetPlayerLevel", [] { return pc_level_record().level; });
    api.bind("BTL_GetPlayerBestLevel", [] { return pc_level_record().max_level; });
    api.bind("BTL_GetPlayerExp", [] { return pc_level_record().experience; });
    api.bind("BTL_SetPlayerLevel",
             [](int32_t level) { return edit_pc_level_record().update(level, player_level_cap()).kind; });
    api.bind("BTL_SetPlayerExp",
             [](int32_t exp) { return edit_pc_level_record().set_experience(exp, player_level_cap()).kind; });

    api.bind("_BTL_SetShortcut", [](int32_t player_id, int32_t slot, int32_t id, int32_t value) {
        return set_shortcut(player_id, slot, {id, value});
    });
}

// The three resets answer true every time, so the result tells a script nothing about what was
// reset.
void bind_resets(script::api_t& api) {
    api.bind("_BTL_ResetStatus", [](bool reset_levels) {
        reset_status(reset_levels);
        return true;
    });
    api.bind("BTL_ResetItem", [] {
        reset_carried_items();
        return true;
    });
    api.bind("BTL_ResetGameData", [] {
        reset_game_data();
        return true;
    });
}

// Scripts pass nine values. The fifth and sixth are not read, but must keep their places so that
// tp and the valet's values arrive in the right parameters.
void set_up_party(int32_t level, double hp, int32_t mp, float dp, double, double, int32_t tp, int32_t valet_level,
                  double valet_hp) {
    test_status({level, hp, mp, dp, tp}, valet_level, valet_hp);
}

// The order differs from set_up_party: tp follows dp directly, and the four values after it are
// not read.
void set_up_player(int32_t level, double hp, int32_t mp, int32_t dp, int32_t tp, double, double, double, double) {
    // Here dp arrives as an integer, and braces do not accept an unconverted integer variable for
    // a float.
    test_player_status({level, hp, mp, static_cast<float>(dp), tp});
}

} // namespace

void bind_party(script::api_t& api) {
    bind_players(api);
    bind_resets(api);
    api.bind("_BTL_TestStatus", set_up_party);
    api.bind("_BTL_TestStatus2", set_up_player);

    // The game has no such features. Scripts may ask for them all the same.
    api.bind("_BTL_SetBogy", [](int32_t) { return false; });
    // Takes four numbers and does nothing, so a script's call still finds a function.
    api.bind("_BTL_TestPoint", [](double, double, double, double) {});
    api.bind("BTL_IsDemoMode", [] { return false; });
}

} // namespace bindings
