/*
 * Looks up a pair of colours by effect number and variant index in a small constant table. The
 * search is linear and stops at the first matching number; the index then picks one of eight
 * entries, with entry 0 standing in for an index that the table does not list.
 */
#include "effect/engine/variant_colours.h"

#include <array>

namespace efEffect::recipes {
namespace {

struct colour_table_t {
    std::int32_t number;
    /// Index 0 is the default, then the indices 1 to 7; a table of six indices repeats its default at 7.
    std::array<colour_pair_t, 8> colours;
    // The highest index that counts as listed. With 6, entry 7 is never read through its own
    // index, as the lookup goes to entry 0 instead.
    std::int32_t last_index;
};

constexpr std::array<colour_table_t, 6> tables{{
    {6,
     {{{0x64FFFFFF, 0},
       {0x64C85050, 0},
       {0x646464C8, 0},
       {0x5064FA14, 0},
       {0x64969632, 0},
       {0x78643296, 0},
       {0x64C86432, 0},
       {0x64FFFFFF, 0}}},
     6},
    {331,
     {{{0x646464C8, 0x786464C8},
       {0x64C86432, 0x78C83232},
       {0x646464C8, 0x783232C8},
       {0x6464FA14, 0x78145014},
       {0x64969632, 0x78502814},
       {0x64643296, 0x7828143C},
       {0x64C86432, 0x78502814},
       {0x646464C8, 0x786464C8}}},
     6},
    {461,
     {{{0xC8C86432, 0xF0C83232},
       {0xC8C85032, 0xF0C83232},
       {0xC86464C8, 0xF03232C8},
       {0xC864FA14, 0xF0145014},
       {0xC8969632, 0xF03C3C14},
       {0xC8643296, 0xF050283C},
       {0xC8C86432, 0xF0C85032},
       {0xC8C86432, 0xF0C83232}}},
     6},
    {511,
     {{{0xC8FFFFFF, 0},
       {0xC8C85032, 0},
       {0xC86464C8, 0},
       {0xA064FA14, 0},
       {0xC8969632, 0},
       {0xC8643296, 0},
       {0xC8C86432, 0},
       {0xC86464C8, 0}}},
     7},
    {606,
     {{{0x64787878, 0},
       {0x6EFA5032, 0},
       {0x823C3CFA, 0},
       {0x6432C832, 0},
       {0x64789632, 0},
       {0x785032A0, 0},
       {0x6EC88232, 0},
       {0x6E64A0DC, 0}}},
     7},
    {673,
     {{{0xC832C832, 0x78145014},
       {0xC8C86432, 0x78C83232},
       {0xC832C832, 0x78145014},
       {0xC832C832, 0x78145014},
       {0xC8969632, 0x78502814},
       {0xC8643296, 0x7828143C},
       {0xC832C832, 0x78145014},
       {0xC86464C8, 0x783232C8}}},
     7},
}};

} // namespace

colour_pair_t variant_colours(std::int32_t number, std::int32_t index) {
    for (const colour_table_t& table : tables) {
        if (table.number == number) {
            // For 461, whose last index is 6, index 7 gives entry 0; for 511, whose last index is
            // 7, it gives entry 7. Zero and negative indices also give entry 0, so the array
            // access stays within its eight entries.
            const bool listed = index >= 1 && index <= table.last_index;
            return table.colours[listed ? index : 0];
        }
    }
    return {};
}

} // namespace efEffect::recipes
