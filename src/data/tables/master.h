#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

/// Which skills a race has at which level, and which deviltry skills the party has.
namespace velmora::info {

/// A skill and the levels at which it is known.
struct ranged_entry_t {
    std::int32_t id = 0;   ///< 0 marks an unused slot.
    std::int16_t from = 0; ///< When it is open, the skill is learned by youriki instead, at rank to.
    std::int16_t to = 0;   ///< Exclusive.
    float rate = 0;

    static constexpr std::int16_t open = 0x7fff;

    static constexpr std::size_t fld_size = 12;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.from);
        field(0x06, self.to);
        field(0x08, self.rate);
    }
};

struct entry_ref_t {
    const ranged_entry_t* entry = nullptr;
    std::int32_t count = 0;
    bool enabled = true;
};

struct masterinf_t {
    std::int32_t id = 0; ///< Of a race.
    std::array<ranged_entry_t, 10> entries{};

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 128;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x08, self.entries);
    }
};

inline constinit fld_t<masterinf_t> master_table{u"btMaster"};

[[nodiscard]] inline const masterinf_t* find_masterinf(std::int32_t id) {
    return master_table.find(id);
}

/// The entries of a race whose range holds the level, and those that are learned by a rank of max_level or less.
[[nodiscard]] std::vector<entry_ref_t> master_entries_for_level(std::int32_t id, std::int32_t level,
                                                                std::int32_t max_level);

struct deviltryinf_t {
    std::int32_t id = 0;              ///< Of a skill.
    std::uint16_t required_level = 0; ///< The party's deviltry level, which counts its companions.
    std::uint16_t count = 0;          ///< The steps of DP gain that it takes at least to reach the skill.
    std::int32_t reset_marker = 0;    ///< When not 0, loading makes the entry the skill itself, at every level.
    ranged_entry_t entry;

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 28;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x06, self.required_level);
        field(0x0a, self.count);
        field(0x0c, self.reset_marker);
        field(0x10, self.entry);
    }
};

extern fld_t<deviltryinf_t> deviltry_table;

/// The deviltry skills of one level. It points into the deviltry table, so it must not outlive a reset.
struct deviltry_view_t {
    std::vector<entry_ref_t> entries;    ///< In the skills' file order, then those without a DP cost.
    std::int32_t top = 0;                ///< The highest DP cost.
    std::map<std::int32_t, float> steps; ///< For each DP cost, the gain per step on the way up to it.
};

[[nodiscard]] deviltry_view_t build_deviltry_view(std::int32_t level);

} // namespace velmora::info
