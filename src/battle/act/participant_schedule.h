#pragma once

#include "battle/act/action.h"

namespace velmora::battle::act {

/// How much earlier than the reaction a skill shows its results: all the way back to the attack's begin, half or a
/// quarter of the way, as the skill's flags ask; 0 at the reaction.
[[nodiscard]] double hit_delay(const info::skillinf_t& skill, const timing_t& timing);

/// Shows a participant's change of hit points behind the node: the HUD and the footer, then the number. The node
/// moves on to 0.4 s after the number. False when the participant's hit points did not change.
bool show_unit_result(Interface::interface_t& facade, node_ptr& node, const action_t& action, const unit_t& unit);

/// When and what a participant of the action shows: its change of hit points at its reaction. True when it showed
/// something.
bool schedule_unit(Interface::interface_t& facade, Interface::stage_timeline_t& tracks, const timing_t& timing,
                   const action_t& action, const unit_t& unit);
/// The same for a target; a target that was missed and showed nothing gets the miss mark and says its dodge line.
bool schedule_subject(Interface::interface_t& facade, Interface::stage_timeline_t& tracks, const timing_t& timing,
                      const action_t& action, const subject_t& subject);

/// How high the miss mark stands over a target that faces the direction.
[[nodiscard]] float miss_mark_height(std::int32_t facing);

} // namespace velmora::battle::act
