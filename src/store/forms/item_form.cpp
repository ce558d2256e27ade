/*
 * Stores an item as a short array that begins with its id and flags, and a list as a header
 * followed by such arrays. Equipment marks in its flags which optional fields come next, while
 * other items carry a stack and perhaps a rot. The info pointer is not stored but looked up from
 * the id on reading.
 */
#include "store/forms/item_form.h"

namespace velmora::data {
namespace {

constexpr std::uint32_t field_marks = item_flag::owner_follows | item_flag::level_follows | item_flag::seals_follow;

void read_equipment(item_record_t& item, kdl_cursor_t& cursor) {
    if (item.has(item_flag::owner_follows)) {
        item.owner = cursor.next_int();
    }
    if (item.has(item_flag::level_follows)) {
        item.level = cursor.next_int();
    }
    if (item.has(item_flag::seals_follow)) {
        // The braces fix the order of the two calls from left to right.
        item.appends = {cursor.next_int(), cursor.next_int()};
    }
    // The marks describe only the stored array, so they are cleared once the fields are read.
    item.set(field_marks, false);
}

void write_equipment(kdl_writer_t& array, item_record_t item) {
    // The item is a copy, so setting the marks leaves the caller's record alone. With owner 7,
    // level 0 and appends 0 and 5, the owner and seal marks are set and 7, 0, 5 follow the flags.
    item.set(item_flag::owner_follows, item.owner != 0);
    item.set(item_flag::level_follows, item.level != 0);
    item.set(item_flag::seals_follow, item.appends[0] != 0 || item.appends[1] != 0);
    array.put_uint(item.flags);
    if (item.has(item_flag::owner_follows)) {
        array.put_int(item.owner);
    }
    if (item.has(item_flag::level_follows)) {
        array.put_int(item.level);
    }
    if (item.has(item_flag::seals_follow)) {
        array.put_int(item.appends[0]).put_int(item.appends[1]);
    }
}

} // namespace

item_record_t read_item_record(const kdl_value_t& array) {
    kdl_cursor_t cursor(array);
    item_record_t item;
    item.id = cursor.next_int();
    item.flags = cursor.next().to_uint();
    item.info = info::find_unitinf(item.id);
    if (item.is_equipment()) {
        read_equipment(item, cursor);
    } else {
        item.stack = cursor.next_int();
        item.rot = cursor.next_float();
    }
    return item;
}

void write_item_record(kdl_writer_t array, const item_record_t& item) {
    array.put_int(item.id);
    if (item.is_equipment()) {
        write_equipment(array, item);
        return;
    }
    array.put_uint(item.flags).put_int(item.stack);
    // Being the last element, a rot of 0 can be left out without shifting another one.
    if (item.rot != 0) {
        array.put_float(item.rot);
    }
}

void read_item_list(item_list_t& list, const kdl_value_t& root) {
    if (!root.is_array()) {
        return;
    }
    list.header = root[0].to_int();
    list.records.reserve(root.elements().size());
    for (const kdl_value_t& element : root.elements()) {
        if (element.is_array()) {
            list.records.push_back(read_item_record(element));
        }
    }
}

os::bytes_t write_item_list(const item_list_t& list) {
    kdl_writer_t array = kdl_writer_begin_array();
    array.put_uint(static_cast<std::uint32_t>(list.header));
    for (const item_record_t& item : list.records) {
        // Records with id 0 are dropped, so those behind them move up on the next load.
        if (item.id != 0) {
            write_item_record(array.begin_array(), item);
        }
    }
    return array.finish();
}

} // namespace velmora::data
