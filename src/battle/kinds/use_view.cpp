/*
 * Answers small questions that the kinds ask about a use and its units: whether an item is used,
 * which side and race a unit has, who the player is. Only subject_of changes anything, by adding
 * to the order's subjects and their index.
 */
#include "battle/kinds/use_view.h"

#include "battle/act/action.h"
#include "battle/logic/use_request.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"

namespace velmora::battle::kinds {

bool item_use(const logic::action_t& action) {
    return action.use && action.use->item_id != 0;
}

act::subject_t& subject_of(act::action_t& order, const unit::unit_t& unit) {
    auto& index = order.use.subject_index;
    // The stored position is also checked against the deque's size, so an entry past its end leads
    // to a new subject and is overwritten.
    if (const auto found = index.find(unit.id()); found != index.end() && found->second < order.subjects.size()) {
        return order.subjects[found->second];
    }
    // A deque: the subjects found before stay where they are.
    index[unit.id()] = order.subjects.size();
    return order.subjects.emplace_back(unit);
}

bool same_side(const unit::unit_t& a, const unit::unit_t& b) {
    return ((a.type & 0xffu) == 0) == ((b.type & 0xffu) == 0);
}

bool inanimate_race(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::inanimate);
}

bool speaking_race(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::speaks);
}

bool reachable(const unit::unit_t& unit) {
    // A fraction below one counts as no hit points: 0.6 is out of reach.
    return unit.hp() >= 1.0 && !inanimate_race(unit);
}

std::shared_ptr<unit::unit_t> battle_player(const unit::unit_t& unit) {
    // The units' hook answers for the battle until the scene connects it.
    const auto& find = unit::unit_hooks().find_player;
    return find ? find(unit.main()) : nullptr;
}

} // namespace velmora::battle::kinds
