#include "battle/system/opening_links.h"

#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "interface/hud/cockpit.h"
#include "interface/interface.h"
#include "store/state/script_values.h"

#include <cstdint>

namespace velmora::battle {

namespace {

constexpr double level_up_delay = 0.25;
constexpr const char* level_up_sound = "sc299";

/// The low half of the floor's state word: the floor number that the cockpit shows.
std::int32_t floor_number_shown() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(data::ivalue_at(data::ivalue::floor_state)) & 0xFFFFu);
}

} // namespace

void introduce_player(system_t& system, unit::player_unit_t& player) {
    const std::int32_t level = player.level();
    const bool level_up = system.levelup_pending;
    system.levelup_pending = false;
    const std::int32_t shown = level_up ? level - 1 : level;

    const auto& cockpit = scene_hooks().cockpit;
    if (Interface::cockpit_t* const hud = cockpit ? cockpit(system) : nullptr) {
        hud->make_drawers(player.id(), shown, {player.hp(), unit::player_mp_capped(), unit::player_tp_capped()},
                          {player.max_hp(), unit::player_max_mp(), unit::player_tp_cap()}, floor_number_shown());
    }

    Interface::interface_t& facade = system.facade();
    if (level_up) {
        static_cast<void>(facade.driver()
                              ->push(facade.wait_time(level_up_delay))
                              ->push(facade.update_player_lv(level))
                              ->push(facade.sound(level_up_sound, 1.0F)));
    }
    push_player_figures(system, *facade.front_driver());
}

void connect_opening_links() {
    player_setup_hooks().introduce_player = introduce_player;
}

} // namespace velmora::battle
