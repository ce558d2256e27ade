#pragma once

#include "battle/unit/unit.h"
#include "store/passives/timed.h"

namespace velmora::info {
struct conditioninf_t;
}

/// Changes of a unit's conditions as a whole. Each works on the unit's table for changing, so that the unit's kind
/// marks its state changed, and answers whether anything changed with the condition ids that were there before.
namespace velmora::battle::unit {

using condition_change_t = data::timed_change_t;

/// Grants every row that the passive table lists under the condition's id.
condition_change_t apply_condition_rows(unit_t& unit, const info::conditioninf_t& condition, double strength);
/// Inserts one row; of the entries of one kind from one origin only the strongest stays.
void insert_condition_entry(data::timed_passive_map& table, const info::conditioninf_t* origin,
                            const info::passiveinf_t& row, double strength);
/// The source's entries whose origin copies to friends (`to_friends`) or to foes (`to_foes`).
condition_change_t copy_flagged_conditions(unit_t& target, const unit_t& source, bool to_friends, bool to_foes);
condition_change_t clear_conditions(unit_t& unit);
condition_change_t remove_cleansable_conditions(unit_t& unit);
condition_change_t remove_conditions_from(unit_t& unit, gameid::CONDITION_ID id);
/// Condition 0x24000015 loses one of strength, and ends below -0.1.
condition_change_t wear_down_condition(unit_t& unit);

} // namespace velmora::battle::unit
