/*
 * Answers which way a step really goes by wrapping the live floor in callbacks and handing them to
 * ai::adjust_step_direction, which makes the choice. The callbacks hold the local floor view and
 * the player by reference, so the probe must not outlive the call.
 */
#include "battle/ai/battle_floor.h"
#include "battle/ai/placement.h"
#include "battle/ai/unit_steps.h"
#include "battle/resolve/cells.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_rules_rest.h"
#include "battle/unit/kinds.h"

namespace velmora::battle {
namespace {

/// Bit 1 of the first side byte: a companion, which the player may walk past.
constexpr std::uint32_t companion_bit = 0x02;
/// A unit that fits where it would step blocks on everyone but the companions.
constexpr std::int32_t fits_past_companions = 1;

} // namespace

std::int32_t assisted_step_direction(system_t& system, unit::player_unit_t& player, std::int32_t direction,
                                     double desired) {
    if (!system.floor()) {
        return -1;
    }
    ai::battle_npc_floor_t floor(system);
    const auto ahead = [&player](std::int32_t d) { return player.rect.moved(unit::direction_offset(d)); };
    ai::step_probe_t probe;
    probe.size = player.rect.width();
    probe.can_step = [&](std::int32_t d, std::int32_t mode) { return ai::can_step_dir(floor, player, d, mode); };
    // Tests the whole moved area, not one cell. The player is skipped because an area two cells
    // wide, moved by one, still overlaps where it stood; objects that aren't units fail the cast
    // and don't count.
    probe.stranger_ahead = [&](std::int32_t d) {
        const math::rect_t cells = ahead(d);
        for (const auto& [id, object] : system.units()) {
            const auto* other = dynamic_cast<const unit::unit_t*>(object.get());
            if (other != nullptr && other != &player && (other->type & companion_bit) == 0 &&
                logic::rect_overlaps(other->rect, cells)) {
                return true;
            }
        }
        return false;
    };
    probe.fits = [&](std::int32_t d) { return ai::unit_fits(floor, player, fits_past_companions, ahead(d)); };
    probe.passable = [&](std::int32_t d) {
        // A negative direction asks about the cell the player stands on; otherwise only the origin
        // cell of the moved area is tested.
        const math::point_t cell = d < 0 ? player.position() : ahead(d).origin();
        return logic::cell_passable(floor.grid(), cell) ? 1 : 0;
    };
    return ai::adjust_step_direction(direction, desired, probe);
}

void connect_step_assistance() {
    scene_hooks().step_direction = assisted_step_direction;
}

} // namespace velmora::battle
