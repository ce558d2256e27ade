/*
 * Converts id sets, id maps and several small records to arrays and back. Sets are stored as a
 * plain list, maps as alternating ids and values, and records as fields in a fixed order that the
 * reader and the writer must share. Readers fill an object the caller already has; sets and maps
 * are added to without being cleared first.
 */
#include "store/forms/small_forms.h"

#include "klib/kdl_writer.h"

#include <algorithm>
#include <limits>

namespace velmora::data {
namespace {

// A shortcut is stored as one number, with the id in its low half.
shortcut_entry_t unpack(std::int64_t number) {
    return {static_cast<std::int32_t>(number), static_cast<std::int32_t>(number >> 32)};
}

std::int64_t pack(const shortcut_entry_t& entry) {
    // The id goes through an unsigned type so that a negative one does not spread its sign over
    // the value. Id 5 with value 2 gives 8589934597, and id -1 with value 2 gives 12884901887.
    return std::int64_t{entry.value} << 32 | static_cast<std::uint32_t>(entry.id);
}

} // namespace

void read_id_set(id_set_t& ids, const kdl_value_t& root) {
    for (const kdl_value_t& element : root.elements()) {
        ids.insert(element.to_int());
    }
    // An id of 0 is never kept, whatever element it came from.
    ids.erase(0);
}

void read_notimport(id_set_t& ids, const kdl_value_t& root) {
    for (const kdl_value_t& element : root.elements()) {
        ids.insert(element.read<std::int32_t>().value);
    }
    ids.erase(0);
}

os::bytes_t write_id_set(const id_set_t& ids) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const std::int32_t id : ids) {
        array.put_int(id);
    }
    return array.finish();
}

void read_id_map(id_map_t& map, const kdl_value_t& root) {
    // The lowest number stands for an unreadable key, so 0 remains a valid key here. That one
    // number itself cannot be loaded as a key.
    constexpr std::int32_t no_key = std::numeric_limits<std::int32_t>::min();
    for (std::size_t i = 0; i + 1 < root.elements().size(); i += 2) {
        if (const std::int32_t id = root[i].to_int(no_key); id != no_key) {
            map[id] = root[i + 1].to_int();
        }
    }
}

os::bytes_t write_id_map(const id_map_t& map) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const auto& [id, value] : map) {
        array.put_int(id).put_int(value);
    }
    return array.finish();
}

void read_pc_record(info::level_record_t& record, const kdl_value_t& root) {
    kdl_cursor_t cursor(root);
    cursor.next_into(record.level);
    cursor.next_into(record.max_level);
    cursor.next_into(record.experience);
    // The game never raises the player past the cap: a level beyond it, or below 1, is a damaged number, and as a
    // bound of the menus' level loops or a figure on the camp's panels it would stall or overrun them.
    const std::int32_t cap = info::level_cap_for_kind(info::level_cap_kind_t::player);
    // The bound is at least 1, so level 1 passes under any cap. A bad number is not clamped: with
    // a cap of 60, a 75 turns into the level of a fresh record and not into 60. Experience stays
    // as read.
    for (std::int32_t* level : {&record.level, &record.max_level}) {
        if (*level < 1 || *level > std::max(cap, 1)) {
            *level = info::level_record_t{}.level;
        }
    }
}

os::bytes_t write_pc_record(const info::level_record_t& record) {
    kdl_writer_t array = kdl_writer_begin_array();
    // The reader takes three elements and leaves the closing 0 alone.
    return array.put_int(record.level).put_int(record.max_level).put_int(record.experience).put_int(0).finish();
}

void read_shortcut_rows(shortcut_rows_t& rows, const kdl_value_t& root) {
    kdl_cursor_t stored_rows(root);
    // The size of the record decides how much is read, so surplus rows and slots are ignored. Each
    // slot is assigned, so no earlier shortcut remains.
    for (shortcut_row_t& row : rows) {
        kdl_cursor_t slots(stored_rows.next());
        for (shortcut_entry_t& entry : row) {
            entry = unpack(slots.next().to_int64());
        }
    }
}

os::bytes_t write_shortcut_rows(const shortcut_rows_t& rows) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const shortcut_row_t& row : rows) {
        kdl_writer_t slots = array.begin_array();
        for (const shortcut_entry_t& entry : row) {
            slots.put_int(pack(entry));
        }
    }
    return array.finish();
}

void read_result_record(result_record_t& record, const kdl_value_t& root) {
    if (root.is_array()) {
        record = {root[0].to_int(), root[1].to_int(), root[2].to_uint(), root[3].to_bool()};
    }
}

os::bytes_t write_result_record(const result_record_t& record) {
    kdl_writer_t array = kdl_writer_begin_array();
    return array.put_int(record.result).put_int(record.value).put_uint(record.flags).put_bool(record.flag).finish();
}

void read_rdrp(rdrp_t& record, const kdl_value_t& root) {
    kdl_cursor_t cursor(root);
    for (rdrp_part_t& part : record) {
        cursor.next_into(part.streak.last);
        cursor.next_into(part.streak.length);
        // The engine is rebuilt from its 64-bit state, with the present state as the fallback.
        part.state = Xorshift::xorshift_t<64>(cursor.next().to_uint64(part.state.state()));
    }
}

os::bytes_t write_rdrp(const rdrp_t& record) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const rdrp_part_t& part : record) {
        array.put_bool(part.streak.last).put_int(part.streak.length).put_uint(part.state.state());
    }
    return array.finish();
}

void read_optional_engine(kdl_cursor_t& cursor, std::optional<Xorshift::xorshift_t<64>>& engine) {
    // Taken before it is examined, so the cursor moves by one in each case and the caller's next
    // field lines up.
    const kdl_value_t& element = cursor.next();
    if (element.is_null()) {
        engine.reset();
    } else if (const auto state = element.read<std::uint64_t>(); state.ok) {
        engine.emplace(state.value);
    }
}

} // namespace velmora::data
