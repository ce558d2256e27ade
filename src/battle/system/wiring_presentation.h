#pragma once

#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
} // namespace velmora::battle::unit
namespace velmora::stratum {
class line_overlay_t;
}

/// How the floor run's overlays, the HUD's log view and display mode, the pop-ups of the notifications and the
/// actors' floor look-ups reach the stage and the HUD that show them.
namespace velmora::battle {

class system_t;

/// The attack range's cells, outlined while a foe stands in them.
inline constexpr gfx::color_t range_overlay_color = 0xFFFFD680;

/// The grid and the player's facing rays, shown while the player turns in place.
[[nodiscard]] std::shared_ptr<void> facing_overlay(system_t& system, const unit::player_unit_t& player);
/// The cells of the player's attack range toward its facing.
[[nodiscard]] std::shared_ptr<stratum::line_overlay_t> range_overlay(system_t& system,
                                                                     const unit::player_unit_t& player);
/// The frame around the rectangle that the pointer aims at.
[[nodiscard]] std::shared_ptr<void> path_overlay(system_t& system, const math::rect_t& target);
/// The diagonal rays from the corners of the player's area, or of the cell alone without a player there.
[[nodiscard]] std::shared_ptr<void> diagonal_guide(system_t& system, math::point_t cell);

/// The HUD's battle log window, on its first line for a positive step and on its last otherwise; none while the log
/// is empty. It calls `on_close` when the player closes it.
[[nodiscard]] std::shared_ptr<void> open_log_view(system_t& system, std::int32_t step, std::function<void()> on_close);
/// The floor map's mode: 1 hidden, 2 in the corner, 3 over the floor; 1 without a map.
[[nodiscard]] std::int32_t hud_display_mode(system_t& system);
void set_hud_display_mode(system_t& system, std::int32_t mode);

/// Whether a newcomer's actor shows its passive-119 effect: by the state that its controller keeps of passive 79,
/// else by asking passive 79 now.
[[nodiscard]] bool shows_passive_119_effect(unit::unit_t& unit);

/// The ids of the deviltry records open to the party, in the view's order.
[[nodiscard]] std::vector<std::int32_t> deviltry_ids();

/// Connects them at start-up.
void connect_presentation();

} // namespace velmora::battle
