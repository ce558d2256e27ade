/*
 * Answers questions about a floor by finding its record and following the record's stage id to a
 * name, a related floor or a terrain. An id whose top byte is 0x25 is itself a stage id, which is
 * why several functions test for that first. A lookup that misses ends in 0 or an empty string, so
 * callers have to test the result. Two answers also depend on the state in force: floor_name_ex_of
 * reads the current state word, and drop_table_name reads the dungeon selectors and the
 * difficulty, so they can change from one call to the next.
 */
#include "battle/system/floor_queries.h"

#include "battle/resolve/cells.h"
#include "battle/system/floor_change.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/dungeon_selectors.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "foundation/strings/wide_text.h"
#include "foundation/system/log_stream.h"
#include "foundation/util/points.h"
#include "store/rules/difficulty.h"
#include "store/state/script_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velmora::battle {

namespace {

namespace text_id {
constexpr std::int32_t numbered_floor = 127;
/// Plus the current floor's kind.
constexpr std::int32_t stage_floor = 123;
} // namespace text_id

constexpr std::int32_t entry_id_byte = 0x25;
// Bits 20 to 23 of a stage id. With all four clear, floor_terrain takes the stage id itself as the
// terrain.
constexpr std::uint32_t terrain_bits = 0x00F00000;

// The cast to unsigned makes the shift fill with zeros, so an id with the sign bit set cannot
// bring extra ones into the comparison. 0x25100003 gives 0x25 and passes.
[[nodiscard]] bool is_entry_id(std::int32_t id) {
    return (static_cast<std::uint32_t>(id) >> 24) == entry_id_byte;
}

/// 1 for the first two special stages, 3 for the last, 0 for any other.
[[nodiscard]] std::int32_t mode_of_stage(std::int32_t stage_id) {
    switch (info::stage_variant(stage_id)) {
    case 1:
    case 2: return dungeon_mode::kaerazu;
    case 3: return dungeon_mode::kodoku;
    default: return dungeon_mode::normal;
    }
}

// The name is looked up by stage id, so floors of one stage share it.
[[nodiscard]] const bt_text_t* stage_name(const info::floorinf_t& floor) {
    return bt_text_find(text_group::names, floor.stage_id);
}

// Sixteen chars hold the eight digits of a 32-bit value and the terminator. The digits are plain
// ASCII, so widening them one by one gives valid UTF-16; -1 becomes "ffffffff".
[[nodiscard]] std::u16string hex(std::int32_t id) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(id));
    return {digits, digits + std::char_traits<char>::length(digits)};
}

} // namespace

std::int32_t init_floor(std::int32_t floor_id, std::int32_t with_mode, std::int32_t value, bool flag) {
    std::int32_t mode = dungeon_mode::normal;
    if (with_mode != 0) {
        if (is_entry_id(floor_id)) {
            mode = mode_of_stage(floor_id);
        } else if (const info::floorinf_t* record = info::find_floorinf(floor_id)) {
            mode = mode_of_stage(record->stage_id);
        }
    }
    // Set before the record is looked up, with 1 as a provisional level for a special stage. For
    // such a stage the second call below puts the real variant in its place: variant 3 passes 1
    // here and 3 there.
    set_dungeon_mode(mode, mode != 0 ? 1 : 0, value, flag);

    const info::floorinf_t* record = info::find_floorinf(floor_id);
    if (record == nullptr) {
        log_error(u"floor not found. " + hex(floor_id));
        return 0;
    }
    if (mode != 0) {
        set_dungeon_mode(mode, static_cast<std::int32_t>(info::stage_variant(record->stage_id)), value, flag);
    }
    // A record that could not be applied also gives 0, so 0 does not by itself mean an unknown
    // floor.
    return apply_floor_record(*record) ? record->stage_id : 0;
}

std::u16string floor_name_of(std::int32_t floor_id) {
    const info::floorinf_t* record = info::find_floorinf_by_id(floor_id);
    const bt_text_t* name = record != nullptr ? stage_name(*record) : nullptr;
    if (name == nullptr) {
        return {};
    }
    // The plain-name bit wins when both bits are set. A numbered floor whose format text is
    // missing falls back to the bare name.
    const bool numbered =
        (record->word & info::floor_word::numbered_name) != 0 && (record->word & info::floor_word::plain_name) == 0;
    const bt_text_t* format = numbered ? bt_text_find(text_group::general, text_id::numbered_floor) : nullptr;
    // The format comes from a data file: the formatter checks it against what it is given.
    return format != nullptr ? format_wide_1024(format->wide(), name->wide()) : name->wide();
}

std::u16string floor_name_ex_of(std::int32_t floor_id) {
    const info::floorinf_t* record = info::find_floorinf_by_id(floor_id);
    const bt_text_t* name = record != nullptr ? stage_name(*record) : nullptr;
    if (name == nullptr) {
        return {};
    }
    const auto word = static_cast<std::uint32_t>(data::ivalue_at(floor_value::state_word));
    // Kind 2 asks for text 125. A kind without a text leaves the bare stage name.
    const bt_text_t* format = bt_text_find(text_group::general, text_id::stage_floor + info::floor_word::kind(word));
    return format != nullptr ? format_wide_1024(format->wide(), name->wide(), info::floor_word::number(word))
                             : name->wide();
}

std::int32_t find_entry_floor_serial(std::int32_t floor_id) {
    const info::floorinf_t* record = info::find_floorinf(floor_id);
    if (record == nullptr) {
        return 0;
    }
    if (is_entry_id(floor_id)) {
        return record->id;
    }
    if (!is_entry_id(record->stage_id)) {
        return 0;
    }
    // The stage id serves as a lookup key here, just as an entry id passed in by the caller does
    // above.
    const info::floorinf_t* entry = info::find_floorinf(record->stage_id);
    return entry != nullptr ? entry->id : 0;
}

std::int32_t find_boss_floor_serial(std::int32_t floor_id) {
    const info::floorinf_t* record = info::find_floorinf(floor_id);
    if (record == nullptr) {
        return 0;
    }
    // The search relies on the table keeping the floors of a stage in adjacent rows, because it
    // stops at the first row of another stage. The record must point into this table, as its
    // offset becomes the starting row. A boss floor asked about itself answers with its own id.
    const std::span<const info::floorinf_t> rows = info::floor_table.records();
    const auto first = rows.begin() + (record - rows.data());
    const auto end =
        std::find_if(first, rows.end(), [&](const info::floorinf_t& row) { return row.stage_id != record->stage_id; });
    const auto boss = std::find_if(
        first, end, [](const info::floorinf_t& row) { return info::floor_word::kind(row.word) == floor_kind::boss; });
    return boss != end ? boss->id : 0;
}

stratum::fieldinf_t terrain_of(const info::floorinf_t& floor) {
    return stratum::find_fieldinf(field_key_of_floor(floor));
}

std::int32_t floor_terrain(std::int32_t floor_id) {
    const info::floorinf_t* record = info::find_floorinf_by_id(floor_id);
    if (record == nullptr) {
        return 0;
    }
    if ((static_cast<std::uint32_t>(record->stage_id) & terrain_bits) == 0) {
        return record->stage_id;
    }
    return static_cast<std::int32_t>(terrain_of(*record).id);
}

std::int32_t opposite_dir(const system_t* system, std::int32_t x, std::int32_t z, std::int32_t unit_id) {
    constexpr std::int32_t without_player = 4;
    const auto player = system != nullptr ? system->player() : nullptr;
    if (player == nullptr) {
        return without_player;
    }
    // Script cells lie two below floor cells. Adding in 64 bits keeps the largest script value
    // from overflowing, and an undefined coordinate becomes NaN, which carries through the
    // subtraction into direction_of.
    const auto floor_coordinate = [](std::int32_t script) {
        return script == undefined_coordinate ? std::numeric_limits<float>::quiet_NaN()
                                              : static_cast<float>(std::int64_t{script} + 2);
    };
    math::vec2_t from{floor_coordinate(x), floor_coordinate(z)};
    if (const info::unitinf_t* record = info::find_unitinf(unit_id)) {
        // Moves from the unit's first cell to its middle: size 3 at script cell 5 gives 7, then 8.
        // An unknown unit counts as one cell.
        const float half = static_cast<float>(std::max(record->size - 1, 0)) * 0.5f;
        from.x += half;
        from.y += half;
    }
    const math::vec2_t to = rect_center(player->area());
    return logic::direction_of({to.x - from.x, to.y - from.y});
}

std::u16string drop_table_name() {
    const dungeon_selectors_t& selectors = dungeon_selectors();
    const std::int32_t level = selectors.level;
    // Stands when no mode and level pair below matches, for example kaerazu with level 4.
    const char16_t* dungeon = u"droppedinf_nml_dungeon_t";
    if (selectors.mode == dungeon_mode::kaerazu && level == 1) {
        dungeon = u"droppedinf_kaeraz1_t";
    } else if (selectors.mode == dungeon_mode::kaerazu && (level == 2 || level == 3)) {
        dungeon = u"droppedinf_kaeraz2_t";
    } else if (selectors.mode == dungeon_mode::kodoku && level >= 1 && level <= 3) {
        dungeon = u"droppedinf_kodoku1_t";
    }
    const std::int32_t difficulty = data::chosen_difficulty();
    // The tests run from the exact values to the open range: 0 and both ones are taken first, so
    // the last branch sees -2 and below, and 2 and above keep this default.
    const char16_t* rules = u"droppedinf_nightmare_t";
    if (difficulty == 0) {
        rules = u"droppedinf_normal_t";
    } else if (difficulty == 1 || difficulty == -1) {
        rules = u"droppedinf_easy_t";
    } else if (difficulty < 0) {
        rules = u"droppedinf_veryeasy_t";
    }
    return format_wide_1024(u"%s+%s", dungeon, rules);
}

} // namespace velmora::battle
