#include "battle/system/links_rewards.h"

#include "battle/system/battle_launch.h"
#include "battle/system/battle_setup_floors.h"
#include "battle/system/debug_commands.h"
#include "battle/system/floor_queries.h"
#include "battle/system/io_hooks.h"
#include "battle/system/main.h"
#include "battle/system/notifications.h"
#include "battle/system/rewards.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "data/tables/difficulty.h"
#include "scenario/flow/script_process.h"
#include "scenario/save/snapshot.h"

namespace velmora::battle {

void connect_reward_links() {
    reward_hooks().offset_floors = [](system_t& system) {
        return offset_floors_t{.drop = setup_floor(system, setup_floor_t::drop),
                               .reward = setup_floor(system, setup_floor_t::reward),
                               .growth = setup_floor(system, setup_floor_t::growth)};
    };
    // The scenario names the opened slot as 0 or 1; the slot of a kotodama id is one more.
    reward_hooks().opened_kotodama = [](std::int32_t family) -> std::optional<double> {
        const std::optional<std::int32_t> slot = opened_kotodama_slot(family);
        return slot ? std::optional<double>{*slot - 1} : std::nullopt;
    };

    save_point_hooks().floor_name = floor_name_ex_of;
    // A story scene runs while its process is on the stack; the new image becomes its state at its next snapshot.
    save_point_hooks().scenario_running = [] { return CScriptProcess::Find() != nullptr; };
    save_point_hooks().refresh_scenario = [] { static_cast<void>(scenario::save_point_reached()); };
    // The opened floor's save point waits for the script's end of the set-up or the camp.
    launch_hooks().mark_save_point = [](system_t&) { save_checkpoint(false, false, false); };

    io_hooks().save_override = [] { return save_override_word() != 0; };
    io_hooks().save_disabled = [](system_t& system) { return system.save_disabled; };

    run_callback_hooks().add_unit_near_player_later = [](system_t& system, gameid::UNIT_ID unit) {
        add_unit_near_player_later(system.run(), unit)();
    };

    scene_view_hooks().floor_rule_flags = [](system_t& system) -> std::uint32_t {
        const info::difficultyinf_t* record = system.difficulty();
        return record != nullptr ? record->flags.bytes[0] : 0u;
    };
}

} // namespace velmora::battle
