#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

/// Where a camp menu's cursor and scroll were, so that a rebuild or a return from a sub-menu puts them back.
namespace velmora::camp {

class position_restorer_t {
public:
    struct store_t {
        float scroll = std::numeric_limits<float>::quiet_NaN(); ///< NaN while none is stored.
        std::int32_t index = INT_MIN;                           ///< INT_MIN while none is stored.
        std::int32_t page = 0;                                  ///< Of a paged item list; else 0.
        std::int32_t pages = 1;                                 ///< Of a paged item list; else 1.

        /// Only a stored scroll that is a number and not negative is put back.
        [[nodiscard]] bool restorable() const { return !std::isnan(scroll) && scroll >= 0; }
    };

    /// What a menu without a widget gives.
    static constexpr store_t widgetless() { return {.index = -1}; }

    /// The cursor's index from the widget's preset: a preset of 0 or more as it is, none (INT_MIN) the cursor's
    /// column, and another negative one counted back from the end of the cursor's row, -1 being its last cell.
    [[nodiscard]] static constexpr std::int32_t captured_index(std::int32_t preset, std::int32_t cursor_column,
                                                               std::int32_t row_cells) {
        if (preset >= 0) {
            return preset;
        }
        if (preset == INT_MIN) {
            return cursor_column;
        }
        const std::int64_t back = static_cast<std::int64_t>(row_cells) + preset;
        return back < 0 ? 0 : static_cast<std::int32_t>(back);
    }
};

/// A sub-menu's left edge: right of its parent's laid-out width, overlapping by the offset.
[[nodiscard]] constexpr float child_x(float left, float width, float offset) {
    return left + width + offset;
}

/// The gap by which a sub-menu overlaps the menu that opened it, and the top that every sub-menu takes.
inline constexpr float child_overlap = -7.0F;
inline constexpr std::int32_t child_top = 133;
/// The least room that a sub-menu's frame leaves beside the rows of the menu that opened it: where the frame's border
/// is narrower than the overlap and this together, the overlap gives way, so that no last letter touches the frame.
inline constexpr float rows_clearance = 5.0F;

} // namespace velmora::camp
