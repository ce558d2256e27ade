/*
 * Keeps the window of four rows over the entries and the selected row in it, without drawing or
 * input. Scrolling and selecting report whether they changed something, and the outcomes for the
 * caller are built from that. The top stays between 0 and last_top().
 */
#include "scenario/message/back_log_view.h"

#include <algorithm>
#include <utility>

namespace scenario {
namespace {

constexpr std::int32_t page_rows = 3;

} // namespace

back_log_view_t::back_log_view_t(std::int32_t count, bool at_oldest) : count_(count) {
    at_oldest ? select(first_row()) : ScrollTo(last_top());
}

std::optional<std::int32_t> back_log_view_t::entry_in(std::int32_t row) const {
    // With two entries the first row is 2, so row 2 holds entry 0 and row 3 entry 1.
    return row >= first_row() && row < back_log_rows ? std::optional(top_ + row - first_row()) : std::nullopt;
}

bool back_log_view_t::ScrollTo(std::int32_t top) {
    top = std::clamp(top, 0, last_top());
    return std::exchange(top_, top) != top;
}

bool back_log_view_t::select(std::int32_t row) {
    return entry_in(row) && std::exchange(selected_, row) != row;
}

back_log_view_t::outcome_t back_log_view_t::ScrollBack(stride_t stride) {
    if (stride != stride_t::end) {
        return move(-1, stride);
    }
    ScrollTo(0);
    select(first_row());
    return outcome_t::selected;
}

back_log_view_t::outcome_t back_log_view_t::ScrollForward(stride_t stride) {
    if (stride == stride_t::end) {
        // Done apart from the return, where || could skip it.
        const bool scrolled = ScrollTo(last_top());
        return select(back_log_rows - 1) || scrolled ? outcome_t::selected : outcome_t::past_newest;
    }
    const outcome_t outcome = move(1, stride);
    return outcome == outcome_t::stuck ? outcome_t::past_newest : outcome;
}

back_log_view_t::outcome_t back_log_view_t::move(std::int32_t direction, stride_t stride) {
    // A page is one less than the rows, so one entry stays in sight.
    const std::int32_t distance = direction * (stride == stride_t::page ? page_rows : 1);
    if (stride != stride_t::row && ScrollTo(top_ + distance)) {
        return outcome_t::scrolled;
    }
    // Not std::clamp: an empty log has a first row of 4, above the upper bound of 3, which clamp
    // does not allow.
    if (select(std::min(std::max(selected_ + distance, first_row()), back_log_rows - 1))) {
        return outcome_t::selected;
    }
    // Reached with effect only by the row stride at an edge, as the others have already failed to
    // scroll.
    return ScrollTo(top_ + direction) ? outcome_t::scrolled : outcome_t::stuck;
}

} // namespace scenario
