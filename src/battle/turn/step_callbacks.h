#pragma once

#include "battle/turn/npc_phase.h"

#include <cstddef>
#include <memory>

namespace velmora::battle::logic {
struct level_result_ctx_t;
}

/// The two entry points through which the floor run starts a step of a turn: the controller's chosen use is wrapped
/// into the step callback of the npc phase, which resolves it into the phase's list.
namespace velmora::battle::turn {

/// The motions of a plain attack and of the two strikes of a double strike.
inline constexpr std::int32_t plain_attack_motion = 0x23000001;
inline constexpr std::int32_t double_strike_motion = 0x23020000;
inline constexpr std::int32_t double_strike_plain_motion = 0x23020002;

/// When exactly one order came after `length` and it is the unit's plain attack, gives it the motion of the first
/// (or second) strike; true when it did.
bool mark_double_strike(order_list_t& orders, const unit::unit_t& unit, std::size_t length, bool first);

/// The phase for a unit that uses the choice.
[[nodiscard]] order_list_t run_npc_phase_step(npc_phase_host_t& host, unit::unit_t& unit, bool short_phase,
                                              const logic::level_result_ctx_t& choice);
/// The phase for a unit that uses its standing skill.
[[nodiscard]] order_list_t run_npc_phase_ctx(npc_phase_host_t& host, unit::unit_t& unit, bool short_phase);

} // namespace velmora::battle::turn
