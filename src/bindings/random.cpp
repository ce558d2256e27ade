/*
 * Gives scripts random numbers and a weighted draw of lots. The lots are shared by all scripts and
 * stay between calls: _setlot adds one, _getlot draws without removing it, and _clearlot empties
 * the list.
 */
#include "bindings/families.h"
#include "data/random/draws.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace bindings {
namespace {

// Keeps the factor in random_real below 1 when equal bounds are given.
constexpr float largest_below_one = 0.99999994F;

struct lot_t {
    std::int32_t value;
    std::int32_t weight;
};

std::vector<lot_t> lot_list;

std::int64_t draw() {
    return velmora::random_between(0, std::numeric_limits<std::int32_t>::max());
}

/// From the smaller to the larger, both included. Equal bounds mean "below this".
std::int32_t random_integer(std::int32_t a, std::int32_t b) {
    if (a == b) {
        // Equal bounds of 6 give 0 to 5. Zero is answered apart, since a remainder by zero is
        // undefined.
        return a == 0 ? 0 : static_cast<std::int32_t>(draw() % a);
    }
    // 64 bits keep the count from overflowing. Bounds 3 and 1 give low 1 and count 3, so 1 to 3.
    const std::int64_t low = std::min(a, b);
    const std::int64_t count = std::max(a, b) - low + 1;
    return static_cast<std::int32_t>(low + (count > std::numeric_limits<std::uint32_t>::max() ? 0 : draw() % count));
}

float random_real(float a, float b) {
    return a == b ? velmora::random_range(0, largest_below_one) * a
                  : velmora::random_range(std::min(a, b), std::max(a, b));
}

std::int32_t total_weight() {
    // Added unsigned, where overflow wraps instead of being undefined.
    std::uint32_t total = 0;
    for (const lot_t& lot : lot_list) {
        total += static_cast<std::uint32_t>(lot.weight);
    }
    return static_cast<std::int32_t>(total);
}

std::int32_t draw_lot() {
    if (const std::int32_t total = total_weight(); total > 0) {
        // With weights 2 and 3, a draw of 1 picks the first lot and 2 the second. No lots, or a
        // total not above zero, give -1.
        std::int64_t left = draw() % total;
        for (const lot_t& lot : lot_list) {
            left -= lot.weight;
            if (left < 0) {
                return lot.value;
            }
        }
    }
    return -1;
}

} // namespace

void bind_random(script::api_t& api) {
    api.bind("_random", random_integer);
    api.bind("_frandom", random_real);

    api.bind("_clearlot", [] { lot_list.clear(); });
    api.bind("_setlot", [](std::int32_t value, std::int32_t weight) { lot_list.push_back({value, weight}); });
    api.bind("_totallot", total_weight);
    api.bind("_getlot", draw_lot);
}

} // namespace bindings
