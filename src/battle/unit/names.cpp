/*
 * Fills the unit, item or trap placeholder of a message line with a coloured name. Units are
 * coloured by their type bits, floor objects by class first and then by the kind in their record.
 */
#include "battle/unit/names.h"

#include "data/tables/unit.h"
#include "store/items/text.h"

namespace velmora::battle::unit {

bt_message_t& format_unit_name(bt_message_t& line, const unit_t& unit) {
    std::u16string name;
    unit.name(name);
    // The low byte is tested first and wins if both are set: 0x0101 gives the hero colour, 0x0100
    // the unit colour and 0x10000 the end tag.
    const std::u16string_view colour = (unit.type & 0xffu) != 0     ? text_colour::hero
                                       : (unit.type & 0xff00u) != 0 ? text_colour::unit
                                                                    : text_colour::end;
    return append_coloured_text(line, placeholder_t::unit, name, colour);
}

bt_message_t& format_object_name(bt_message_t& line, const lower_t& object) {
    if (const auto* item = dynamic_cast<const litem_t*>(&object)) {
        return append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item->item));
    }
    std::u16string name;
    object.name(name);
    // An object without a record counts as kind none.
    const info::unit_kind_t kind = object.record() ? object.record()->kind : info::unit_kind_t::none;
    // Reached when the object is no litem_t though its kind is an item's.
    if (info::is_item(kind)) {
        return append_coloured_text(line, placeholder_t::item, name, text_colour::item);
    }
    if (info::is_trap(kind)) {
        return append_coloured_text(line, placeholder_t::trap, name, text_colour::trap);
    }
    return append_coloured_text(line, placeholder_t::unit, name);
}

} // namespace velmora::battle::unit
