#pragma once

#include "battle/resolve/cells.h"

namespace velmora::stratum {
class stratum_t;
}

namespace velmora::battle::logic {

/// A built floor as the battle rules read it: a cell's kind and room as the floor has them, and its ground as the
/// byte that lets lines and beams pass. The floor must outlive this view.
class stratum_floor_t final : public floor_grid_t {
public:
    explicit stratum_floor_t(const stratum::stratum_t& floor) : floor_(floor) {}

    [[nodiscard]] std::int32_t width() const override;
    [[nodiscard]] std::int32_t height() const override;
    [[nodiscard]] floor_cell_view_t at(grid_no_t number) const override;
    using floor_grid_t::at;

private:
    const stratum::stratum_t& floor_;
};

} // namespace velmora::battle::logic
