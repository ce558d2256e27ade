/*
 * Converts a dung2 record to and from one array whose elements are known only by position. The
 * reader and the writer must therefore handle the fields in the same order. Each container has a
 * pair of helpers for its nested array, and an empty one is written as null. On reading, events
 * and marks with id 0, and events and listed cells without a cell, are dropped.
 */
#include "store/forms/dung2_form.h"

#include <optional>

namespace velmora::data {
namespace {

// Cell 0 is a real cell, so a missing one needs a value of its own.
constexpr std::int32_t no_cell = -1;

/// An empty container is stored as a null, any other as an array that the function fills.
template <class Container>
void write_unless_empty(kdl_writer_t& out, const Container& container, void (*fill)(kdl_writer_t&, const Container&)) {
    // The null still takes up a position, so the fields after it stay where the reader expects
    // them.
    if (container.empty()) {
        out.put_null();
        return;
    }
    kdl_writer_t array = out.begin_array();
    fill(array, container);
}

/// The first element says how many each event takes, so that events can gain fields.
std::vector<floor_event_t> read_events(const kdl_value_t& array) {
    std::vector<floor_event_t> events;
    const std::int32_t stored_stride = array[0].to_int();
    // An event needs an id and a cell, so a stride below 2 cannot be read. A stride of 0 would
    // also keep the loop below from advancing.
    if (stored_stride <= 1) {
        return events;
    }
    const auto stride = static_cast<std::size_t>(stored_stride);
    // Steps by the stored stride and reads the first two elements of each event. [3, 7, 40, 1, 8,
    // 41, 1] gives event 7 at cell 40 and event 8 at cell 41, and passes over the third element of
    // each. An event cut short at the end is left out.
    for (std::size_t i = 1; i + stride <= array.elements().size(); i += stride) {
        const floor_event_t event{array[i].to_int(), array[i + 1].to_int(no_cell)};
        if (event.id != 0 && event.cell != no_cell) {
            events.push_back(event);
        }
    }
    return events;
}

void write_events(kdl_writer_t& array, const std::vector<floor_event_t>& events) {
    // This stride must equal the number of elements that the loop puts for each event.
    array.put_uint(2);
    for (const floor_event_t& event : events) {
        array.put_int(event.id).put_uint(static_cast<std::uint32_t>(event.cell));
    }
}

std::deque<std::int32_t> read_cells(const kdl_value_t& array) {
    std::deque<std::int32_t> cells;
    for (const kdl_value_t& element : array.elements()) {
        if (const std::int32_t cell = element.to_int(no_cell); cell != no_cell) {
            cells.push_back(cell);
        }
    }
    return cells;
}

void write_cells(kdl_writer_t& array, const std::deque<std::int32_t>& cells) {
    for (const std::int32_t cell : cells) {
        array.put_uint(static_cast<std::uint32_t>(cell));
    }
}

placement_map_t read_marks(const kdl_value_t& array) {
    placement_map_t marks;
    for (const kdl_value_t& element : array.elements()) {
        kdl_cursor_t cursor(element);
        // Id 0 is turned away before marks[id] could create an entry for it. A repeated id goes to
        // the same mark, so later fields land on the earlier ones.
        if (const std::int32_t id = cursor.next_int(); id != 0) {
            cursor.next_into(marks[id].cell);
            cursor.next_into(marks[id].direction);
        }
    }
    return marks;
}

// Each mark becomes an array of its own, with id, cell and direction in the order that
// read_marks() takes them.
void write_marks(kdl_writer_t& array, const placement_map_t& marks) {
    for (const auto& [id, mark] : marks) {
        array.begin_array().put_int(id).put_uint(mark.cell).put_int(mark.direction);
    }
}

reserve_t read_reserve(reserve_t::kind_t kind, const kdl_value_t& array) {
    kdl_cursor_t cursor(array);
    // Braces guarantee evaluation from left to right, so the three reads take consecutive
    // elements. Arguments in parentheses would have no such order.
    reserve_t entry{kind, cursor.next_int(), cursor.next_int(), cursor.next_int(), {}};
    // The writer asks the same parameter_count(), which keeps both sides at the same length. For
    // an absent owner, a parameter that is not there becomes -1 instead of 0.
    for (std::size_t i = 0; i < entry.parameter_count(); ++i) {
        entry.parameters[i] = cursor.next_int(kind == reserve_t::kind_t::absent_owner ? -1 : 0);
    }
    return entry;
}

/// A number gives the kind of the entries that follow it.
reserve_map_t read_reservations(const kdl_value_t& array) {
    reserve_map_t reservations;
    std::optional<reserve_t::kind_t> kind;
    for (const kdl_value_t& element : array.elements()) {
        const auto named = static_cast<reserve_t::kind_t>(element.to_int());
        // The range check makes the cast above harmless for other numbers: they match no kind and,
        // not being arrays, are skipped. Entries that come before the first kind are dropped too.
        if (named >= reserve_t::kind_t::plain && named <= reserve_t::kind_t::absent_owner) {
            kind = named;
        } else if (kind && element.is_array()) {
            reservations.emplace(*kind, read_reserve(*kind, element));
        }
    }
    return reservations;
}

void write_reservations(kdl_writer_t& array, const reserve_map_t& reservations) {
    std::optional<reserve_t::kind_t> written;
    for (const auto& [kind, entry] : reservations) {
        // The kind is written only when it changes. Two entries of one kind and one of another
        // become kind, entry, entry, kind, entry.
        if (kind != written) {
            array.put_int(static_cast<std::int32_t>(kind));
            written = kind;
        }
        kdl_writer_t fields = array.begin_array();
        fields.put_int(entry.owner_id).put_int(entry.action_id).put_int(entry.timer);
        for (std::size_t i = 0; i < entry.parameter_count(); ++i) {
            fields.put_int(entry.parameters[i]);
        }
    }
}

} // namespace

// Each call on the cursor moves it on by one element, so swapping two of these lines would put
// values into the wrong fields. A field inserted in the middle would shift all that follow it in
// records already stored.
dung2_record_t read_dung2_record(const kdl_value_t& array) {
    dung2_record_t record;
    kdl_cursor_t cursor(array);
    cursor.next_into(record.remembered_tp);
    record.kotodama_events = read_events(cursor.next());
    cursor.next_into(record.party_mark.set);
    cursor.next_into(record.party_mark.count);
    cursor.next_into(record.party_mark.cell);
    cursor.next_into(record.party_mark.direction);
    record.youkon_events = read_cells(cursor.next());
    cursor.next_into(record.valet_mark_count);
    record.valet_marks = read_marks(cursor.next());
    record.reservations = read_reservations(cursor.next());
    return record;
}

void write_dung2_record(kdl_writer_t array, const dung2_record_t& record) {
    const party_mark_t& mark = record.party_mark;
    array.put_int(record.remembered_tp);
    write_unless_empty(array, record.kotodama_events, write_events);
    // The mark's count, cell and direction are written even when it is not set, because leaving
    // them out would move the later fields.
    array.put_bool(mark.set)
        .put_int(mark.count)
        .put_uint(static_cast<std::uint32_t>(mark.cell))
        .put_int(mark.direction);
    write_unless_empty(array, record.youkon_events, write_cells);
    array.put_int(record.valet_mark_count);
    write_unless_empty(array, record.valet_marks, write_marks);
    write_unless_empty(array, record.reservations, write_reservations);
}

} // namespace velmora::data
