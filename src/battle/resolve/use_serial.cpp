/*
 * Keeps both serials in one function-local static, shared by all callers and zero until the first
 * advance.
 */
#include "battle/resolve/use_serial.h"

namespace velmora::battle::logic {

namespace {

struct serials_t {
    std::int32_t action = 0;
    std::int32_t current = 0;
};

serials_t& serials() {
    static serials_t values;
    return values;
}

} // namespace

std::int32_t advance_use_serial() {
    auto& values = serials();
    // Wraps as the 32-bit counter always has, without signed overflow.
    auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(values.action) + 1u);
    // The first advance gives 1. After 2147483647 comes -2147483648, and after -1 the sum is 0,
    // which becomes 1.
    if (next == 0) {
        next = 1;
    }
    values.action = next;
    values.current = next;
    return next;
}

std::int32_t current_use_serial() {
    return serials().current;
}

std::int32_t action_serial() {
    return serials().action;
}

} // namespace velmora::battle::logic
