#pragma once

#include "data/config.h"
#include "data/random/xorshift.h"
#include "data/tables/field.h"
#include "platform/math/geometry.h"
#include "stratum/rogue_map.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// Where a floor's layout comes from: the generator with a row of btRoom, or one plain room.
namespace velmora::stratum {

/// Fills a fresh map record; throws when it cannot.
using layout_source_t = std::function<void(ROGUE::CRogueMap&)>;

/// The 16 bytes from which a floor is made: the words of a 128-bit engine.
using floor_seed_t = Xorshift::seed_words_t;

/// The room row of an id. Ids from 1000 up name one row; lower ids name a group of rows, one of which is drawn from
/// the engine, and fall back to the next higher id below 1000, else to the highest.
[[nodiscard]] const roominf_t* find_roominf(std::uint32_t id, Xorshift::xorshift_t<128>& engine);

/// The generator's parameters when there is no row.
[[nodiscard]] roominf_t default_room_row();

/// Why the generator cannot use a row, or nothing.
[[nodiscard]] std::optional<std::string> room_row_fault(const roominf_t& row);

/// The generator, seeded from the seed. It leaves the process-wide engine where its last draw leaves it.
[[nodiscard]] layout_source_t random_layout(const floor_seed_t& seed, std::uint32_t id);
/// The generator with the default row's parameters on a grid of `cols` by `rows` blocks.
[[nodiscard]] layout_source_t sized_random_layout(const floor_seed_t& seed, std::int32_t cols, std::int32_t rows);

/// The largest side of a plain room, in cells.
inline constexpr std::int32_t largest_plain_side = config_floor::largest_plain_side;
inline constexpr math::extent_t default_plain_size{21, 15};

/// One room of this size with its margins of wall.
[[nodiscard]] layout_source_t plain_layout(math::extent_t size);

namespace layout_mode {
inline constexpr std::int32_t random = 0;
inline constexpr std::int32_t row_size = 1;    ///< A plain room of the row's size.
inline constexpr std::int32_t config_size = 2; ///< A plain room of a size drawn between btConfig's bounds.
} // namespace layout_mode

struct layout_choice_t {
    layout_source_t source;
    /// Of the room without its margins; 0, 0 for the generator.
    math::extent_t size;
};

/// The layout of a mode, as the floor entry chooses it.
[[nodiscard]] layout_choice_t choose_layout(const floor_seed_t& seed, std::int32_t mode, std::uint32_t id);

/// Thrown by a layout source that fails.
inline constexpr const char* layout_error = "rouge map error.";

} // namespace velmora::stratum
