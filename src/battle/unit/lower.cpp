/*
 * Saves floor objects and builds the names they go by. Each save runs its base class first, so the
 * unit and race keys precede the cell, and the cell precedes what a trap or an item adds. Names go
 * through virtual calls, which lets an item answer from its record while a trap keeps the
 * inherited name.
 */
#include "battle/unit/lower.h"

#include "klib/kdl_writer.h"
#include "store/forms/item_form.h"
#include "store/items/text.h"

#include <string>

namespace velmora::battle::unit {

lower_t::lower_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell)
    : object_t(main, id, race, nullptr) {
    // For cell (4, 7) this sets the area 4, 7, 5, 8. Saving the left and top corner is enough,
    // because the extent is one cell wherever the object moves.
    move_to(cell);
}

void lower_t::save(kdl_writer_t& writer) const {
    object_t::save(writer);
    writer.key("x").put_int(cell_.left);
    writer.key("z").put_int(cell_.top);
}

ltrap_t::ltrap_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell)
    : lower_t(main, id, race, cell) {}

void ltrap_t::save(kdl_writer_t& writer) const {
    lower_t::save(writer);
    // A key is written for a value that differs from its default, so a missing key stands for the
    // default.
    if (no != 0) {
        writer.key("no").put_int(no);
    }
    if (ext) {
        writer.key("ext").put_bool(true);
    }
    if (rem != no_remaining) {
        writer.key("rem").put_int(rem);
    }
}

void ltrap_t::log_name(std::u16string& out) const {
    name(out);
    // With rem at 3 the log gets the name followed by "(3)"; the no_remaining value adds nothing.
    if (rem < no_remaining) {
        const std::string count = "(" + std::to_string(rem) + ")";
        out.append(count.begin(), count.end());
    }
}

litem_t::litem_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell,
                 const data::item_record_t& record)
    : lower_t(main, id, race, cell), item(record) {}

void litem_t::save(kdl_writer_t& writer) const {
    lower_t::save(writer);
    // A record with id 0 counts as no item and leaves the key out.
    if (item.id != 0) {
        data::write_item_record(writer.key("item").begin_array(), item);
    }
}

void litem_t::name(std::u16string& out) const {
    out = data::item_view_text(item, data::item_text::long_label);
}

void litem_t::log_name(std::u16string& out) const {
    out = data::item_view_text(item, data::item_text::short_label);
}

void litem_t::display_name(std::u16string& out) const {
    out = data::item_view_text(item, {0, 5, 10, 3, 8, false, false, true});
}

std::u16string seen_name(const lower_t& object) {
    std::u16string name;
    // The pointer cast gives null for a trap, which then takes the virtual display name.
    if (const auto* item = dynamic_cast<const litem_t*>(&object)) {
        name = data::item_view_text(item->item, data::item_text::long_name);
    } else {
        object.display_name(name);
    }
    return name;
}

} // namespace velmora::battle::unit
