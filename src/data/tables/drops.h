#pragma once

#include "data/dungeon_selectors.h"
#include "data/random/weighted_list.h"
#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <vector>

/// What can appear on a floor. One table is chosen by the dungeon selectors and one by the difficulty, whose enabled
/// records replace those of the first with the same id. Below, x is the floor level that the records are tested for.
namespace velmora::info {

/// A rate in percent that changes evenly over a range of x.
struct rate_row_t {
    std::int16_t from = 0;
    std::int16_t to = 0; ///< Inclusive.
    std::int16_t rate_at_from = 0;
    std::int16_t rate_at_to = 0;

    static constexpr std::size_t fld_size = 8;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.from);
        field(0x02, self.to);
        field(0x04, self.rate_at_from);
        field(0x06, self.rate_at_to);
    }
};

/// The dungeons in which a record of a difficulty's table is enabled.
enum class drop_mode_t {
    normal = fld_bit(0x20, 0),
    kaerazu_first_level = fld_bit(0x20, 4),
    kaerazu_later_levels = fld_bit(0x20, 5),
    kodoku = fld_bit(0x20, 7),
};

/// The record of all nine drop tables.
struct droppedinf_t {
    std::int32_t id = 0;
    // It is a fixed drop at first, at first + step and so on up to last.
    std::int16_t first = 0;
    std::int16_t last = 0;
    std::int32_t step = 0;
    std::array<rate_row_t, 2> rates{}; ///< Its weight as a random drop.
    fld_flags_t<drop_mode_t, 0x20, 1> modes;

    [[nodiscard]] bool is_fixed_at(std::int32_t x) const;
    [[nodiscard]] bool is_enabled(const dungeon_selectors_t& selectors) const;

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 36;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.first);
        field(0x06, self.last);
        field(0x08, self.step);
        field(0x10, self.rates);
        field(0x20, self.modes);
    }
};

using drop_table_t = fld_t<droppedinf_t>;

inline constinit drop_table_t normal_dungeon_drops{u"btDropped"};
inline constinit drop_table_t kaerazu_first_drops{u"btDroppedkaeraz1"};
inline constinit drop_table_t kaerazu_later_drops{u"btDroppedkaeraz2"};
inline constinit drop_table_t kodoku_drops{u"btDroppedkodoku1"};
inline constinit drop_table_t very_easy_drops{u"btDroppedveryeasy"};
inline constinit drop_table_t easy_drops{u"btDroppedeasy"};
inline constinit drop_table_t normal_drops{u"btDroppednormal"};
inline constinit drop_table_t hard_drops{u"btDroppedhard"};
inline constinit drop_table_t nightmare_drops{u"btDroppednightmare"};

/// The table of the current dungeon selectors.
[[nodiscard]] drop_table_t& drop_table_by_mode();
[[nodiscard]] drop_table_t& drop_table_by_difficulty(std::int32_t difficulty);

[[nodiscard]] const droppedinf_t* drop_table_find_by_mode(std::int32_t id);
[[nodiscard]] const droppedinf_t* drop_table_find_by_difficulty(std::int32_t id, std::int32_t difficulty);

/// A record's weight at x, as a fraction that is never negative.
[[nodiscard]] double interpolate_rate(const droppedinf_t& record, std::int32_t x);

/// The records in force: the enabled ones of the difficulty's table, then those of the mode's that they do not replace.
[[nodiscard]] std::vector<const droppedinf_t*> drop_records_in_force(std::int32_t difficulty);

using drop_ids_t = std::vector<std::int32_t>;
using drop_weights_t = weighted_list_t<std::int32_t>;

// The fixed drops at x, of one class of id each.

/// Appends the units.
void visit_drops_class0(std::int32_t x, std::int32_t difficulty, drop_ids_t& ids);
/// The traps.
[[nodiscard]] drop_ids_t collect_drops(std::int32_t x, std::int32_t difficulty);
/// The ids of the negative, the neutral or the positive drop class.
[[nodiscard]] drop_ids_t collect_drops_by_sign(std::int32_t x, std::int32_t difficulty, std::int32_t sign);
/// The items, and any other id that is not negative.
[[nodiscard]] drop_ids_t collect_other_drops(std::int32_t x, std::int32_t difficulty);

// The random drops at x, of the same four classes.

[[nodiscard]] drop_weights_t build_drop_list_class0(std::int32_t x, std::int32_t difficulty);
[[nodiscard]] drop_weights_t build_drop_list_class1(std::int32_t x, std::int32_t difficulty);
[[nodiscard]] drop_weights_t collect_drop_weights(std::int32_t x, std::int32_t difficulty, std::int32_t sign);
[[nodiscard]] drop_weights_t build_drop_list(std::int32_t x, std::int32_t difficulty);

} // namespace velmora::info
