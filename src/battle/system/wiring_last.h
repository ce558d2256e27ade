#pragma once

/// The last links of the turn rules and the attack to their owners: the level effect of the level-up condition, and
/// the battle's bogey for the cover of one hero by the other.
namespace velmora::battle {

/// `turn::turn_hooks().level_effect` raises a unit's level as the level kind does (`kinds::change_unit_level`);
/// `logic::strike_hooks().bogey` is the running battle's bogey, or none.
void connect_last_hooks();

} // namespace velmora::battle
