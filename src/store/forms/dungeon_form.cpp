/*
 * Turns the dungeon record into one flat array and back. A single ordered walk over the record
 * serves both directions: it calls a visitor once per position, and the visitor's overloads choose
 * the stored form by the type of the field. The reading visitor pulls elements through one cursor
 * and the writing one appends to one array, so the two agree only while both handle exactly one
 * element per position. After a load, two engines are moved on by the elapsed time.
 */
#include "store/forms/dungeon_form.h"

#include "foundation/system/elapsed.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"

#include <array>

namespace velmora::data {
namespace {

using engine_t = dungeon_engines_t::engine_t;

/// Two positions that hold no field.
struct gap_t {};
// Written at position 45. The reader steps over that element without comparing it.
struct marker_t {
    static constexpr std::uint32_t value = 0xbeefbeef;
};

/// Hands the 53 positions to the visitor, in order.
void visit_positions(auto& data, auto&& visit) {
    auto& e = data.engines;
    // The comma fold calls the visitor strictly from left to right, so the order of the arguments
    // below is the order in the save. Inserting, dropping or moving one shifts the positions
    // behind it and misreads existing saves.
    const auto each = [&](auto&&... fields) { (visit(fields), ...); };
    each(data.spare_word, data.item_kinds, e.general, e.floor_event, e.critical, e.hit, e.drain, e.heavy_hit);
    each(e.condition[0], e.condition[1], e.duration, e.facing, e.cure[0], e.cure[1]);                           // 9
    each(data.entry_voice_pending, e.kotodama, e.capture, e.chance[0], e.chance[1]);                            // 15
    each(data.givers[0].race_id, data.givers[0].type, data.givers[1].race_id, data.givers[1].type);             // 20
    each(e.item, e.loot, data.return_floor_id, data.voiced_floor_id, e.warp, e.youkon);                         // 24
    each(data.formation, e.summon, gap_t{}, e.wander, e.stray, e.reaction);                                     // 30
    each(data.music_number, data.formation_changed, e.record, data.rescue_count, data.next_trap_turn);          // 36
    each(data.reserve_called, data.y_summon_count, e.placement, data.replacement, marker_t{}, e.guard, e.roll); // 41
    each(data.max_hp_bonus, data.tp_bonus, data.floor_start_word, e.sweets, data.spare_value, e.cremation);     // 48
}

template <class Request>
auto fields_of(Request& request) {
    // The order of the pointers is the order of the stored numbers. A const request gives const
    // pointers, which lets the reader and the writer share this list.
    return std::array{&request.x,
                      &request.z,
                      &request.direction,
                      &request.level.level,
                      &request.level.max_level,
                      &request.level.experience,
                      &request.race_id,
                      &request.serial};
}

/// A state is stored negated once it is revealed. Old saves store only revealed ones, as truth values.
std::optional<item_kind_state_t> read_item_kind(const kdl_value_t& value) {
    using state_t = item_kind_state_t::state_t;
    if (value.is_bool()) {
        return item_kind_state_t{value.to_bool() ? state_t::known : state_t::unknown, true};
    }
    if (const auto number = value.read<std::int32_t>(); number.ok) {
        // Widened to 64 bits first, since negating the lowest 32-bit number would overflow. A
        // stored -3 gives state 3 revealed, a stored 3 gives state 3 not revealed.
        const std::int64_t state = number.value;
        return item_kind_state_t{static_cast<state_t>(static_cast<std::uint8_t>(state < 0 ? -state : state)),
                                 state < 0};
    }
    return std::nullopt;
}

void read_item_kind_map(item_kind_map_t& kinds, const kdl_value_t& root) {
    // Ids and states alternate. An id without a partner at the end is ignored, an id of 0 or an
    // unreadable state is skipped, and a repeated id takes its last readable state.
    for (std::size_t i = 0; i + 1 < root.elements().size(); i += 2) {
        const std::int32_t id = root[i].to_int();
        if (const auto kind = read_item_kind(root[i + 1]); kind && id != 0) {
            kinds[id] = *kind;
        }
    }
}

os::bytes_t write_item_kind_map(const item_kind_map_t& kinds) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const auto& [id, kind] : kinds) {
        const auto state = static_cast<std::int32_t>(kind.state);
        array.put_int(id).put_int(kind.revealed ? -state : state);
    }
    return array.finish();
}

struct position_reader_t {
    kdl_cursor_t cursor;

    // The overloads below that are not templates win for their own types, so this one is left with
    // the plain fields.
    template <class Number>
    void operator()(Number& field) {
        cursor.next_into(field);
    }
    void operator()(gap_t) { cursor.next(); }
    void operator()(marker_t) { cursor.next(); }
    // The present state is passed as the fallback for an element that gives no number.
    void operator()(engine_t& engine) { engine = engine_t(cursor.next().to_uint(engine.state())); }
    // The kinds are a document of their own, packed as binary into one position.
    void operator()(item_kind_map_t& kinds) { read_item_kind_map(kinds, kdl_deserialize(cursor.next().to_binary())); }

    void operator()(placement_map_t& formation) {
        const auto triples = cursor.next().elements();
        for (std::size_t i = 0; i + 2 < triples.size(); i += 3) {
            formation[triples[i].to_int()] = {triples[i + 1].to_uint(), triples[i + 2].to_int()};
        }
    }

    void operator()(std::optional<replacement_request_t>& request) {
        // Only an array creates a request, and it starts from a fresh one. Any other element
        // leaves the optional as it was.
        if (const kdl_value_t& array = cursor.next(); array.is_array()) {
            kdl_cursor_t values(array);
            for (std::int32_t* const field : fields_of(request.emplace())) {
                values.next_into(*field);
            }
        }
    }
};

struct position_writer_t {
    kdl_writer_t& out;

    void operator()(bool field) { out.put_bool(field); }
    void operator()(std::int32_t field) { out.put_int(field); }
    void operator()(std::uint32_t field) { out.put_uint(field); }
    void operator()(double field) { out.put_double(field); }
    void operator()(gap_t) { out.put_null(); }
    void operator()(marker_t) { out.put_uint(marker_t::value); }
    void operator()(engine_t engine) { out.put_uint(engine.state()); }
    void operator()(const item_kind_map_t& kinds) { out.put_binary(write_item_kind_map(kinds)); }

    void operator()(const placement_map_t& formation) {
        if (formation.empty()) {
            out.put_null();
            return;
        }
        kdl_writer_t triples = out.begin_array();
        for (const auto& [id, place] : formation) {
            triples.put_int(id).put_uint(place.cell).put_int(place.direction);
        }
    }

    void operator()(const std::optional<replacement_request_t>& request) {
        if (!request) {
            out.put_null();
            return;
        }
        kdl_writer_t values = out.begin_array();
        for (const std::int32_t* const field : fields_of(*request)) {
            values.put_int(*field);
        }
    }
};

} // namespace

void read_dungeon_data(dungeon_data_t& data, const kdl_value_t& root) {
    if (!root.is_array()) {
        return;
    }
    visit_positions(data, position_reader_t{kdl_cursor_t(root)});
    // Must follow the walk, which sets both engines. At 12.35 seconds tenths is 123, so critical
    // skips 123 % 7 = 4 draws and hit skips 123 % 13 = 6.
    const auto tenths = static_cast<std::uint64_t>(10 * ElapsedSeconds());
    data.engines.critical.discard(tenths % 7);
    data.engines.hit.discard(tenths % 13);
}

os::bytes_t write_dungeon_data(const dungeon_data_t& data) {
    kdl_writer_t array = kdl_writer_begin_array();
    visit_positions(data, position_writer_t{array});
    return array.finish();
}

} // namespace velmora::data
