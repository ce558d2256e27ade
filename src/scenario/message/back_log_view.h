#pragma once

#include <cstdint>
#include <optional>

namespace scenario {

inline constexpr std::int32_t back_log_rows = 4;

/// Which of the back-log's entries are in its rows, and which row is selected. Fewer entries than rows take the lowest.
class back_log_view_t {
public:
    enum class stride_t {
        /// Moves the selection, and the view only at its edge.
        row,
        /// Moves the view by one entry.
        entry,
        page,
        end,
    };

    enum class outcome_t {
        stuck,
        scrolled,
        /// The selection has moved, or jumped to an end.
        selected,
        /// It was on the newest entry, and was to go on.
        past_newest,
    };

    /// At the newest entry, or at the oldest.
    back_log_view_t(std::int32_t count, bool at_oldest);

    /// Nothing for a row that is empty or not there.
    [[nodiscard]] std::optional<std::int32_t> entry_in(std::int32_t row) const;
    [[nodiscard]] std::int32_t top() const { return top_; }
    [[nodiscard]] std::int32_t last_top() const { return count_ > back_log_rows ? count_ - back_log_rows : 0; }
    [[nodiscard]] std::int32_t selected_row() const { return selected_; }

    /// These two are true when that is a change. Only a row with an entry can be selected.
    bool ScrollTo(std::int32_t top);
    bool select(std::int32_t row);

    outcome_t ScrollBack(stride_t stride);
    outcome_t ScrollForward(stride_t stride);

private:
    [[nodiscard]] std::int32_t first_row() const { return count_ < back_log_rows ? back_log_rows - count_ : 0; }
    outcome_t move(std::int32_t direction, stride_t stride);

    std::int32_t count_;
    std::int32_t top_ = 0;
    std::int32_t selected_ = back_log_rows - 1;
};

} // namespace scenario
