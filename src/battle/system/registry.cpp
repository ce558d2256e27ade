/*
 * Works out one step of the turn's TP increment, held within the int range.
 */
#include "battle/system/registry.h"

#include <algorithm>

namespace velmora::battle {

std::int32_t fold_tp_increment(std::int32_t increment, std::int32_t floor, std::int32_t step, std::int32_t count) {
    // The step is widened before the product, so a large step times count cannot overflow before
    // the clamp.
    const std::int64_t raised = std::int64_t{increment} + std::int64_t{step} * count;
    const std::int64_t folded = std::max<std::int64_t>(floor, raised);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(folded, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace velmora::battle
