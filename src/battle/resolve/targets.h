#pragma once

#include "battle/resolve/body.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/scene.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

/// The questions asked before a unit is struck or chosen: may this user target that unit under a target mode, does a
/// rectangle meet a list of cells (with an optional straight-line reach), and which units pass both.
namespace velmora::battle::logic {

/// Target modes: which units a user may take.
namespace target_mode {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t friends = 1;
inline constexpr std::int32_t foes_or_fixed = 2;
inline constexpr std::int32_t anyone = 3;
inline constexpr std::int32_t friends_or_fixed = 4;
inline constexpr std::int32_t foes = 5;
inline constexpr std::int32_t living = 6;
inline constexpr std::int32_t fixed_only = 7;
inline constexpr std::int32_t foes_not_fixed = 8;
} // namespace target_mode

/// Bits 4 and 5 of the skill's flags byte 84.
[[nodiscard]] std::int32_t skill_target_mode(const info::skillinf_t& skill);
[[nodiscard]] bool skill_line_check(const info::skillinf_t& skill);

[[nodiscard]] bool same_side(const body_t& a, const body_t& b);
[[nodiscard]] bool opposite_sides(const body_t& a, const body_t& b);
[[nodiscard]] bool side_test(const body_t& user, const body_t& target, std::int32_t mode, bool fixed);
/// The side test, and for a unit out of play what the treatment in force allows.
[[nodiscard]] bool can_target(const battle_scene_t& scene, const body_t& user, const body_t& target, std::int32_t mode);
/// Whether a cell of the rectangle is in the sorted list, and with line on, whether the user reaches it straight.
[[nodiscard]] bool rect_meets_cells(const floor_grid_t& floor, const body_t& user, const cell_rect_t& rect, bool line,
                                    std::span<const cell_t> cells);
[[nodiscard]] bool target_in_area(const battle_scene_t& scene, const body_t& user, const body_t& target,
                                  std::int32_t mode, bool line, std::span<const cell_t> cells);
[[nodiscard]] bool target_in_range(const battle_scene_t& scene, const body_t& user, const body_t& target,
                                   std::int32_t mode, bool line, std::int32_t kind, const rangeinf_t* entry);
[[nodiscard]] bool unit_targets_unit(const battle_scene_t& scene, const body_t& user, const body_t& target,
                                     const info::skillinf_t& skill, std::int32_t direction);
[[nodiscard]] bool unit_reaches_unit(const battle_scene_t& scene, const body_t& user, const body_t& target);
[[nodiscard]] bool skill_reaches_unit(const battle_scene_t& scene, const body_t& user, const body_t& target,
                                      const info::skillinf_t& skill);

/// Who is asking, for the units of an area.
struct area_context_t {
    const body_t* user = nullptr;
    /// Takes every side: the user's first turn flag.
    bool indiscriminate = false;
    const info::skillinf_t* skill = nullptr;
    bool line_check = false;
};

/// The units in the cells that the context may target, in unit order. With force or indiscriminate any side counts.
[[nodiscard]] std::vector<const body_t*> units_in_area(const battle_scene_t& scene, const area_context_t& context,
                                                       std::span<const cell_t> cells, bool force);
/// The first unit in unit order that qualifies; its hit points are not asked.
[[nodiscard]] const body_t* find_unit_for(const battle_scene_t& scene, const body_t& user, std::int32_t mode, bool line,
                                          std::span<const cell_t> cells, std::optional<std::int32_t> margin,
                                          bool use_link);
[[nodiscard]] const body_t* first_foe_in_reach(const battle_scene_t& scene, const body_t& unit);
/// Whether the unit, in its own range and straight, reaches another unit that it may strike (a foe or a fixed unit).
[[nodiscard]] bool any_unit_in_reach(const battle_scene_t& scene, const body_t& unit);
[[nodiscard]] const body_t* first_foe_in_range(const battle_scene_t& scene, const body_t& unit,
                                               std::optional<std::int32_t> margin);
[[nodiscard]] const body_t* first_target_in_direction(const battle_scene_t& scene, const body_t& unit,
                                                      std::int32_t mode, std::int32_t direction,
                                                      std::optional<std::int32_t> margin);
/// The first unit holding the cell that the user may strike there; with link mode 1 a pair is picked by its
/// whole rectangle.
[[nodiscard]] const body_t* unit_at_cell(const battle_scene_t& scene, const body_t& user, cell_t cell,
                                         std::span<const cell_t> cells, std::optional<std::int32_t> margin,
                                         std::int32_t link_mode);
[[nodiscard]] const body_t* unit_at_cell_in_range(const battle_scene_t& scene, const body_t& user, cell_t cell,
                                                  bool line, const rangeinf_t* entry,
                                                  std::optional<std::int32_t> margin, std::int32_t link_mode);
/// Appends the grid numbers of the unit's cells (-1 off the floor); unless all, only for a unit out of play.
void push_unit_cells(const floor_grid_t& floor, bool all, std::deque<grid_no_t>& out, const body_t& unit);

} // namespace velmora::battle::logic
