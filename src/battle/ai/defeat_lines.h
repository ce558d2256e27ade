#pragma once

#include "battle/ai/defeat_rules.h"
#include "data/tables/level.h"
#include "platform/math/geometry.h"

namespace velmora::battle::act {
class action_t;
}

namespace velmora::battle::ai {

/// A level change in a use's presentation: the HUD's level-up, its log lines, and the learning flash of every unit
/// that learned something (shown at `position` for a companion when one is given). Nothing for no change.
void emit_levelup_suborders(act::action_t& order, const unit::unit_t& unit, const info::level_result_t& change,
                            std::int32_t old_level, bool first, const math::point_t* position);

/// The callbacks of a unit that a use's blow felled: its gains are the defeat handler's lines in the use's
/// presentation order (a gain of 0 shown, the player's own kill naming the unit it felled), and its drops land with
/// the use.
[[nodiscard]] defeat_callbacks_t defeat_handler_callbacks(act::action_t& order);

/// The callbacks of the general defeat handling inside a use: its gains are the gain routine's lines in the use's
/// presentation order (nothing for 0), its dropped items wait for the order, and a companion that learned something
/// is shown at `position` when one is given.
[[nodiscard]] defeat_callbacks_t gain_routine_callbacks(act::action_t& order, const math::point_t* position = nullptr);

/// The general defeat handling of a unit that a use's effects felled, shown in the use's presentation order.
void defeat_with_suborders(act::action_t& order, unit::unit_t* killer, unit::unit_t& defeated,
                           const info::skillinf_t* skill, std::int32_t kind, const math::point_t* position);

/// The other unit of the unit's hold: the one it holds, or the one holding it; null outside a hold.
[[nodiscard]] std::shared_ptr<unit::unit_t> hold_partner(const unit::unit_t& unit);

/// A unit that falls in a use ends its hold: the other unit of the hold, while it stands, and then the unit lose the
/// hold condition, and with it the hold.
void end_fallen_hold_so(act::action_t& order, unit::unit_t& unit);

/// A unit that fell during a use leaves the stage: its hold ends (`end_fallen_hold_so`), and a dead npc hides.
void hide_dead_unit_so(act::action_t& order, unit::unit_t& unit);

} // namespace velmora::battle::ai
