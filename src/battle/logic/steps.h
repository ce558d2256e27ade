#pragma once

#include "battle/logic/controller.h"
#include "battle/resolve/cells.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "platform/math/geometry.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
}

/// The side and back steps of the npcs that hold their passives: once a turn, with the chance of the passive, an npc
/// chooses a unit to step away from or around.
namespace velmora::battle::logic {

/// What the steps ask of the floor and the units. Until they are connected, a unit holds no step passive.
struct step_hooks_t {
    /// The unit's entries of a passive from its tables, equipment and the objects on its cell.
    hook_t<std::vector<const info::passiveinf_t*>(const unit::unit_t& unit, std::int32_t passive)> passive_entries;
    /// The room of the unit's top-left cell, -1 in a passage.
    hook_t<std::int32_t(const unit::unit_t& unit)> room_of;
    hook_t<std::vector<gameid::CONDITION_ID>(const unit::unit_t& unit)> condition_ids;
    /// The first unit of the floor that is present, alive, in play and not unarmed stands next to the unit.
    hook_t<bool(const unit::unit_t& unit)> crowded;
    /// The unit's footprint fits at the cell, free of other units.
    hook_t<bool(const unit::unit_t& unit, math::point_t cell)> can_place;
    /// The store's random stream under the key (-1, stream), made from `seed` when it is missing; null while the
    /// store keeps no streams.
    hook_t<engine64_t*(std::int32_t stream, engine64_t seed)> stream;
    /// The floor run's turn counter.
    hook_t<std::int32_t()> turn_counter;
};
[[nodiscard]] step_hooks_t& step_hooks();

/// The direction from the second rectangle's centre to the first's, -1 when the centres coincide.
[[nodiscard]] std::int32_t direction_away(const math::rect_t& first, const math::rect_t& second);

/// Makes the step's data once, when the unit holds its passive.
void prepare(bs_step_t& step, const unit::unit_t& unit);
/// Once a turn: draws whether the step is wanted and, when it is, picks the unit. A chance of 0 or less draws
/// nothing; a pick that finds no unit puts the stream back as it was before the draw.
void evaluate_step(bs_step_t::data_t& data, engine64_t& stream, std::int32_t turn, const std::function<bool()>& applies,
                   const std::function<std::shared_ptr<unit::unit_t>()>& pick);
/// The first state of a step's stream: from script values 8 to 11, never all zero.
[[nodiscard]] engine64_t step_stream_seed(std::int32_t stream, std::span<const std::int32_t> script_values);
/// The unit to step from: the quarry, or the unit of the lowest number among those the data accepts.
[[nodiscard]] std::shared_ptr<unit::unit_t> pick_step_unit(bs_step_t::data_t& data, unit::unit_t& unit,
                                                           unit::unit_t& quarry);
/// The evaluation of the enemy decision, on the step's stream.
void evaluate(bs_step_t::data_t& data, std::int32_t stream, unit::unit_t& unit, unit::unit_t& quarry);

/// The chosen unit, forgotten once taken.
[[nodiscard]] std::shared_ptr<unit::unit_t> take(bs_step_t& step);
/// A choice survives one more decision.
void age(bs_step_t& step);

} // namespace velmora::battle::logic
