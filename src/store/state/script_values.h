#pragma once

#include "data/random/xorshift.h"
#include "foundation/strings/counted_string.h"

#include <cstdint>
#include <vector>

/// The three tables in which scripts and rules keep small pieces of progress by index. What was never set reads as
/// zero or empty, and a table never grows for such a value.
namespace velmora::data {

/// The indexes of "ivalue" that the program knows.
namespace ivalue {
inline constexpr std::uint32_t player_id = 0;
inline constexpr std::uint32_t money = 3;
inline constexpr std::uint32_t youkon = 4;
inline constexpr std::uint32_t floor_state = 6;
inline constexpr std::uint32_t floor_id = 7;
inline constexpr std::uint32_t first_seed = 8; ///< Four words.
inline constexpr std::uint32_t seed_high = 10;
inline constexpr std::uint32_t seed_low = 11;
inline constexpr std::uint32_t max_mp = 14;
inline constexpr std::uint32_t granted_passive = 15;
inline constexpr std::uint32_t granted_passive_holder = 16;
inline constexpr std::uint32_t storage_expansions = 17;
/// Positive while the floor is left through a trap that acts and leads off; -1 once the next floor took its effect.
inline constexpr std::uint32_t floor_entry_effect = 22;
inline constexpr std::uint32_t seal_engine = 23;
} // namespace ivalue

/// Setting an index from here on is taken for a script's mistake: it is logged and changes nothing.
inline constexpr std::uint32_t script_value_limit = 1 << 20;

[[nodiscard]] const std::vector<std::int32_t>& ivalue_table();
[[nodiscard]] std::int32_t ivalue_at(std::uint32_t index);
/// A change of the player or of the granted passive sends the change notice.
void set_ivalue(std::uint32_t index, std::int32_t value);

/// The kind id of the player's character; 0 while there is none.
[[nodiscard]] inline std::int32_t save_list_front() {
    return ivalue_at(ivalue::player_id);
}
/// Mode 1 is that too, and mode 2 the character's partner. 0 for any other mode, and without a partner.
[[nodiscard]] std::int32_t save_list_front_by_mode(std::int32_t mode);

[[nodiscard]] const std::vector<double>& fvalue_table();
[[nodiscard]] double fvalue_at(std::uint32_t index);
void set_fvalue(std::uint32_t index, double value);

/// The texts are in the thread's code page.
[[nodiscard]] const std::vector<string_t>& svalue_table();
[[nodiscard]] string_t svalue_at(std::uint32_t index);
void set_svalue(std::uint32_t index, string_t value);

/// The four words that a fresh dungeon record is made from.
[[nodiscard]] Xorshift::seed_words_t dungeon_seed();

struct seed_pair_t {
    std::uint32_t low = 0;
    std::uint32_t high = 0;

    friend bool operator==(const seed_pair_t&, const seed_pair_t&) = default;
};

/// The last two words of the dungeon seed, never both zero, as they were at the first call since the game was reset.
[[nodiscard]] seed_pair_t random_seed_pair();

} // namespace velmora::data
