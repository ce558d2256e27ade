#pragma once

#include "battle/resolve/cells.h"
#include "klib/kdl_value.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// The range table, from the document "btRange": for every range id and user size, the offsets of the cells around
/// the user's top-left cell in which a skill can act, per facing direction, and the flags that filter them on the
/// floor. It loads on the first lookup and lasts for the run.
namespace velmora::battle::logic {

/// Flag bits of a range entry.
namespace range_flag {
inline constexpr std::uint32_t option_flag1 = 0x2;
inline constexpr std::uint32_t connected = 0x100;
inline constexpr std::uint32_t open_only = 0x200;
inline constexpr std::uint32_t same_room = 0x400;
inline constexpr std::uint32_t line_reach = 0x800;
inline constexpr std::uint32_t modifier_steps = 0x1000;
inline constexpr std::uint32_t far_anchor = 0x2000;
inline constexpr std::uint32_t beam = 0x4000;
inline constexpr std::uint32_t adjacent_solid = 0x8000;
inline constexpr std::uint32_t companion_steps = 0x10000;
inline constexpr std::uint32_t mirror_diagonals = 0x20000;
} // namespace range_flag

/// Option bits of a reference to another entry.
namespace range_option {
/// Drops the offsets inside the referenced entry's own footprint.
inline constexpr std::int32_t no_footprint = 0x1;
/// Sets option_flag1 on the referencing entry.
inline constexpr std::int32_t flag1 = 0x2;
} // namespace range_option

/// List kinds: every offset, or those on a row, a column or a diagonal.
namespace range_list {
inline constexpr std::int32_t all = 0;
inline constexpr std::int32_t straight = 1;
} // namespace range_list

/// The largest direction that a lookup accepts; it stands for no facing and gives directional entries nothing.
inline constexpr std::int32_t range_direction_limit = 8;

/// Which entry a use asks for: the range id, and the user's modifiers for the skill as step value -> count.
struct range_query_t {
    std::int32_t id = 0;
    std::map<std::int32_t, std::int32_t> modifiers;
    /// From the skill record; the lookup does not read it.
    bool flag = false;
};

/// One entry of the table.
struct rangeinf_t {
    /// The offsets as loaded; several entries may share them, so nothing is ever written into them.
    struct offsets_t {
        /// Lists for directions 0 and 1, or none for an entry that does not turn.
        std::optional<std::array<cell_list_t, 2>> by_direction;
        /// The one list of an entry that does not turn.
        cell_list_t plain;
    };

    std::int32_t id = 0;
    std::int32_t volume = 0;
    std::uint32_t flags = 0;
    std::shared_ptr<const offsets_t> offsets;

    [[nodiscard]] bool directional() const { return offsets && offsets->by_direction.has_value(); }
    [[nodiscard]] bool has_offsets() const;

    /// The offsets for one list kind and direction, derived on first use and kept with this entry: the turned
    /// lists depend on the entry's own volume, so entries that share loaded offsets never share them.
    [[nodiscard]] const cell_list_t& direction_list(std::int32_t kind, std::int32_t direction) const;
    /// The union over the eight directions, sorted; kept with the entry.
    [[nodiscard]] const cell_list_t& all_directions(std::int32_t kind) const;

private:
    struct cache_t {
        std::array<std::array<std::optional<cell_list_t>, 8>, 2> turned;
        std::array<std::optional<cell_list_t>, 2> all;
    };
    /// A copy of an entry starts with an empty cache of its own.
    struct cache_holder_t {
        std::unique_ptr<cache_t> lists = std::make_unique<cache_t>();
        cache_holder_t() = default;
        cache_holder_t(const cache_holder_t&) : cache_holder_t() {}
        cache_holder_t(cache_holder_t&&) noexcept = default;
        cache_holder_t& operator=(const cache_holder_t&) {
            lists = std::make_unique<cache_t>();
            return *this;
        }
        cache_holder_t& operator=(cache_holder_t&&) noexcept = default;
    };
    mutable cache_holder_t cache_;
};

/// Keyed by (volume, id), both compared unsigned.
class range_table_t {
public:
    using key_t = std::pair<std::uint32_t, std::uint32_t>;

    /// Reads a "btRange" document. Entries that cannot be used are passed over without a word.
    [[nodiscard]] static range_table_t read(const kdl_value_t& root);

    [[nodiscard]] const rangeinf_t* find(std::int32_t id, std::int32_t volume) const;
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] const std::map<key_t, rangeinf_t>& entries() const { return entries_; }

private:
    std::map<key_t, rangeinf_t> entries_;
};

/// The table of the game folder, read on the first call. A missing or unreadable file gives an empty table.
[[nodiscard]] const range_table_t& load_range_table();
/// Makes the next call read the file again.
void reset_range_table();

/// The entry for a query and a user of that volume: the largest volume up to the given one, then the steps by the
/// number of companions in the party and by the user's modifiers. Null without one.
[[nodiscard]] const rangeinf_t* range_offsets(const range_query_t& query, std::int32_t volume);
/// The same in a given table, with the number of entries of the party's companion table.
[[nodiscard]] const rangeinf_t* range_offsets(const range_table_t& table, const range_query_t& query,
                                              std::int32_t volume, std::size_t companion_count);

/// Appends the offsets of a list kind and a direction from 0 to 8. Nothing for a null entry or another direction.
void append_direction_offsets(const rangeinf_t* entry, cell_list_t& out, std::int32_t kind, std::int32_t direction);
/// The same into a new list, sorted by row and column without repeats.
[[nodiscard]] cell_list_t sorted_direction_offsets(const rangeinf_t* entry, std::int32_t kind, std::int32_t direction);
/// Every direction at once. An entry that does not turn answers its list as loaded, for either kind.
[[nodiscard]] cell_list_t all_direction_offsets(const rangeinf_t* entry, std::int32_t kind);
/// The offsets of a range id for a one-cell user without modifiers.
[[nodiscard]] cell_list_t range_id_offsets(std::int32_t id, std::int32_t kind, std::int32_t direction);

/// Of a row, a column or a diagonal through the origin.
[[nodiscard]] constexpr bool is_straight_offset(cell_t offset) {
    return offset.x == 0 || offset.y == 0 || offset.x == offset.y || offset.x == -static_cast<std::int64_t>(offset.y);
}

} // namespace velmora::battle::logic
