#pragma once

#include "klib/fld.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The scenery of floors, and the parameters of their generator.
namespace velmora::stratum {

enum class field_flag_t {
    alternative_field_mode = fld_bit(0x28, 0), ///< The scene draws it in mode 5, not 1.
    wide_frame = fld_bit(0x28, 2),
    always_wet = fld_bit(0x28, 3), ///< Sets the event flag that rain sets.
    widest_frame = fld_bit(0x28, 4),

    allows_stop_1011 = fld_bit(0x2a, 0),
    allows_stop_1014 = fld_bit(0x2a, 1),
    allows_stop_1015 = fld_bit(0x2a, 2),
    allows_stop_1013 = fld_bit(0x2a, 3),
    allows_stop_1016 = fld_bit(0x2a, 5),
    no_events_on_boss_floors = fld_bit(0x2a, 6),
};

struct fieldinf_t {
    std::uint32_t id = 0; ///< Of its terrain.
    std::string name;     ///< Upper case once loaded. The record without a name is the default record.
    double shadow = 0;    ///< The strength of the units' shadows; NaN stands for the default record's.
    float rain_chance = 0;
    float snow_chance = 0;
    fld_flags_t<field_flag_t, 0x28, 3> flags;
    std::uint8_t boss_room_sizes = 0; ///< Bits 0 to 4 each name a size in btConfig, and the highest one wins.

    /// The record with this id is named ":", whatever the file says.
    static constexpr std::uint32_t placeholder_id = 0x2dffffff;

    [[nodiscard]] constexpr bool has(field_flag_t flag) const { return flags.has(flag); }

    [[nodiscard]] std::string_view fld_key() const { return name; }
    static constexpr std::size_t fld_size = 44;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.name, 16);
        field(0x14, self.shadow);
        field(0x1c, self.rain_chance);
        field(0x20, self.snow_chance);
        field(0x28, self.flags);
        field(0x2b, self.boss_room_sizes);
    }
};

extern fld_t<fieldinf_t> field_table;

/// The record without a name, or one of zeros.
[[nodiscard]] const fieldinf_t& default_field_record();

/// The record of a name in any case, with its shadow filled in; for an unknown name the default record.
[[nodiscard]] fieldinf_t find_fieldinf(std::string_view name);

struct roominf_t {
    std::uint32_t id = 0; ///< Of a layout.
    // In blocks.
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    std::int32_t room_min_cols = 0;
    std::int32_t room_min_rows = 0;
    std::int32_t room_max_cols = 0;
    std::int32_t room_max_rows = 0;
    std::int32_t room_count_min = 0;
    std::int32_t room_count_max = 0;
    // In cells.
    std::int32_t block_min_width = 0;
    std::int32_t block_min_height = 0;
    std::int32_t block_max_width = 0;
    std::int32_t block_max_height = 0;
    std::int32_t room_min_width = 0;
    std::int32_t room_min_height = 0;
    std::int32_t plain_width = 0;
    std::int32_t plain_height = 0;

    [[nodiscard]] std::uint32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 68;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.cols);
        field(0x08, self.rows);
        field(0x0c, self.room_min_cols);
        field(0x10, self.room_min_rows);
        field(0x14, self.room_max_cols);
        field(0x18, self.room_max_rows);
        field(0x1c, self.room_count_min);
        field(0x20, self.room_count_max);
        field(0x24, self.block_min_width);
        field(0x28, self.block_min_height);
        field(0x2c, self.block_max_width);
        field(0x30, self.block_max_height);
        field(0x34, self.room_min_width);
        field(0x38, self.room_min_height);
        field(0x3c, self.plain_width);
        field(0x40, self.plain_height);
    }
};

inline constinit fld_t<roominf_t> room_table{u"btRoom"};

} // namespace velmora::stratum
