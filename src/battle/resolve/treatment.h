#pragma once

#include <cstdint>
#include <deque>
#include <memory>

/// How a target test treats a meddling unit: one that is out of play for a while although it still stands on the
/// floor. The asking code states it by holding a treatment context for as long as it works; the contexts form one
/// stack for the process, the newest in force, and a context ends when its holder lets go of it.
namespace velmora::battle::logic::IS_MEDDLING_UNIT {

enum class TREATMENT : std::int32_t {
    never = 0,       ///< Never a target. Outside any context.
    on_cells = 1,    ///< A target when the side test passes and one of the context's cells lies inside the unit.
    as_fixed = 2,    ///< A target when the side test passes with the unit counted as fixed.
    like_others = 3, ///< A target whenever the side test passes, like any other unit.
};

} // namespace velmora::battle::logic::IS_MEDDLING_UNIT

namespace velmora::battle::logic {

/// A floor cell as x + y * width.
using grid_no_t = std::int32_t;

struct treatment_t {
    IS_MEDDLING_UNIT::TREATMENT treatment = IS_MEDDLING_UNIT::TREATMENT::never;
    /// Read by on_cells only.
    std::deque<grid_no_t> cells;
};

/// A like_others context: the one on top when it is one, so that nested npc code shares it, else a new one on top.
[[nodiscard]] std::shared_ptr<treatment_t> treatment_path();
/// A new on_cells context on top, with a copy of the cells.
[[nodiscard]] std::shared_ptr<treatment_t> treatment_path_of(const std::deque<grid_no_t>& cells);
/// The newest context still held, or a lasting `never` context without one.
[[nodiscard]] std::shared_ptr<const treatment_t> current_treatment();

} // namespace velmora::battle::logic
