#pragma once

#include "battle/act/suborder.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::Interface {
struct aura_t;
}

namespace velmora::battle::turn {

struct shape_change_t;

/// The suborders that the turn builders add to an action, made by the act orders that play them. A maker that is not
/// connected makes nothing, and nothing is added.
struct suborder_makers_t {
    using made_t = std::unique_ptr<act::suborder_t>;

    /// A passive mark of the actor appears or goes.
    hook_t<made_t(gameid::UNIT_ID unit, std::int32_t mark, bool shown)> passive_mark;
    hook_t<made_t(gameid::UNIT_ID unit, const Interface::aura_t& aura, bool shown)> aura;
    /// The player's TP gauge.
    hook_t<made_t(gameid::UNIT_ID unit, std::int32_t tp, std::int32_t max_tp)> show_tp;
    /// A new body; `at_start` plays it when the performance begins.
    hook_t<made_t(gameid::UNIT_ID unit, const math::rect_t& area, const shape_change_t& change, bool at_start)>
        modify_actor;
    /// A released unit back on its cell, facing its direction.
    hook_t<made_t(gameid::UNIT_ID unit, math::point_t cell, std::int32_t direction)> end_hug;
    /// Lets go of a presentation handle at the moment that the selector names.
    hook_t<made_t(std::int32_t selector, std::shared_ptr<const void> object)> discard_object;
    hook_t<made_t(std::int32_t dp)> show_dp;
    hook_t<made_t(gameid::UNIT_ID unit)> flash_unit;
    hook_t<made_t(float darkness, std::int32_t key)> show_dark;
};

[[nodiscard]] suborder_makers_t& suborder_makers();

/// Appends what the maker made, when it made something.
void push_suborder(act::suborder_list_t& list, suborder_makers_t::made_t made);

} // namespace velmora::battle::turn
