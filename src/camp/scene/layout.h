#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::camp {

/// Rounds to the nearest whole number, halves to the even one: 246.5 gives 246 and 247.5 gives 248.
[[nodiscard]] float round_half_even(float value);

/// Where the camp's panels lie on the logical screen, worked out once.
struct camp_layout_t {
    float status_spacing;
    float status_width;
    float status_left;
    float balloon_height;
    float balloon_width;
    float balloon_top;
    float balloon_left;
    float caption_spacing;
};

[[nodiscard]] const camp_layout_t& camp_layout();

/// The rows of a list that a menu shows: a page of ten when it pages, else all.
struct page_state_t {
    bool paging = false;
    std::size_t page = 0;
    std::size_t pages = 1;
};

inline constexpr std::size_t rows_per_page = 10;

/// Clamps the page to the list and builds the rows of that page, in order.
template <class Record, class Build>
void fill_page(page_state_t& state, const std::vector<Record>& records, Build&& build) {
    std::size_t first = 0;
    std::size_t last = records.size();
    if (state.paging) {
        state.pages = std::max<std::size_t>((records.size() + rows_per_page - 1) / rows_per_page, 1);
        state.page = std::min(state.page, state.pages - 1);
        first = state.page * rows_per_page;
        last = std::min(records.size(), first + rows_per_page);
    } else {
        state.pages = 1;
    }
    for (std::size_t index = first; index < last; ++index) {
        build(records[index]);
    }
}

/// The number of decimal digits, 1 for 0.
[[nodiscard]] constexpr std::int32_t digit_count(std::uint32_t value) {
    std::int32_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

/// Drops the entries that are gone or that point at `object`.
template <class T>
void erase_expired_or_equal(std::vector<std::weak_ptr<T>>& entries, const void* object) {
    std::erase_if(entries, [object](const std::weak_ptr<T>& entry) {
        const auto live = entry.lock();
        return !live || static_cast<const void*>(live.get()) == object;
    });
}

[[nodiscard]] inline bool ends_with_newline(std::u16string_view text) {
    return !text.empty() && text.back() == u'\n';
}

/// Assigns a text when it differs and counts the change; the count skips 0, which means never changed.
inline void assign_text_counted(std::u16string& text, std::u16string_view value, std::uint32_t& changes) {
    if (text != value) {
        text.assign(value);
    }
    if (++changes == 0) {
        changes = 1;
    }
}

} // namespace velmora::camp
