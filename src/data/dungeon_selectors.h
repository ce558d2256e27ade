#pragma once

#include <cstdint>
#include <string>

namespace velmora {

/// The values of dungeon_selectors_t::mode. Scripts and saves may hold any other, which counts as normal.
namespace dungeon_mode {
inline constexpr std::int32_t normal = 0;
inline constexpr std::int32_t kaerazu = 1;
inline constexpr std::int32_t rouge = 2;
inline constexpr std::int32_t kodoku = 3;
} // namespace dungeon_mode

/// The kind of dungeon that is under way, which chooses the drop tables. It is saved with the game.
struct dungeon_selectors_t {
    std::int32_t mode = dungeon_mode::normal;
    std::int32_t level = 0; ///< The maze rank, 0 to 3.
    std::int32_t value = 0;
    bool flag = false; ///< Forbids calling companions, and lowers the effective level.
    bool set = false;  ///< False until the selectors are first set.

    [[nodiscard]] constexpr std::int32_t effective_level() const { return flag && level != 0 ? level - 2 : level; }
};

[[nodiscard]] const dungeon_selectors_t& dungeon_selectors();

/// The level is brought into its range, which starts at 1 for every mode but the normal one.
void set_dungeon_mode(std::int32_t mode, std::int32_t level, std::int32_t value, bool flag);

/// Back to the state at the start of the program.
void clear_dungeon_selectors();

[[nodiscard]] std::string dungeon_mode_name(std::int32_t mode);

} // namespace velmora
