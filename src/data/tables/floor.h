#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace velmora::info {

/// The word that says where in a stage a floor is. Script value 6 holds an adjusted copy for the current floor.
namespace floor_word {

inline constexpr std::uint32_t numbered_name = 1u << 24;
inline constexpr std::uint32_t before_boss = 1u << 25; ///< A boss floor that was entered as kind 2.
inline constexpr std::uint32_t starts_at_boss = 1u << 26;
inline constexpr std::uint32_t own_room_size = 1u << 29;
inline constexpr std::uint32_t plain_name = 1u << 30;

inline constexpr int boss_kind = 3;

[[nodiscard]] constexpr int number(std::uint32_t word) {
    return word & 0xffff;
}

[[nodiscard]] constexpr int kind(std::uint32_t word) {
    return word >> 16 & 0xff;
}

[[nodiscard]] constexpr std::uint32_t with_kind(std::uint32_t word, std::uint8_t kind) {
    return (word & 0xff00ffff) | std::uint32_t{kind} << 16;
}

} // namespace floor_word

inline constexpr std::int32_t first_special_stage = 0x25100008;
inline constexpr std::int32_t last_special_stage = 0x2510000a;

/// 1 to 3 for the special stages, 0 for any other.
[[nodiscard]] constexpr std::size_t stage_variant(std::int32_t stage_id) {
    const bool special = stage_id >= first_special_stage && stage_id <= last_special_stage;
    return special ? 1 + (stage_id - first_special_stage) : 0;
}

enum class floor_flag_t {
    first_weight_cap = fld_bit(0x9c, 0),
    second_weight_cap = fld_bit(0x9c, 1),
    no_events = fld_bit(0x9c, 2),
    passive_79_everywhere = fld_bit(0x9d, 1), ///< Passive 79 holds on every cell, not only where its object lies.
    scaled_tp_clock = fld_bit(0x9d, 2),       ///< btConfig 110 speeds the TP clock up.
};

using count_range_t = fld_range_t<std::int8_t>;

struct floorinf_t {
    std::int32_t id = 0; ///< The floors of one dungeon share id / 1000.
    std::int32_t level = 0;
    std::int32_t stage_id = 0; ///< Also the text id of its name.
    std::uint32_t word = 0;    ///< See floor_word.
    std::int32_t layout_id = 0;
    std::string field_name;
    fld_range_t<std::int16_t> weapon_levels;
    fld_range_t<std::int16_t> protector_levels;
    std::array<count_range_t, 13> item_counts{}; ///< The total, then the categories 1 to 12.
    count_range_t trap_count;
    std::array<count_range_t, 2> stop_counts{}; ///< For the two passes of their placement.
    std::array<float, 2> reward_percents{};     ///< The normal one and the alternative one.
    std::array<std::int8_t, 2> reward_counts{}; ///< For a normal enemy and for a special one.
    count_range_t enemy_count;
    std::int16_t spawn_period = 0; ///< Turns between reinforcements; none unless above 0.
    count_range_t spawn_count;
    std::array<float, 16> race_weights{}; ///< In the record with race_header_id, the race of each column.
    fld_flags_t<floor_flag_t, 0x9c, 4> flags;

    static constexpr std::int32_t race_header_id = std::numeric_limits<std::int32_t>::min();

    [[nodiscard]] constexpr bool has(floor_flag_t flag) const { return flags.has(flag); }
    // With floor_word::own_room_size, the halves of the layout id are a size.
    [[nodiscard]] constexpr std::int16_t room_size_x() const { return static_cast<std::int16_t>(layout_id); }
    [[nodiscard]] constexpr std::int16_t room_size_z() const { return static_cast<std::int16_t>(layout_id >> 16); }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 160;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.level);
        field(0x08, self.stage_id);
        field(0x0c, self.word);
        field(0x10, self.layout_id);
        field(0x14, self.field_name, 16);
        field(0x24, self.weapon_levels);
        field(0x28, self.protector_levels);
        field(0x2c, self.item_counts);
        field(0x46, self.trap_count);
        field(0x48, self.stop_counts);
        field(0x4c, self.reward_percents);
        field(0x54, self.reward_counts);
        field(0x56, self.enemy_count);
        field(0x58, self.spawn_period);
        field(0x5a, self.spawn_count);
        field(0x5c, self.race_weights);
        field(0x9c, self.flags);
    }
};

/// Loading caps the weight of the race column that btConfig names on the floors that ask for it.
extern fld_t<floorinf_t> floor_table;

[[nodiscard]] inline const floorinf_t* find_floorinf_by_id(std::int32_t id) {
    return floor_table.find(id);
}

/// By floor id, or the first floor of a stage id.
[[nodiscard]] const floorinf_t* find_floorinf(std::int32_t id);

/// No rule reads more than the key of these records.
struct mazeinf_t {
    std::int32_t id = 0;

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 136;
    static void fld_fields(auto& self, auto&& field) { field(0x00, self.id); }
};

inline constinit fld_t<mazeinf_t> maze_table{u"btMaze"};

} // namespace velmora::info
