/*
 * Decides which floor follows the current one, what kind it is, and which weather event it gets.
 * The state lives in the store's script values: next_floor either changes only the kind bits of
 * the state word and stays on the same floor id, or finds the next table record and hands it to
 * apply_floor_record, which writes id, level and word together. roll_floor_event then works from a
 * floor context and the field record, and remembers the kinds already met in a script value.
 * Random draws come from the dungeon's own engines, so the number of draws affects later results.
 */
#include "battle/system/floor_change.h"

#include "data/config.h"
#include "data/dungeon_selectors.h"
#include "data/random/draws.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "foundation/strings/conversions.h"
#include "store/records/dungeon_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/field_pieces.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {

namespace config_id {
constexpr std::int32_t detour_chance = 85;
constexpr std::int32_t first_boss_size = 237;
} // namespace config_id

constexpr double default_detour_chance = 0.5;
constexpr std::uint32_t kind_shift = 16;
constexpr std::int32_t default_boss_side = 9;
constexpr std::int32_t boss_size_bits = 5;

std::uint32_t state_word() {
    return static_cast<std::uint32_t>(data::ivalue_at(floor_value::state_word));
}

void store_state_word(std::uint32_t word) {
    data::set_ivalue(floor_value::state_word, static_cast<std::int32_t>(word));
}

std::int32_t kind_of(std::uint32_t word) {
    // A word of 0x00030001 gives kind 3.
    return static_cast<std::int32_t>(word >> kind_shift & 0xFFu);
}

std::uint32_t with_kind(std::uint32_t word, std::int32_t kind) {
    return info::floor_word::with_kind(word, static_cast<std::uint8_t>(kind));
}

double detour_chance() {
    const config_cell_t* cell = config_cell(config_id::detour_chance);
    return cell != nullptr ? config_double(*cell, default_detour_chance) : default_detour_chance;
}

// A pending request or a chance of 1 or more decides without a draw, and so does a chance of 0 or
// less, or NaN. Only chances in between advance the general engine; with 0.5, a draw of 0.49 takes
// the detour and 0.5 does not.
bool detour_taken() {
    if (data::ivalue_at(floor_value::detour_request) != 0) {
        return true;
    }
    const double p = detour_chance();
    if (p >= 1.0) {
        return true;
    }
    if (!(p > 0.0)) {
        return false;
    }
    auto& engine = data::engine_of(data::edit_dungeon_data().engines, data::dungeon_word_t::general);
    return p > uniform_real_53(engine);
}

/// Kind k of the floor's events with the field's chance c.
bool event_occurs(std::int32_t k, float chance, std::int32_t floor_kind_now, floor_event_t& event) {
    if (!(chance > 0.0f)) {
        return false;
    }
    const auto met = static_cast<std::uint32_t>(data::ivalue_at(floor_value::events_met));
    const std::uint32_t bit = 1u << k;
    // The first meeting needs only a chance above 0 and uses no draw. Kind 2 is remembered as bit
    // value 4, and flag 1 marks the event as a first meeting.
    if ((met & bit) == 0) {
        data::set_ivalue(floor_value::events_met, static_cast<std::int32_t>(met | bit));
        event.flags |= 1u;
        event.kind = static_cast<std::uint8_t>(k);
        return true;
    }
    // On a boss floor a positive chance is as good as certain, and the engine is not advanced.
    bool occurs = floor_kind_now == floor_kind::boss || chance >= 1.0f;
    if (!occurs) {
        auto& engine = data::engine_of(data::edit_dungeon_data().engines, data::dungeon_word_t::floor_event);
        occurs = static_cast<double>(chance) > uniform_real_53(engine);
    }
    if (occurs) {
        event.kind = static_cast<std::uint8_t>(k);
    }
    return occurs;
}

} // namespace

bool next_floor(bool advance_from_kind2, bool allow_detour, bool enter_kind4) {
    const std::int32_t floor_id = data::ivalue_at(floor_value::floor_id);
    std::uint32_t word = state_word();
    const std::int32_t override_id = data::ivalue_at(floor_value::floor_override);
    // The override was read just above and serves for one call only; it is used up even if a
    // branch below returns before looking at it.
    data::set_ivalue(floor_value::floor_override, 0);
    data::dungeon_data_t& dungeon = data::edit_dungeon_data();
    dungeon.reserve_called = false;
    dungeon.y_summon_count = 0;

    if (word == 0) {
        return false;
    }
    const std::int32_t kind = kind_of(word);
    if (enter_kind4) {
        store_state_word(with_kind(word, floor_kind::side));
        return true;
    }
    if (allow_detour) {
        // The floor id stays as it is during a detour. The next call finds kind detour, which no
        // branch here handles, and so goes on to the floor after that id.
        if (kind == floor_kind::own && detour_taken()) {
            store_state_word(with_kind(word, floor_kind::detour));
            data::edit_dungeon_data().return_floor_id = floor_id;
            return true;
        }
        if (kind == floor_kind::boss) {
            data::set_ivalue(floor_value::detour_request, 0);
            return true;
        }
    }
    // The boss stage shares the floor id with the stage before it, so only the kind and its marker
    // bit change. With advance_from_kind2 set, the boss stage is passed over and the table search
    // below runs instead.
    if (kind == floor_kind::before_boss && !advance_from_kind2) {
        word = with_kind(word, floor_kind::boss) & ~info::floor_word::before_boss;
        store_state_word(word);
        data::set_ivalue(floor_value::detour_request, 0);
        return true;
    }
    if (kind == floor_kind::side) {
        store_state_word(with_kind(word, floor_kind::own));
        data::set_ivalue(floor_value::detour_request, 0);
        return true;
    }
    // One less than the override makes the search for a greater id find the override itself: 12
    // becomes key 11, which finds floor 12, or the next higher id if 12 is absent. The 64-bit
    // subtraction cannot overflow.
    const std::int64_t key = override_id != 0 ? std::int64_t{override_id} - 1 : floor_id;
    // The table's header row holds the smallest id, so no floor lies below it.
    const auto* next = floor_after(static_cast<std::int32_t>(std::max<std::int64_t>(key, INT32_MIN)));
    if (next == nullptr) {
        return false;
    }
    data::set_ivalue(floor_value::detour_request, 0);
    return apply_floor_record(*next);
}

bool apply_floor_record(const info::floorinf_t& record) {
    std::uint32_t word = record.word;
    if (kind_of(word) == floor_kind::boss && (word & info::floor_word::starts_at_boss) == 0) {
        word = with_kind(word, floor_kind::before_boss) | info::floor_word::before_boss;
    }
    // This must follow the step above, because it tests the kind that step may have just set. With
    // a selector level above 0, such a boss floor goes straight back to the boss kind and has no
    // stage before it.
    if (kind_of(word) == floor_kind::before_boss && dungeon_selectors().level > 0) {
        word = with_kind(word, floor_kind::boss) & ~info::floor_word::before_boss;
    }
    data::set_ivalue(floor_value::floor_level, record.level);
    data::set_ivalue(floor_value::floor_id, record.id);
    store_state_word(word);
    if (kind_of(word) != floor_kind::detour) {
        data::set_ivalue(floor_value::detour_request, 0);
    }
    return true;
}

const info::floorinf_t* floor_after(std::int32_t key) {
    const auto records = info::floor_table.records();
    // The binary search needs the records sorted by ascending id. With ids 10, 20 and 30, key 20
    // finds 30 and key 30 finds nothing.
    const auto found = std::upper_bound(records.begin(), records.end(), key,
                                        [](std::int32_t k, const info::floorinf_t& record) { return k < record.id; });
    return found == records.end() ? nullptr : &*found;
}

std::string field_key_of_floor(const info::floorinf_t& record) {
    return stratum::field_path_string(acp_to_wide(record.field_name));
}

std::optional<stratum::fieldinf_t> field_record_of_floor(const info::floorinf_t& record) {
    std::string name = field_key_of_floor(record);
    // Only the letters a to z are raised, so the key does not depend on the locale.
    std::ranges::transform(name, name.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    const stratum::fieldinf_t* found = stratum::field_table.find(name);
    return found != nullptr ? std::optional<stratum::fieldinf_t>{*found} : std::nullopt;
}

floor_event_t roll_floor_event(const floor_context_t& context) {
    floor_event_t event;
    const std::int32_t kind = context.kind();
    if (kind == floor_kind::before_boss || context.mode == 3 || context.record == nullptr) {
        return event;
    }
    const std::optional<stratum::fieldinf_t> field = field_record_of_floor(*context.record);
    if (!field) {
        return event;
    }
    // Set before the checks that suppress events, so an always-wet field keeps this flag on floors
    // without events.
    if (field->has(stratum::field_flag_t::always_wet)) {
        event.flags |= 2u;
    }
    if ((field->has(stratum::field_flag_t::no_events_on_boss_floors) && kind == floor_kind::boss) ||
        context.record->has(info::floor_flag_t::no_events)) {
        return event;
    }
    // Snow is tried first, and rain only if snow does not occur, so a floor gets at most one of
    // them. Snow on an always-wet field leaves both flags, 2 and 4, set.
    if (event_occurs(2, field->snow_chance, kind, event)) {
        event.flags |= 4u;
    } else if (event_occurs(1, field->rain_chance, kind, event)) {
        event.flags |= 2u;
    }
    return event;
}

std::optional<std::array<std::int32_t, 2>> boss_room_size(std::uint8_t size_bits) {
    // Only the low five bits name sizes; a value of 0x20 therefore counts as naming none.
    if ((size_bits & ((1u << boss_size_bits) - 1)) == 0) {
        return std::nullopt;
    }
    std::array<std::int32_t, 2> size{default_boss_side, default_boss_side};
    for (std::int32_t k = 0; k < boss_size_bits; ++k) {
        if ((size_bits & (1u << k)) != 0) {
            // Each bit owns two neighbouring settings, width index first: bit 3 reads 243 and 244.
            // Higher bits are read later and replace the size from lower ones, and the size so far
            // is passed as the fallback.
            size[0] = config_int_or(config_id::first_boss_size + 2 * k, size[0]);
            size[1] = config_int_or(config_id::first_boss_size + 2 * k + 1, size[1]);
        }
    }
    return size;
}

} // namespace velmora::battle
