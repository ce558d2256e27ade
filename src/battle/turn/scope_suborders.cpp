/*
 * Appends suborders, built by the shared suborder makers, to an action under construction. One
 * function drains a rule scope and updates the shown record it points to; the other asks the turn
 * hooks for a unit's condition marks and passes them on for its actor.
 */
#include "battle/turn/scope_suborders.h"

#include "battle/act/action.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/unit.h"
#include "interface/interface.h"

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t hides_selector = 5;
constexpr std::int32_t discards_selector = 4;
constexpr std::int32_t hides_count = -1;

} // namespace

void flush_scoped_so(act::action_t& action, logic::scoped_t&& scope, std::uint8_t quick, std::int32_t blind_request,
                     bool force_markers) {
    suborder_makers_t& make = suborder_makers();
    if (!scope.hides.empty()) {
        push_suborder(action.suborders,
                      make.hides(hides_selector, std::move(scope.hides), quick != 0, false, hides_count));
        scope.hides.clear();
    }
    if (!scope.discards.empty()) {
        push_suborder(action.suborders, make.discard_objects(discards_selector, std::move(scope.discards)));
        scope.discards.clear();
    }
    if (scope.shown != nullptr && blind_request != scope.shown->blind) {
        scope.shown->blind = blind_request;
        if (blind_request != 0) {
            push_suborder(action.suborders, make.marker_blind(blind_request == 1));
        }
    }
    // Only a non-empty set can raise the dirty flag here. With shown {7} against pending {}, a
    // marker suborder follows only when the scope came in dirty, and `force_markers` does not
    // change that.
    if (scope.markers.empty()) {
        if (scope.shown != nullptr) {
            scope.shown->markers.clear();
        }
    } else if (force_markers || scope.shown == nullptr || scope.shown->markers != scope.markers) {
        scope.markers_dirty = true;
    }
    if (scope.markers_dirty) {
        scope.markers_dirty = false;
        push_suborder(action.suborders, make.marker(std::move(scope.markers), false));
    }
    scope.markers.clear();
}

void actor_condition_suborder(act::action_t& action, const unit::unit_t& unit, std::int32_t mode) {
    std::vector<std::int32_t> icons;
    // The hook fills both lists, which are then moved into the suborder; the mode reaches it only
    // as whether it equals 2.
    std::vector<Interface::aura_t> auras;
    turn_hooks().condition_marks(unit, icons, auras);
    push_suborder(action.suborders,
                  suborder_makers().actor_condition(unit.id(), std::move(icons), std::move(auras), mode == 2));
}

} // namespace velmora::battle::turn
