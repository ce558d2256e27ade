#pragma once

#include "battle/act/order.h"
#include "battle/act/suborder.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::act {
class action_t;
class subject_t;
} // namespace velmora::battle::act
namespace velmora::battle::unit {
class unit_t;
}

/// Skill resolution: the one place where a use of a skill or an item by any unit takes effect. It builds the use's
/// presentation order, turns each effect line into an effect object, chooses the targets, decides and computes each
/// of them, lets them react, pays the costs and appends the order to the caller's list. It never draws: all that is
/// visible goes into the order, which the turn presentation executes later.
namespace velmora::battle::logic {

struct level_result_ctx_t;
struct move_record_t;
class warping_t;

using unit_list_t = std::vector<std::shared_ptr<unit::unit_t>>;

/// How a caller asks for one use, beside the request.
struct resolve_options_t {
    /// Set by callers that turned the user before the use; confusion sets it too.
    std::uint8_t confused = 0;
    /// Null computes them with unit_turn_flags.
    const std::array<std::uint8_t, 2>* turn_flags = nullptr;
    /// 1: the use counts even when it reaches no target.
    std::int32_t forced = 0;
    /// 1 marks the presentation's user record.
    std::int32_t user_record_mode = 0;
    /// Bit 0 enables the use line; bits 0 and 2 together waive the costs and the item.
    std::uint8_t control = 0;
    /// Receives the user's move record.
    std::unique_ptr<move_record_t>* move_record = nullptr;
    /// When it holds a list, the list replaces the area collection.
    std::shared_ptr<unit_list_t> preset_targets;
    /// Makes the use forced and relocates the warper at the end.
    std::shared_ptr<warping_t> warp_state;
    /// 0 builds the filter from the user's passives 116 and 130, 1 forces it, anything else disables it.
    std::int32_t filter_116 = 0;
    std::int32_t filter_130 = 0;
    /// Called with the order's subjects at the very end.
    std::function<void(std::deque<act::subject_t>&)> callback;
};

/// The results of resolve_skill.
namespace resolve_result {
inline constexpr std::int32_t nothing = 0;
inline constexpr std::int32_t used = 1;
/// An effect asked for an extra step of the user.
inline constexpr std::int32_t extra_step = 2;
} // namespace resolve_result

std::int32_t resolve_skill(act::order_list_t& orders, std::weak_ptr<act::action_t>& order_out, unit::unit_t& user,
                           level_result_ctx_t& request, resolve_options_t& options);

/// Byte 0: the user sees no sides (passive 132). Byte 1: confusion turns the user (passive 26 and a roll). A unit of
/// the player's side is spared unless the skill is a plain attack or attack-like.
[[nodiscard]] std::array<std::uint8_t, 2> unit_turn_flags(unit::unit_t& user, const level_result_ctx_t& request);

/// The records that resolution hands the kinds it builds itself: 28, 60, 64 and 74.
[[nodiscard]] const info::skillinf_t& synthetic_definition(std::int32_t kind);

} // namespace velmora::battle::logic
