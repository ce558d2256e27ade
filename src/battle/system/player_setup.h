#pragma once

#include "data/game_id.h"
#include "interface/command.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>

namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
} // namespace velmora::battle::unit

/// The player and the companions that walk with it, set on a loaded floor.
namespace velmora::battle {

class system_t;

inline constexpr std::int32_t no_coordinate = std::numeric_limits<std::int32_t>::min();

/// The other of the two player characters, each the other's partner; 0 for any other kind.
[[nodiscard]] constexpr gameid::RACE_ID partner_kind(gameid::RACE_ID kind) {
    constexpr gameid::RACE_ID first = 10;
    constexpr gameid::RACE_ID second = 20;
    return kind == first ? second : kind == second ? first : 0;
}

/// How a new player comes onto the stage: 0 with a wait and its greeting cry, 1 with a wait, 2 with the cry only,
/// 5 plainly.
enum class player_entrance_t : std::int32_t { wait_and_cry = 0, wait = 1, cry = 2, plain = 5 };

/// What the set-up asks of the registry, the placement and the stage. Each one that is empty does nothing.
struct player_setup_hooks_t {
    /// The companion of a kind made behind `anchor` and entered into the battle; null when none was made.
    std::function<std::shared_ptr<unit::unit_t>(system_t&, gameid::RACE_ID kind, std::int32_t status_value,
                                                math::point_t anchor, bool keep_state)>
        place_companion;
    /// The new player's actor and entrance; the node of its creation command.
    std::function<Interface::node_ptr(system_t&, unit::player_unit_t& player, player_entrance_t mode,
                                      const std::shared_ptr<unit::player_unit_t>& replaced)>
        present_player;
    /// The opening of the floor for the player: level, cockpit and panels.
    std::function<void(system_t&, unit::player_unit_t& player)> introduce_player;
    /// The state that the player brings in, and the floor effect that waits for it, shown behind `node` (the player's
    /// actor creation; null for none).
    std::function<void(system_t&, unit::player_unit_t& player, const Interface::node_ptr& node,
                       const std::set<gameid::RACE_ID>& companions)>
        finish_player_setup;
};

[[nodiscard]] player_setup_hooks_t& player_setup_hooks();

struct player_made_t {
    std::shared_ptr<unit::player_unit_t> player;
    Interface::node_ptr node;
};

struct player_set_t {
    bool made = false;
    std::set<gameid::RACE_ID> companions;
    Interface::node_ptr node;
};

/// The cell for a player: the coordinates not given come from the centre of a room that the location engine picks
/// without being moved on. None on a floor without rooms, or for a cell off the floor.
[[nodiscard]] std::optional<math::point_t> player_cell_for(const system_t& system, math::point_t position);

/// Makes the player of a kind, keeping the hit points of the one it replaces (at least 1), and enters it.
player_made_t make_player(system_t& system, gameid::RACE_ID kind, math::point_t position, std::int32_t direction,
                          player_entrance_t mode);

/// Sets the player of a kind at a cell (see `player_cell_for`) and the companions behind it: first those of the
/// party that accompany it, by kind, then the other accompanying ones. The player it replaces leaves the floor.
player_set_t set_player(system_t& system, gameid::RACE_ID kind, math::point_t position, std::int32_t direction,
                        bool keep_state);

/// The companions that did not come onto the floor lose what they had of the last one: their serial and timed
/// passives.
void forget_companions_left_behind(const std::set<gameid::RACE_ID>& placed);

/// The script's set-up of the player at script coordinates, which are 2 less than the floor's. False when no player
/// can be made there.
bool set_player_from_script(system_t* system, std::int32_t x, std::int32_t z, std::int32_t direction);

} // namespace velmora::battle
