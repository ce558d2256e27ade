/*
 * Keeps one set of dungeon selectors for the whole program; setting and clearing replace it whole,
 * and a reference taken earlier shows the new values.
 */
#include "data/dungeon_selectors.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr std::int32_t highest_level = 3;

constinit dungeon_selectors_t selectors;

} // namespace

const dungeon_selectors_t& dungeon_selectors() {
    return selectors;
}

void set_dungeon_mode(std::int32_t mode, std::int32_t level, std::int32_t value, bool flag) {
    // Level 0 is kept only in normal mode: kodoku with level 0 gets 1, while level 7 becomes 3 in
    // any mode.
    const std::int32_t lowest_level = mode == dungeon_mode::normal ? 0 : 1;
    selectors = {mode, std::clamp(level, lowest_level, highest_level), value, flag, true};
}

void clear_dungeon_selectors() {
    selectors = {};
}

std::string dungeon_mode_name(std::int32_t mode) {
    switch (mode) {
    case dungeon_mode::normal: return "Normal";
    case dungeon_mode::kaerazu: return "Kaerazu";
    case dungeon_mode::rouge: return "_rouge";
    case dungeon_mode::kodoku: return "Kodoku";
    default: return std::to_string(mode);
    }
}

} // namespace velmora
