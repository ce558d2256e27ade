#pragma once

#include "data/tables/master.h"
#include "data/tables/parameter_words.h"
#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <span>

namespace velmora::info {

enum class passive_flag_t {
    cleansable = fld_bit(0x2c, 0),
    shared = fld_bit(0x2c, 1),          ///< From a worn item, it also acts for the units that do not wear it.
    source_inverted = fld_bit(0x2c, 2), ///< Applies while its source is absent; a support passive then names no skill.
};

/// One lasting effect of a unit, an item, a seal, a skill or a condition.
struct passiveinf_t {
    std::int32_t id = 0;        ///< Of what grants it.
    std::int32_t serial = 0;    ///< Tells the records of one id apart, in saves too.
    std::int32_t source_id = 0; ///< The condition or skill that it depends on, or 0.
    std::int32_t kind = 0;
    parameter_words_t<4> params;
    ranged_entry_t ability; ///< The first three parameter words, as the kinds that grant a skill by level read them.
    /// An amount and a rate for most kinds; for some, one value for each rank of unit.
    std::array<float, 3> values{};
    fld_flags_t<passive_flag_t, 0x2c, 4> flags;

    [[nodiscard]] constexpr bool has(passive_flag_t flag) const { return flags.has(flag); }
    [[nodiscard]] constexpr float amount() const { return values[0]; }
    [[nodiscard]] constexpr float rate() const { return values[1]; }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 48;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.serial);
        field(0x08, self.source_id);
        field(0x0c, self.kind);
        field(0x10, self.params); // 0x10, 0x14, 0x18, 0x1c
        field.overlay(0x10, self.ability, self.ability.id != 0);
        field(0x20, self.values); // 0x20, 0x24, 0x28
        field(0x2c, self.flags);
    }
};

inline constinit fld_t<passiveinf_t> passive_table{u"btPassive"};

/// All records of an id, in file order.
[[nodiscard]] inline std::span<const passiveinf_t> find_passives(std::int32_t id) {
    return passive_table.equal_range(id);
}

/// A list that holds id loses removed_id.
struct removerinf_t {
    std::int32_t id = 0;
    std::int32_t removed_id = 0;

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 8;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.removed_id);
    }
};

inline constinit fld_t<removerinf_t> remover_table{u"btRemover"};

} // namespace velmora::info
