/*
 * Keeps a signed trend counter that restarts when the direction turns: 3 plus -2 gives -2.
 */
#include "battle/resolve/use_counters.h"

#include "foundation/util/numeric.h"

namespace velmora::battle::logic {

void add_to_trend(std::int32_t& counter, std::int32_t amount) {
    if ((amount < 0 && counter > 0) || (amount > 0 && counter < 0)) {
        counter = 0;
    }
    counter = saturating_add(counter, amount);
}

} // namespace velmora::battle::logic
