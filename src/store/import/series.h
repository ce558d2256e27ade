#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::data {

/// One game of the maker's: a bit for its series, and its number there. Both are 0 for a stranger.
struct series_title_t {
    std::uint16_t series = 0;
    std::uint16_t number = 0;

    friend bool operator==(const series_title_t&, const series_title_t&) = default;
};

/// By the name of its folder, such as "folgrin_2".
[[nodiscard]] series_title_t identify_series_title(std::u16string_view title);

} // namespace velmora::data
