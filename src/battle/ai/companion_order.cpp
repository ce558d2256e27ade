#include "battle/ai/battle_floor.h"
#include "battle/unit/kinds.h"

#include <algorithm>

namespace velmora::battle::ai {

std::vector<unit_ptr_t> companions_in_order(const std::vector<unit_ptr_t>& units) {
    std::vector<unit_ptr_t> chain;
    for (const auto& unit : units) {
        if (unit && (unit->type & unit::type_bit::field_companion) != 0 && (unit->type & unit::type_bit::player) == 0) {
            chain.push_back(unit);
        }
    }
    // The acting order is the walking order behind the player; units of no order key keep theirs.
    std::ranges::stable_sort(chain, [](const unit_ptr_t& a, const unit_ptr_t& b) {
        const auto* first = dynamic_cast<const unit::valet_unit_t*>(a.get());
        const auto* second = dynamic_cast<const unit::valet_unit_t*>(b.get());
        return first && second && unit::order_key_less{}(first->order_key, second->order_key);
    });
    return chain;
}

} // namespace velmora::battle::ai
