#pragma once

#include <cstdint>

// The colours that some effect numbers choose by an index before they build. An index outside a table's range takes
// its default colours.

namespace efEffect::recipes {

struct colour_pair_t {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    friend bool operator==(const colour_pair_t&, const colour_pair_t&) = default;
};

/// The numbers that have a table: 6 (its first ring, `b` unused), 331, 461, 511 (`b` unused), 606 (`b` unused) and
/// 673. Any other number gives zeros.
[[nodiscard]] colour_pair_t variant_colours(std::int32_t number, std::int32_t index);

} // namespace efEffect::recipes
