#pragma once

#include <cstdint>
#include <exception>
#include <limits>
#include <variant>

/// btConfig, the battle's tuning values: typed cells by numeric id. It loads on the first read.
namespace velmora {

namespace config {

class monostate_exception : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "btConfig irregular value"; }
};

} // namespace config

/// Empty when the file holds something there that is no number or truth value.
using config_cell_t = std::variant<std::monostate, std::int32_t, std::uint32_t, float, double, bool>;

/// Null for an id beyond the table.
[[nodiscard]] const config_cell_t* config_cell(std::int32_t id);

// An empty cell is logged and gives the fallback. Reals are truncated toward zero.
[[nodiscard]] std::int32_t config_int(const config_cell_t& cell, std::int32_t fallback = 0);
[[nodiscard]] float config_float(const config_cell_t& cell, float fallback = 0);
[[nodiscard]] double config_double(const config_cell_t& cell, double fallback = 0);
/// Throws config::monostate_exception for an empty cell.
[[nodiscard]] std::uint32_t config_uint(const config_cell_t& cell);

// By id. An id beyond the table gives the fallback without a word.
[[nodiscard]] std::int32_t config_int_or(std::int32_t id, std::int32_t fallback);
[[nodiscard]] float config_float_or(std::int32_t id, float fallback);
[[nodiscard]] double config_double_or(std::int32_t id, double fallback);

/// The cells that must hold config_sentinel, so that a shifted or cut file shows in the log.
inline constexpr std::int32_t config_sentinel_ids[] = {84,  101, 106, 116, 126, 144, 154, 160, 164,
                                                       181, 186, 193, 205, 224, 227, 232, 236, 247};
inline constexpr std::uint32_t config_sentinel = 0xfeebbeef;

/// The floor sizes that the table gives, in cells of a plain room or in blocks of a generated floor, and the sizes that
/// the floor generator can lay.
namespace config_floor {

/// The largest side of a plain room, in cells.
inline constexpr std::int32_t largest_plain_side = 512;
/// The most blocks a side of a generated floor.
inline constexpr std::int32_t most_blocks_a_side = 32;
/// The rooms that a floor generated at a given size lays, each of one block at least: a floor of fewer blocks has no
/// room for them.
inline constexpr std::int32_t rooms_of_a_sized_floor = 9;

struct sizes_t {
    std::int32_t first_id;
    std::int32_t last_id;
    std::int32_t least;
    std::int32_t most;
    /// What the rule takes when the table has no such cell.
    std::int32_t fallback;
};

/// A block count below 1 takes the rule's default, so only the plain rooms and the bosses' rooms have a least size.
inline constexpr sizes_t sizes[] = {
    {87, 88, 1, largest_plain_side, 10}, // the least width and height of a plain room
    {89, 90, 1, largest_plain_side, 20}, // the largest width and height
    {91, 92, std::numeric_limits<std::int32_t>::min(), most_blocks_a_side, 5}, // the floor before a boss
    {93, 94, std::numeric_limits<std::int32_t>::min(), most_blocks_a_side, 9}, // a large floor
    {237, 246, 1, most_blocks_a_side, 9}, // the bosses' rooms by the field's size class
};

/// The sizes of a cell, or null for a cell that gives no floor size.
[[nodiscard]] const sizes_t* sizes_of(std::int32_t id);

/// The two sides, across and down, of a floor generated at a size from the table.
struct sides_t {
    std::int32_t across_id;
    /// What a side takes when its cell is empty or below 1, or none when that is another pair's side.
    std::int32_t fallback;
};

/// The floor before a boss, a large floor and the bosses' rooms by each bit of the field's size class, whose empty side
/// takes the side of the class before it.
inline constexpr sides_t generated_sides[] = {{91, 5}, {93, 9}, {237, 0}, {239, 0}, {241, 0}, {243, 0}, {245, 0}};

} // namespace config_floor

/// Whether the file holds cells that no rule can take: a NaN, the lowest int, a whole number wider than 32 bits, a
/// floor size that the generator cannot lay, or the two sides of a generated floor with fewer blocks than its rooms.
/// Such a cell reads as empty, as a null one does, and is logged as the file is read.
[[nodiscard]] bool config_damaged();

/// Makes the next read load the file again.
void reset_bt_config();

} // namespace velmora
