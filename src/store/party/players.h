#pragma once

#include "foundation/util/hook.h"

#include <cstdint>
#include <optional>

/// The player characters, of which one is active: the one that the user moves.
namespace velmora::data {

/// The two that have shortcuts, and can be handed equipment from the same menu.
inline constexpr std::int32_t first_player_id = 10;
inline constexpr std::int32_t second_player_id = 20;

/// What the party's rules ask of a battle and of the camp. Unset, there is neither.
struct party_hooks_t {
    hook_t<bool()> floor_running;
    /// Puts the character on the floor, makes it the active one, and tells whether that worked. Nothing outside a
    /// battle.
    hook_t<std::optional<bool>(std::int32_t id)> switch_player;
    /// For the camp's open screens.
    hook_t<void(std::int32_t id)> player_switched;
    /// A boss with a hit point left stands on the floor.
    hook_t<bool()> boss_alive;
    hook_t<void()> mp_changed;
};

[[nodiscard]] party_hooks_t& party_hooks();

[[nodiscard]] bool player_exists(std::int32_t id);
/// False for id 0.
bool set_player_exists(std::int32_t id, bool exists);

[[nodiscard]] std::int32_t active_player();
/// False for id 0, and when the battle refuses.
bool switch_active_player(std::int32_t id);
// These go round the characters in the order of their ids, and give the new one, or 0 when nothing changed.
std::int32_t next_active_player();
std::int32_t previous_active_player();

/// False before the first expedition has made a status record.
[[nodiscard]] bool player_alive();
/// As the latest battle ended, or else as the floor stands.
[[nodiscard]] bool boss_alive();

/// The party's MP, within its limit.
[[nodiscard]] std::int32_t status_mp_clamped();
/// Adds to the MP within its limit, even beyond that limit. Nothing before there is a status record.
void gain_mp(std::int32_t amount);

} // namespace velmora::data
