/*
 * Writes the store as one kdl object and installs such an object again. Tables, records and the
 * battle are nested as binary documents under their own keys; only the selectors and dung2 are
 * plain arrays. Loading resets the game and then installs, so an optional member that the chunk
 * lacks stays as the reset left it. The two checks and saved_battle_in only read the chunk.
 */
#include "store/state/chunk.h"

#include "data/dungeon_selectors.h"
#include "klib/kdl_reader.h"
#include "store/forms/dung2_form.h"
#include "store/forms/value_forms.h"
#include "store/state/reset.h"
#include "store/state/store.h"

namespace velmora::data {
namespace {

// The order is the file format, as read_selectors goes by position: 0 whether there is a level, 1
// value, 2 level, 3 mode, 4 flag.
void write_selectors(kdl_writer_t array) {
    const dungeon_selectors_t& selectors = dungeon_selectors();
    array.put_bool(selectors.level > 0).put_int(selectors.value).put_int(selectors.level);
    array.put_int(selectors.mode).put_bool(selectors.flag);
}

// An old array of just true gives level 1, and one of just false gives level 0.
void read_selectors(const kdl_value_t& array) {
    // Old saves have only the first element, which says whether the dungeon is a maze.
    const std::int32_t level = array[2].to_int(array[0].to_bool() ? 1 : 0);
    set_dungeon_mode(array[3].to_int(), level, array[1].to_int(), array[4].to_bool());
}

bool is_table_key(std::string_view name) {
    bool found = false;
    store().for_each_table([&](std::string_view table, const auto&) { found = found || table == name; });
    return found;
}

// The battle goes into a document of its own first, and the key is added only if the hook reports
// a battle. A chunk saved outside a battle therefore has no such member.
void write_battle(kdl_writer_t& root) {
    if (kdl_writer_t battle = kdl_writer_begin_object(); store_hooks().write_battle_state(battle)) {
        root.key(key::battle).put_binary(battle.finish());
    }
}

void install(const kdl_value_t& root) {
    store_t& state = store();
    if (root[key::inf].is_array()) {
        read_selectors(root[key::inf]);
    }
    // Runs for every table, present or not: a missing one is given an empty blob and reads as new.
    // The status and dungeon records below are touched only when the chunk has bytes for them.
    state.for_each_table([&](std::string_view name, auto& table) { table.set_blob(root[name].to_binary()); });
    if (const os::byte_view_t blob = root[key::status].to_binary(); !blob.empty()) {
        state.status_record().set_blob(blob);
    }
    if (const os::byte_view_t blob = root[key::dungeon].to_binary(); !blob.empty()) {
        state.dungeon_record().set_blob(blob);
    }
    if (root[key::dung2].is_array()) {
        state.dung2 = read_dung2_record(root[key::dung2]);
    }
    state.result.set_blob(root[key::result].to_binary());
    const os::byte_view_t battle = root[key::battle].to_binary();
    // The store keeps its own copy, since the view does not own its bytes. Without a battle this
    // leaves it empty.
    state.battle.assign(battle.begin(), battle.end());
}

} // namespace

void write_store_state(os::bytes_t& out) {
    store_t& state = store();
    kdl_writer_t root = kdl_writer_begin_object();
    const auto write_table = [&](std::string_view name, auto& table) { root.key(name).put_binary(table.blob()); };

    write_selectors(root.key(key::inf).begin_array());
    state.for_each_table(write_table);
    if (state.status) {
        write_table(key::status, *state.status);
    }
    if (state.dungeon) {
        write_table(key::dungeon, *state.dungeon);
    }
    if (state.dung2) {
        write_dung2_record(root.key(key::dung2).begin_array(), *state.dung2);
    }
    write_table(key::result, state.result);
    write_battle(root);
    root.finish_append(out);
}

bool is_store_state(os::byte_view_t chunk) {
    return kdl_deserialize(chunk).is_object();
}

bool is_whole_store_state(os::byte_view_t chunk) {
    if (!kdl_is_whole(chunk)) {
        return false;
    }
    const kdl_value_t root = kdl_deserialize(chunk);
    if (!root.is_object()) {
        return false;
    }
    // The writer puts each member once and in its own shape: another name, or another shape, is a damaged byte.
    for (const kdl_member_t& member : root.members()) {
        const auto is = [&](std::string_view name) { return member.key == name; };
        if (is(key::inf) || is(key::dung2)) {
            if (!member.value.is_array()) {
                return false;
            }
            continue;
        }
        // Absent members are not refused, because status, dungeon, dung2 and battle are written
        // only when there is one.
        const bool known =
            is(key::status) || is(key::dungeon) || is(key::result) || is(key::battle) || is_table_key(member.key);
        // The ok flag tells an empty blob, which a table may have, from a value that is no blob.
        const kdl_read_t<os::byte_view_t> blob = member.value.read_binary();
        if (!known || !blob.ok) {
            return false;
        }
        // A table may be empty, and then reads as new; a battle is never written empty.
        if ((is(key::battle) || !blob.value.empty()) && !kdl_is_whole(blob.value)) {
            return false;
        }
    }
    return true;
}

std::optional<saved_battle_t> saved_battle_in(os::byte_view_t chunk) {
    const kdl_value_t root = kdl_deserialize(chunk);
    const os::byte_view_t battle = root[key::battle].to_binary();
    if (battle.empty()) {
        return std::nullopt;
    }
    saved_battle_t saved{.document = os::bytes_t(battle.begin(), battle.end())};
    // The table is a document inside the blob, so it is parsed a second time, straight into the
    // result and past the store.
    read_ivalues(saved.ivalues, kdl_deserialize(root[key::ivalue].to_binary()));
    return saved;
}

bool load_script_data_state(os::byte_view_t chunk) {
    const kdl_value_t root = kdl_deserialize(chunk);
    if (!root.is_object()) {
        return false;
    }
    // Comes after the check, so that a refused chunk costs nothing, and before the install, which
    // would otherwise leave the previous game's status or dungeon in place when the chunk has
    // none.
    reset_game_state();
    install(root);
    return true;
}

} // namespace velmora::data
