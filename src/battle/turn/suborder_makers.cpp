/*
 * Keeps one shared set of makers, created on first use, and appends their non-null results to a
 * list.
 */
#include "battle/turn/suborder_makers.h"

namespace velmora::battle::turn {

suborder_makers_t& suborder_makers() {
    static suborder_makers_t makers;
    return makers;
}

void push_suborder(act::suborder_list_t& list, suborder_makers_t::made_t made) {
    if (made) {
        list.push_back(std::move(made));
    }
}

} // namespace velmora::battle::turn
