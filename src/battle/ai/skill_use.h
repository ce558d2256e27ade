#pragma once

#include "battle/act/order.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
} // namespace velmora::battle::unit
namespace velmora::battle::logic {
class warpable_t;
}

/// How an npc (enemy, companion or bogey) picks one of its skills on its turn, where it aims it and on whom, and then
/// uses it. The think routines of each unit kind call npc_use_skill; when it answers 0 they move the unit instead.
/// Every decision draws on the npc's own engines, on copies while it decides, so a call that uses nothing leaves them
/// as they were and a saved battle replays the same choices.
namespace velmora::battle::ai {

/// What a think routine adds to one skill use.
struct use_options_t {
    /// 0 to 7 uses the skill straight that way without looking for targets; -1 looks for them.
    std::int32_t forced_direction = -1;
    /// With a forced direction: only the skills exempt from the npc rules (normal attacks and their like) are tried.
    std::uint8_t only_exempt = 0;
    /// Forget the remembered blocked direction (`memo_b`) after a use, and never check it against the targets.
    std::uint8_t forget_memo = 1;
    /// With a forced direction: forget the remembered blocked direction when no target stands on its cell.
    std::uint8_t check_memo = 1;
};

/// The options of a plain think: no forced direction, every skill, the memo forgotten after a use.
[[nodiscard]] constexpr use_options_t use_options_init() {
    return {};
}

/// Puts a unit that a reservation moved back on its own cell; empty when nothing moved it.
using release_relocation_t = std::function<void()>;

/// What the think routine hands one skill use.
struct skill_use_call_t {
    /// The player of the floor; may be empty.
    std::shared_ptr<unit::player_unit_t> player;
    /// 0, 1 or 2: 1 and 2 also admit the skills reserved to them; 2 marks the presentation's user record.
    std::int32_t mode = 0;
    /// The use stays where the npc stands and faces: no targets are looked for, and the use counts even when it
    /// reaches nobody.
    bool in_place = false;
    /// Called just before a skill is used, so that it is always used from the unit's real cell.
    release_relocation_t release_relocation;
    /// 2 or 3: with fewer candidates the skill used last may be used again.
    std::int32_t minimum_count = 2;
    use_options_t options;
};

/// Tries the npc's skills in the order of its rules until one is used. Answers what resolve_skill answered for the
/// first use (non-zero: a skill was used), or 0 when the npc used nothing. `step` is handed to resolve_skill.
std::int32_t npc_use_skill(act::order_list_t& orders, std::weak_ptr<act::action_t>& step, unit::unit_t& unit,
                           logic::warpable_t& warp, const skill_use_call_t& call);

/// The skill that a skill with a follow-up chains into, or null: the first follow-up line names one skill, or two
/// between which a draw of one half on the unit's order engine chooses. Never the skill itself.
[[nodiscard]] const info::skillinf_t* follow_up_skill(const info::skillinf_t& skill, unit::unit_t& unit);

} // namespace velmora::battle::ai
