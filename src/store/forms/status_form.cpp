/*
 * Stores the party's status and that of single units in one array. The first element is an array
 * with the party's figures and its timed passives; each later one pairs a unit id with a packed
 * document of its own. A list of timed passives takes three parallel columns, ids, serials and
 * remaining turns, both for the party and for a unit. Table records are looked up again on
 * loading.
 */
#include "store/forms/status_form.h"

#include "klib/kdl_reader.h"

#include <algorithm>

namespace velmora::data {
namespace {

timed_passive_t restored_passive(std::int32_t id, std::int32_t serial, double remaining) {
    const auto records = info::find_passives(id);
    const auto found = std::ranges::find(records, serial, &info::passiveinf_t::serial);
    // A serial that the tables do not hold gives kind 0 and a null record, but id and serial are
    // kept, so the entry can be written back.
    const info::passiveinf_t* const record = found == records.end() ? nullptr : &*found;
    return {record ? record->kind : 0, {id, serial, record}, info::find_conditioninf(id), remaining};
}

void write_column(kdl_writer_t column, const timed_passive_map& list, auto put) {
    for (const timed_passive_t& entry : list) {
        put(column, entry);
    }
}

status_entry_t read_status_entry(os::byte_view_t blob) {
    const kdl_value_t root = kdl_deserialize(blob);
    kdl_cursor_t cursor(root);
    status_entry_t entry;
    cursor.next_into(entry.hp);
    read_timed_passives(entry.timed, cursor);
    cursor.next_into(entry.count);
    return entry;
}

os::bytes_t write_status_entry(const status_entry_t& entry) {
    kdl_writer_t array = kdl_writer_begin_array();
    array.put_double(entry.hp);
    write_timed_passives(array, entry.timed);
    return array.put_int(entry.count).finish();
}

} // namespace

void read_timed_passives(timed_passive_map& list, kdl_cursor_t& cursor) {
    // All three columns are taken before the loop, so the cursor moves by three even for an empty
    // list.
    const auto ids = cursor.next().elements();
    const kdl_value_t& serials = cursor.next();
    const kdl_value_t& turns = cursor.next();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The index counts skipped ids too: with ids 5, 0, 8 the last one takes its serial and
        // turns from index 2.
        if (const std::int32_t id = ids[i].to_int(); id != 0) {
            list.push_back(restored_passive(id, serials[i].to_int(), turns[i].to_double()));
        }
    }
}

void write_timed_passives(kdl_writer_t& array, const timed_passive_map& list) {
    // Each column writer is a temporary that ends with its statement, before the next column is
    // begun.
    write_column(array.begin_array(), list, [](auto& out, auto& entry) { out.put_int(entry.passive.id); });
    write_column(array.begin_array(), list, [](auto& out, auto& entry) { out.put_int(entry.passive.serial); });
    write_column(array.begin_array(), list, [](auto& out, auto& entry) { out.put_double(entry.remaining); });
}

void read_status_data(status_data_t& status, const kdl_value_t& root) {
    kdl_cursor_t elements(root);
    kdl_cursor_t party(elements.next());
    party.next_into(status.hp);
    party.next_into(status.mp);
    party.next_into(status.tp);
    party.next_into(status.dp);
    read_timed_passives(status.timed, party);
    while (!elements.at_end()) {
        const kdl_value_t& entry = elements.next();
        if (const std::int32_t unit_id = entry[0].to_int(); unit_id != 0) {
            status.entries[unit_id] = read_status_entry(entry[1].to_binary());
        }
    }
}

os::bytes_t write_status_data(const status_data_t& status) {
    kdl_writer_t array = kdl_writer_begin_array();
    kdl_writer_t party = array.begin_array();
    party.put_double(status.hp).put_int(status.mp).put_int(status.tp).put_float(status.dp);
    write_timed_passives(party, status.timed);
    // This writer is a named local that lives to the end of the function, so it is closed by hand
    // before the units are added to the outer array.
    party.close();
    for (const auto& [unit_id, entry] : status.entries) {
        array.begin_array().put_int(unit_id).put_binary(write_status_entry(entry));
    }
    return array.finish();
}

} // namespace velmora::data
