#pragma once

#include "foundation/util/hook.h"

#include <cstdint>
#include <memory>

namespace velmora::process::stepping {
template <class Scene>
class process_t;
}

/// The life of a battle as scripts drive it: made, brought to the front with its floor opened, stepped by the process
/// stack, and released. There is at most one battle at a time, in the process "Battle".
namespace velmora::battle {

class system_t;

/// The process wrapper that holds the one battle.
[[nodiscard]] process::stepping::process_t<system_t>& battle_process();
/// The battle that runs now; null without one.
[[nodiscard]] std::shared_ptr<system_t> current_battle();

/// A new battle: the last one's reference is dropped, the saved battle image emptied and, with `recover_mp`, the
/// party's MP raised by one. False, with none of those effects, when an old battle is still held elsewhere, and when
/// the scene could not be made.
bool begin_battle(bool debug, bool recover_mp);
/// Whether the tables that no floor can be played without are there: the units, the player among them, and the
/// skills, the attack among them. Otherwise the player is told which file is missing or damaged.
[[nodiscard]] bool battle_tables_sound();
/// The factory's body: the scene of a new battle.
[[nodiscard]] std::shared_ptr<system_t> make_battle_system(bool debug, bool mp_restored);
/// Brings the battle to the top of the stack, starts it on its first run and opens its floor. False without a battle.
bool run_battle();
/// The floor's start: the set-up ends, the floor's title is shown for 3 s, and then the floor run is made.
void open_floor_run(system_t* system);
/// Drops the script's reference to the battle and tidies what it left behind.
void release_battle();
void set_battle_visible(bool visible);
/// Active runs with input; inactive either stops the battle or, with `keep_running`, keeps it running without input.
void set_battle_active(bool active, bool keep_running);
/// A battle exists and runs with input.
[[nodiscard]] bool battle_is_active();
[[nodiscard]] bool battle_is_visible();

/// The presentation of the floor's start that the HUD owns. Each one that is empty shows nothing.
struct launch_hooks_t {
    /// The floor's title plate for the floor of that serial; the plate drops the completion cell when it is done.
    hook_t<void(system_t&, std::int32_t floor_serial, const std::shared_ptr<int>& done)> floor_title;
    /// The floor map's radar in a mode.
    hook_t<void(system_t&, std::int32_t mode)> setup_radar;
    /// A save point is pending; `BTL_Initialized` and the camp take it.
    hook_t<void(system_t&)> mark_save_point;
    /// Tells the player why no floor can be played: a file of the game is missing or damaged.
    hook_t<void(std::u16string_view text)> tell_player;
};
[[nodiscard]] launch_hooks_t& launch_hooks();

/// Lets a saved battle be restored into a new battle and released again. Once at start-up.
void connect_battle_launch();

} // namespace velmora::battle
