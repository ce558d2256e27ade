#pragma once

#include "battle/act/suborder.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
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
    /// The unit's actor leaps onto its partner's and clings to it (at once with `now`).
    hook_t<made_t(gameid::UNIT_ID unit, gameid::UNIT_ID partner, bool now)> begin_hug;
    /// A released unit back on its cell, facing its direction.
    hook_t<made_t(gameid::UNIT_ID unit, math::point_t cell, std::int32_t direction)> end_hug;
    /// Lets go of a presentation handle at the moment that the selector names.
    hook_t<made_t(std::int32_t selector, std::shared_ptr<const void> object)> discard_object;
    hook_t<made_t(std::int32_t dp)> show_dp;
    hook_t<made_t(gameid::UNIT_ID unit, const math::rect_t& area)> flash_unit;
    hook_t<made_t(float darkness, std::int32_t key)> show_dark;
    /// Hides the units of the entries, each to its alpha while its object lives; `selector` places it.
    using hide_entries_t = std::vector<std::tuple<gameid::UNIT_ID, double, std::weak_ptr<const void>>>;
    hook_t<made_t(std::int32_t selector, hide_entries_t entries, bool flag_a, bool flag_b, std::int32_t count)> hides;
    /// Shows the units of the entries while their objects live.
    using show_entries_t = std::vector<std::pair<gameid::UNIT_ID, std::weak_ptr<const void>>>;
    hook_t<made_t(std::int32_t selector, show_entries_t entries, bool flag_a, bool flag_b, std::int32_t count)> shows;
    /// Lets go of presentation handles, and the marker suborders of a scope.
    hook_t<made_t(std::int32_t selector, std::vector<std::shared_ptr<const void>> objects)> discard_objects;
    hook_t<made_t(bool blind)> marker_blind;
    hook_t<made_t(std::set<gameid::UNIT_ID> units, bool early)> marker;
    /// A sight scope opened for the range while the token lives.
    hook_t<made_t(std::int32_t range, std::weak_ptr<const void> token, bool flag)> scope;
    /// The condition marks of a unit's actor.
    hook_t<made_t(gameid::UNIT_ID unit, std::vector<std::int32_t> icons, std::vector<Interface::aura_t> auras,
                  bool flag)>
        actor_condition;
};

[[nodiscard]] suborder_makers_t& suborder_makers();

/// Makes them the suborders of the act orders; the battle calls it once at start-up.
void connect_suborder_makers();

/// Appends what the maker made, when it made something.
void push_suborder(act::suborder_list_t& list, suborder_makers_t::made_t made);

} // namespace velmora::battle::turn
