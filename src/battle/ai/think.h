#pragma once

#include "battle/act/order.h"

#include <cstdint>
#include <memory>

namespace velmora::battle {
class system_t;
}
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// The npc decisions: in each pass of the npc phase every unit that the player does not command thinks once, and
/// what it decides (a skill, a step, nothing) leaves as presentation orders appended to the phase's list.
namespace velmora::battle::ai {

class npc_floor_t;

/// The passes of the npc phase in which units think, in the order of the phase's schedule. The schedule's own check
/// for second actions (`second_action_check`) is no think pass.
enum class think_pass_t : std::int32_t {
    opening = 0, ///< The short phase: companions only close up.
    act = 1,     ///< Skills, and the enemies' side and back steps; nobody walks far.
    move = 2,    ///< Pursuit, wandering, following and the memo strikes.
    mark = 3,    ///< Companions answer the marks that marking skills left.
};
inline constexpr std::int32_t second_action_check = 4;

/// What `think_npc` answers: above 0 a skill was used (the use's own result), `moved` the unit stepped, `nothing`.
namespace think_result {
inline constexpr std::int32_t nothing = 0;
inline constexpr std::int32_t moved = -1;
} // namespace think_result

/// One think of one unit, as the npc phase asks for it.
struct think_args_t {
    /// The phase's presentation orders; the think appends to it.
    act::order_list_t* orders = nullptr;
    /// The action order made last in this step; skill uses write it and the bogey reads it.
    std::weak_ptr<act::action_t>* step_action = nullptr;
    /// 2 in the passes of a second action, else 1 for a unit whose passive 27 test holds, else 0.
    std::int32_t mode = 0;
    std::shared_ptr<unit::unit_t> player;
    think_pass_t pass = think_pass_t::act;
    /// The unit may use a skill in this pass.
    bool act_allowed = true;
    /// The unit may move in this pass; clear when the phase calls a fixed-position npc directly.
    bool may_move = true;
    /// Companions only: set until some unit of the step moves or acts.
    bool lead_flag = false;
};

/// Counts the think (`step_serial`) and hands the unit to the routine of its kind: enemies, companions and the
/// bogey think, any other unit does nothing. The answer is a `think_result`.
[[nodiscard]] std::int32_t think_npc(npc_floor_t& floor, unit::unit_t& unit, const think_args_t& args);

/// The same on the battle's own floor: its units, its floor, its floor run and its stores.
[[nodiscard]] std::int32_t think_npc(system_t& system, unit::unit_t& unit, const think_args_t& args);

/// The npc phase's call of one think, as its schedule words it: the action number is the think's mode, the phase's
/// mode and flag are `act_allowed` and `may_move`, and the reaction flag is the companions' lead flag. The phase
/// unit is the player. A unit outside a battle does nothing.
[[nodiscard]] std::int32_t think_in_phase(act::order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit,
                                          std::int32_t action_number, unit::unit_t* phase_unit, std::int32_t pass,
                                          std::int32_t act_allowed, std::int32_t may_move, bool lead_flag);

/// Gives the npc skill use the think routines' sight, the companion chain as its tracked units, and its test for a
/// living companion.
void connect_think_rules();

/// The battle's one event counter (`event_serial`), under the name the decisions use: log lines made while thinking
/// carry it. Set to 1 when a battle starts; it only grows.
[[nodiscard]] std::uint64_t& step_serial();

} // namespace velmora::battle::ai
