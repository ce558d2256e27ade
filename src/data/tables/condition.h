#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>

namespace velmora::info {

enum class condition_flag_t {
    kept = fld_bit(0x32, 1), ///< Survives when a unit's passing conditions are dropped.
    spares_companions = fld_bit(0x32, 2),
    ailment = fld_bit(0x32, 3),     ///< Counts for passives that ask for any condition.
    breaks_ward = fld_bit(0x32, 4), ///< The ward is passive 38.
    fixed_duration = fld_bit(0x32, 5),
    transferable = fld_bit(0x32, 6),
    generally_resisted = fld_bit(0x32, 7), ///< By resistances that name no condition.

    harmful = fld_bit(0x33, 0),
    key_rank_on_boss_floors = fld_bit(0x33, 1),
    forbids_hiding = fld_bit(0x33, 2),
    marked = fld_bit(0x33, 4),
    copied_to_friends = fld_bit(0x33, 5),
    copied_to_foes = fld_bit(0x33, 6),
    tracking = fld_bit(0x33, 7),

    shown_in_companion_sheet = fld_bit(0x34, 0),
    stopped_by_ward = fld_bit(0x34, 1),
    can_be_held = fld_bit(0x34, 2), ///< Its countdown can pause, and its end is reported.
    shows_mark_2 = fld_bit(0x34, 6),
    shows_mark_4 = fld_bit(0x34, 7),
};

using condition_flags_t = fld_flags_t<condition_flag_t, 0x32, 4>;

/// A timed state of a unit. What it does is told by the passive records under the same id.
struct conditioninf_t {
    std::int32_t id = 0;
    std::array<std::int32_t, 3> cancels{};      ///< Condition ids, or 0.
    std::array<std::int32_t, 2> reflected_as{}; ///< What the giver gets when it is reflected, or 0.
    /// In turns, by the effect's power and then by the receiver's rank.
    std::array<std::array<fld_range_t<std::int16_t>, 3>, 2> durations{};
    std::int8_t same_side_adjustment = 0;
    std::int8_t other_side_adjustment = 0;
    condition_flags_t flags;

    static constexpr std::int16_t unlimited_duration = 0x7fff;

    [[nodiscard]] constexpr bool has(condition_flag_t flag) const { return flags.has(flag); }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 54;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.cancels);
        field(0x10, self.reflected_as);
        field(0x18, self.durations);
        field(0x30, self.same_side_adjustment);
        field(0x31, self.other_side_adjustment);
        field(0x32, self.flags);
    }
};

inline constinit fld_t<conditioninf_t> condition_table{u"btCondition"};

[[nodiscard]] inline const conditioninf_t* find_conditioninf(std::int32_t id) {
    return condition_table.find(id);
}

} // namespace velmora::info
