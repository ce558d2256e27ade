#pragma once

#include "data/game_id.h"
#include "data/random/xorshift.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
struct skillinf_t;
} // namespace velmora::info
namespace velmora::battle::unit {
class unit_t;
}

/// What the targets of a use answer with. Nothing answers at once: each answer waits in one of the floor run's two
/// reaction queues, and the floor run plays it later as a use of its own. An answer whose reactor or aim has left the
/// floor plays nothing.
namespace velmora::battle::logic {

/// Why an answer was queued.
namespace reaction_kind {
inline constexpr std::int32_t counterattack = 0;
inline constexpr std::int32_t reaction_skill = 123;
inline constexpr std::int32_t assist = 237;
inline constexpr std::int32_t support = 265;
} // namespace reaction_kind

struct reaction_entry_t {
    std::weak_ptr<unit::unit_t> reactor;
    /// The reactor itself for an answer aimed at itself.
    std::weak_ptr<unit::unit_t> aim;
    /// The opponent race of a support's holder (20 for a unit of race 10, 10 for 20); 0 for every other answer. The
    /// npc phase plays an answer with a race past the reactor's own tests: a player's support comes even while the
    /// player could not use the skill by choice.
    std::int32_t race = 0;
    /// Null for a counterattack, which is the reactor's plain attack.
    const info::skillinf_t* skill = nullptr;
    std::int32_t kind = reaction_kind::counterattack;
};

/// The last aggression on the floor: when, and by whom.
struct aggression_t {
    std::int32_t turn = -1;
    gameid::UNIT_ID user = 0;

    friend bool operator==(const aggression_t&, const aggression_t&) = default;
};

/// What skill resolution keeps on the floor run from one use to the next.
struct use_floor_t {
    /// The first takes counterattacks, reaction skills, assists and the supports of plain uses.
    std::array<std::deque<reaction_entry_t>, 2> reactions;
    aggression_t aggression;
    /// The unit whose use the next player command repeats.
    std::weak_ptr<unit::unit_t> last_actor;
    /// The units that the current use made: summoned, split off or replacing a target.
    std::vector<std::shared_ptr<unit::unit_t>> made_units;
};

/// Whether a target counters, for the sum of its counter passives: certain at 1 or more, without a draw; otherwise a
/// draw from the dungeon's reaction word.
[[nodiscard]] bool counter_roll(double chance);

/// The attacker's kind for the rates of a reaction skill: 0 the player's side, 2 an enemy, 1 any other.
[[nodiscard]] std::size_t attacker_kind(std::uint32_t type);

/// The reaction-skill entries whose rate for the attacker's kind wins, in entry order, and the private engine that
/// drew them and goes on to shuffle them. The dungeon's reaction word advances exactly one step for each call.
struct reaction_candidates_t {
    std::vector<const info::passiveinf_t*> entries;
    Xorshift::xorshift_t<32> engine{0};
};
[[nodiscard]] reaction_candidates_t roll_reaction_candidates(const std::vector<const info::passiveinf_t*>& entries,
                                                             std::size_t kind);

/// The floor run's record of the unit's battle; null while the unit is on no floor run.
[[nodiscard]] use_floor_t* use_floor_of(const unit::unit_t& unit);

} // namespace velmora::battle::logic
