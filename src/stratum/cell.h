#pragma once

#include <array>
#include <cstdint>

namespace velmora::stratum {

namespace cell_kind {
inline constexpr std::int32_t wall = 1;
inline constexpr std::int32_t passage = 2;
inline constexpr std::int32_t room = 3;
} // namespace cell_kind

/// What the player knows of a cell.
namespace knowledge {
inline constexpr std::uint32_t visited = 1;
inline constexpr std::uint32_t seen = 2;
inline constexpr std::uint32_t revealed = 4;
inline constexpr std::uint32_t any = visited | seen | revealed;
} // namespace knowledge

/// One cell of a floor. A save stores it in 25 bytes, in the order of the members.
struct floor_cell_t {
    std::int32_t block = -1;                ///< The generator block it was painted from; -1 for none.
    std::int32_t kind = cell_kind::wall;    ///< See cell_kind.
    std::int32_t room = 0;                  ///< From 1 in a room; -1 in a passage; 0 in a generated wall.
    std::uint8_t ground = 0;                ///< 1 where there is floor to stand on.
    std::uint32_t flags = 0;                ///< See knowledge.
    std::array<std::int32_t, 2> reserved{}; ///< Always 0.

    static constexpr std::size_t stored_size = 25;

    [[nodiscard]] constexpr bool is_wall() const { return kind == cell_kind::wall; }
    [[nodiscard]] constexpr bool is_room() const { return room >= 1; }
    [[nodiscard]] constexpr bool is_passage() const { return kind != cell_kind::wall && room <= 0; }

    friend constexpr bool operator==(const floor_cell_t&, const floor_cell_t&) = default;
};

/// What every position outside the grid reads: wall.
inline constexpr floor_cell_t outside_cell{-1, cell_kind::wall, -1, 0, 0, {}};

/// The walls that the generator leaves.
inline constexpr floor_cell_t wall_cell{};

} // namespace velmora::stratum
