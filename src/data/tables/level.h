#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>

/// Levels, experience and growth.
namespace velmora::info {

/// Record k of its table describes level k.
struct levelinf_t {
    double defeat_bonus = 0;     ///< Added to the experience that a defeated unit of this level is worth.
    std::int32_t experience = 0; ///< At which the level begins.

    static constexpr std::size_t fld_size = 12;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.defeat_bonus);
        field(0x08, self.experience);
    }
};

inline constinit fld_t<levelinf_t> level_table{u"btLevel"};

/// How the four parameters grow: level n adds base * factor + n * step.
struct growinf_t {
    std::int32_t id = 0;
    std::array<double, 4> factor{};
    std::array<double, 4> step{};

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 72;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x08, self.factor);
        field(0x28, self.step);
    }
};

inline constinit fld_t<growinf_t> growth_table{u"btGrow"};

[[nodiscard]] inline const growinf_t* find_growinf(std::int32_t id) {
    return growth_table.find(id);
}

/// The experience at which a level begins: 0 below level 1, the largest integer beyond the table.
[[nodiscard]] std::int32_t exp_for_level(std::int32_t level);
/// The level that an amount of experience has reached, at least 1.
[[nodiscard]] std::int32_t level_for_exp(std::int32_t experience);

enum class level_cap_kind_t { player = 0, companion = 1, unlimited = 2 };

[[nodiscard]] std::int32_t level_cap_for_kind(level_cap_kind_t kind);

struct level_result_t {
    enum class kind_t { fell = -1, unchanged = 0, rose = 1, new_max = 2 };

    kind_t kind = kind_t::unchanged;
    std::int32_t old_max_level = 0; ///< Both are 0 when nothing changed.
    std::int32_t max_level = 0;

    friend bool operator==(const level_result_t&, const level_result_t&) = default;
};

struct level_record_t {
    std::int32_t level = 1;
    std::int32_t max_level = 1; ///< The highest level ever reached.
    std::int32_t experience = 0;

    /// What becomes of the experience when it is moved into the range of the level.
    enum class mode_t {
        on_change = 0, ///< It is kept as far as possible, and not touched while the level stays.
        reset = 1,     ///< It goes to the start of the level.
        always = 2,    ///< It is kept as far as possible.
    };

    /// A record at the start of a level.
    [[nodiscard]] static level_record_t at_level(std::int32_t level);

    /// Moves the experience into the range of the level, and raises the max level to it.
    void normalize(mode_t mode);
    level_result_t update(std::int32_t new_level, std::int32_t cap, mode_t mode = mode_t::on_change);
    /// Takes the level that goes with the experience.
    level_result_t set_experience(std::int32_t new_experience, std::int32_t cap);

    friend bool operator==(const level_record_t&, const level_record_t&) = default;
};

} // namespace velmora::info
