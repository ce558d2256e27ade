#pragma once

#include "data/tables/parameter_words.h"

#include <cstdint>

namespace velmora::data {

/// An amount of money by the rule in a skill's parameters. Word 0 says what word 1 is: 0 the amount itself, 1 a float
/// factor of the level's build-up price. Either gives at least 1, and any other rule 0.
[[nodiscard]] std::int32_t scaled_count(const info::parameter_words_t<5>& rule, std::int32_t level);

} // namespace velmora::data
