#pragma once

#include "battle/act/action.h"
#include "foundation/util/hook.h"
#include "puppet/catalogue.h"

#include <string>

#include <cstdint>

/// The stage performance of one action order: the user's attack motion, the camera, the parts of its motion
/// document, the suborders and the holds that keep the next action from starting too early, all hung on the two
/// tracks of the performance at the moments of its timing record.
namespace velmora::battle::act {

/// Lays the action's performance out on the stage and answers the actor track's base. Nothing waits: every command
/// is attached to the stage's driver during the call.
node_ptr build_order(action_t& action, act_context_t& context);

/// Numbers the warps of consecutive actions; an action without a warp starts again at 0. Main thread only.
[[nodiscard]] std::int32_t& warp_serial_counter();
/// Numbers the performances that play a motion; it only grows, and skips 0.
[[nodiscard]] std::int32_t& performance_serial_counter();

/// Whether the battle is fast-forwarding: no turn hold is then registered. The battle scene connects it.
[[nodiscard]] hook_t<bool()>& battle_fast_forward();

/// The moments of the user's attack motion, from the puppet of its actor, else from the body of its presentation
/// record; zeros for a unit that has neither.
[[nodiscard]] puppet::timing_t attack_motion_timing(Interface::interface_t& facade, const user_t& user,
                                                    const std::string& name);

/// Action ids with a performance of their own.
inline constexpr std::int32_t plain_attack_skill = 0x23000001;
inline constexpr std::int32_t paired_skill = 0x23000005;

} // namespace velmora::battle::act
