#pragma once

#include "battle/act/order.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velmora::info {
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::logic {
struct level_result_ctx_t;
struct move_record_t;
} // namespace velmora::battle::logic
namespace velmora::battle::unit {
class unit_t;
}

/// Carrying out an npc's prepared use: once, or twice for a skill that strikes twice, with the per-phase clearing
/// of the battle's bookkeeping around it.
namespace velmora::battle::ai {

/// What `npc_act` hands on to skill resolution beside the request.
struct npc_act_options_t {
    /// Null computes them.
    const std::array<std::uint8_t, 2>* turn_flags = nullptr;
    std::unique_ptr<logic::move_record_t>* move_record = nullptr;
    std::uint8_t confused = 0;
};

/// Runs the use; -1 when the user's top-left differs afterwards, else 1 for a use that took place, else 0.
std::int32_t npc_act(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                     logic::level_result_ctx_t& request, const npc_act_options_t& options = {});
/// The per-phase clearing, then `npc_act`.
std::int32_t npc_act_begin(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                           logic::level_result_ctx_t& request, const npc_act_options_t& options = {});
/// A use made on the spot by a trap or an event: a fresh request for the skill, cleared and carried out.
std::int32_t npc_act_scoped(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                            std::int32_t trap_object, const info::unitinf_t* trap_source, const info::skillinf_t& skill,
                            std::uint8_t force);

/// The battle's per-step bookkeeping starts afresh: the mark counters grow, the player's affected ids go.
void battle_snapshot_reset(unit::unit_t* player);

/// Renames the motion of a repeated action's order: true when exactly one order of this unit came since `count`
/// and it was changed.
bool mark_repeat_action(act::order_list_t& orders, const unit::unit_t& unit, std::size_t count, bool first);
/// The same for the unit's id.
bool mark_repeat_action_of(act::order_list_t& orders, gameid::UNIT_ID unit, std::size_t count, bool first);

/// The unit's kind-7 item used backwards: the unit faces away for the use. What the battle's item door and the use
/// ask of the floor goes through these hooks; while they are empty nothing is used.
struct item_use_hooks_t {
    /// The pack slot of the unit's equipped kind-7 item; -1 none.
    std::function<std::int32_t(unit::unit_t& unit)> equipped_slot;
    /// The game-state door's item use: false when it refuses.
    std::function<bool(unit::unit_t& unit, std::int32_t slot)> use_item;
    /// The item's skill record.
    std::function<const info::skillinf_t*(std::int32_t slot)> item_skill;
};
[[nodiscard]] item_use_hooks_t& item_use_hooks();
bool use_equipped_item_backwards(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action,
                                 unit::unit_t& unit);

/// An enemy moved to its reserved cell while it thinks. Destroying the holder puts it back.
class relocation_holder_t {
public:
    relocation_holder_t(const std::shared_ptr<unit::unit_t>& unit, math::point_t saved);
    relocation_holder_t(const relocation_holder_t&) = delete;
    relocation_holder_t& operator=(const relocation_holder_t&) = delete;
    ~relocation_holder_t();

    [[nodiscard]] math::point_t saved() const { return saved_; }

private:
    std::weak_ptr<unit::unit_t> unit_;
    math::point_t saved_;
};

/// Moves the unit's rectangle so that its top-left is the cell.
void place_unit_at(unit::unit_t& unit, math::point_t cell);
/// For an enemy with a reservation of an absent owner: places it at the reserved cell and replaces the holder
/// (a replaced holder first puts its unit back).
void apply_reservation(std::unique_ptr<relocation_holder_t>& holder, const std::shared_ptr<unit::unit_t>& unit);
void release_relocation(std::unique_ptr<relocation_holder_t>& holder);

} // namespace velmora::battle::ai
