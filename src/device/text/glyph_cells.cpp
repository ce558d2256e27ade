/*
 * Keeps track of which grapheme sits in which cell. A caller tries find() first, and on a miss
 * takes a cell from choose() and fills it with assign().
 */
#include "device/text/glyph_cells.h"

#include <algorithm>

// FNV-1a, which is quick for texts of a unit or two.
std::size_t glyph_cells_t::hash_t::operator()(std::u16string_view grapheme) const {
    constexpr std::uint32_t prime = 16777619;
    std::uint32_t hash = 0x811c9dc5;
    for (const char16_t unit : grapheme) {
        hash = (hash ^ (unit & 0xffU)) * prime;
        hash = (hash ^ (unit >> 8U)) * prime;
    }
    return hash;
}

std::optional<std::size_t> glyph_cells_t::find(std::u16string_view grapheme) {
    const auto place = places_.find(grapheme);
    if (place == places_.end()) {
        return std::nullopt;
    }
    cells_[place->second].age = fresh_age;
    return place->second;
}

std::size_t glyph_cells_t::choose() {
    // Ages fall once per choice, not per draw, and stop at 0.
    for (cell_t& cell : cells_) {
        cell.age = std::max(cell.age - 1, 0);
    }
    return static_cast<std::size_t>(std::ranges::min_element(cells_, {}, &cell_t::age) - cells_.begin());
}

void glyph_cells_t::assign(std::size_t cell, std::u16string_view grapheme, float advance) {
    // The old grapheme must leave the map before the cell is overwritten, or find() would still
    // lead it here.
    places_.erase(cells_[cell].grapheme);
    cells_[cell] = {fresh_age, advance, std::u16string(grapheme)};
    places_.emplace(grapheme, cell);
}
