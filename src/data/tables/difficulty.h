#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace velmora::info {

/// A value that holds for the floor levels up to a threshold.
template <class Value>
struct step_t {
    std::int16_t threshold = 0; ///< 0 ends its table.
    Value value{};

    static constexpr std::size_t fld_size = 2 + fld_size_of<Value>;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.threshold);
        field(0x02, self.value);
    }
};

template <class Value>
using step_table_t = std::array<step_t<Value>, 6>;

/// The value of the first step whose threshold is not below x.
template <class Value>
[[nodiscard]] constexpr Value pick_step_value(std::int32_t x, const step_table_t<Value>& steps,
                                              std::type_identity_t<Value> fallback = {}) {
    for (const step_t<Value>& step : steps) {
        if (step.threshold == 0) {
            break;
        }
        if (step.threshold >= x) {
            return step.value;
        }
    }
    return fallback;
}

/// One value for ordinary stages and one for each special stage; see stage_variant().
template <class Value>
using by_variant_t = std::array<Value, 4>;

enum class difficulty_flag_t {
    reveals_floors = fld_bit(0xc0, 0),
    mp_free = fld_bit(0xc0, 1),
    party_never_falls = fld_bit(0xc0, 2),
    companions_keep_levels = fld_bit(0xc0, 3),
    turn_damage_of_one = fld_bit(0xc0, 4),
    tp_free = fld_bit(0xc0, 5),
    no_experience = fld_bit(0xc0, 6), ///< Levels never change.
};

/// The rules of one difficulty. The defaults are those of a game without a record for difficulty 0.
struct difficultyinf_t {
    std::int32_t id = 0;
    std::int32_t min_tp_increment = 0;
    float tp_factor = 0; ///< The TP clock runs at 1 + this times its speed.
    /// The number of floors of the dungeon; the floor before it is the last one, which drains the player. 0 for none.
    std::int32_t floor_limit = 0;
    float first_spare_factor = 1;
    float experience_factor = 1;
    float reward_factor = 1;
    step_table_t<std::int16_t> enemy_level_offsets{};
    step_table_t<std::int16_t> key_enemy_level_offsets{};

    // A floor takes its items, stops, rewards and growth from the records this many floors away.
    step_table_t<by_variant_t<std::int8_t>> drop_floor_offsets{};
    by_variant_t<std::int8_t> stop_floor_offsets{};
    by_variant_t<std::int8_t> reward_floor_offsets{};
    by_variant_t<std::int8_t> growth_floor_offsets{};

    by_variant_t<float> first_special_item_chances{};
    by_variant_t<float> second_special_item_chances{};
    by_variant_t<float> extra_rewards{};
    by_variant_t<float> token_chances{};
    float second_spare_factor = 1;
    fld_flags_t<difficulty_flag_t, 0xc0, 4> flags;

    [[nodiscard]] constexpr bool has(difficulty_flag_t flag) const { return flags.has(flag); }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 196;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.min_tp_increment);
        field(0x08, self.tp_factor);
        field(0x0c, self.floor_limit);
        field(0x10, self.first_spare_factor);
        field(0x14, self.experience_factor);
        field(0x18, self.reward_factor);
        field(0x1c, self.enemy_level_offsets);
        field(0x34, self.key_enemy_level_offsets);
        field(0x4c, self.drop_floor_offsets);
        field(0x70, self.stop_floor_offsets);
        field(0x74, self.reward_floor_offsets);
        field(0x78, self.growth_floor_offsets);
        field(0x7c, self.first_special_item_chances);
        field(0x8c, self.second_special_item_chances);
        field(0x9c, self.extra_rewards);
        field(0xac, self.token_chances);
        field(0xbc, self.second_spare_factor);
        field(0xc0, self.flags);
    }
};

inline constinit fld_t<difficultyinf_t> difficulty_table{u"btDifficulty"};

/// The record of a difficulty or, without one, the nearest record on its way to 0.
[[nodiscard]] const difficultyinf_t& find_difficultyinf(std::int32_t difficulty);

} // namespace velmora::info
