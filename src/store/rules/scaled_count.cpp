/*
 * Turns a rule's words into a count, either fixed or grown from the level's build-up price.
 */
#include "store/rules/scaled_count.h"

#include "platform/math/convert.h"
#include "store/valets/build_up.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velmora::data {

std::int32_t scaled_count(const info::parameter_words_t<5>& rule, std::int32_t level) {
    constexpr std::int32_t fixed = 0;
    constexpr std::int32_t by_level = 1;
    switch (rule[0]) {
    case fixed: return std::max(rule[1], 1);
    case by_level: {
        // The second word holds a float's bits here: a price of 10 and a factor of 0.25 give 2.5,
        // hence 3.
        const float amount = static_cast<float>(buildup_price(level)) * std::bit_cast<float>(rule[1]);
        return std::max(math::to_int(std::ceil(amount)), 1);
    }
    default: return 0;
    }
}

} // namespace velmora::data
