#pragma once

#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/text/message.h"

/// The names of units and floor objects in battle log lines, coloured by side or kind.
namespace velmora::battle::unit {

/// Puts the unit's name where the line says "<unit>": the party's side in its colour, the enemies' in theirs, and a
/// unit of neither side between empty tags.
bt_message_t& format_unit_name(bt_message_t& line, const unit_t& unit);
/// Puts a floor item's counted text where the line names an item, a trap's name where it names a trap, and any other
/// object's name where it names a unit.
bt_message_t& format_object_name(bt_message_t& line, const lower_t& object);

} // namespace velmora::battle::unit
