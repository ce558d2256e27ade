/*
 * Judges whether an effect harms its target, whether a mask takes a unit and how a unit's side
 * ranks, keeping no state; only the first question may need another table, that of the conditions.
 */
#include "data/tables/skill.h"

#include "data/tables/condition.h"

#include <algorithm>

namespace velmora::info {
namespace {

constexpr std::int32_t condition_effect = 4;
constexpr std::int32_t level_effect = 8;
constexpr std::array<std::int32_t, 5> hostile_effects{2, 9, 11, 18, 34};

constexpr std::uint16_t player_side = 0x0001;
constexpr std::uint16_t companion_side = 0x0002;
constexpr std::uint16_t common_enemy_side = 0x0100;
constexpr std::uint16_t key_enemy_side = 0x0200;
constexpr std::uint16_t special_sides = 0x040c;
constexpr std::uint16_t enemy_sides = 0xff00;

} // namespace

bool condition_entry_is_marked(const skillinf_t& effect) {
    // One negative value among the first three parameters is enough, so 5, 0, -1 counts as
    // hostile.
    if (effect.kind == level_effect) {
        return effect.params[0] < 0 || effect.params[1] < 0 || effect.params[2] < 0;
    }
    if (effect.kind == condition_effect) {
        // An id without a condition record counts as not hostile.
        const conditioninf_t* condition = find_conditioninf(effect.params[0]);
        return condition && condition->has(condition_flag_t::harmful);
    }
    return std::ranges::count(hostile_effects, effect.kind) != 0;
}

bool flags_compatible(std::uint8_t mask, std::uint16_t sides) {
    using namespace target_mask;
    // Without a side bit the mask takes every unit, even if only_these is set. The nobody bit
    // passes this test but matches no side, so only_these | nobody (0x41) takes no unit.
    if (!(mask & (player | companions | common_enemies | key_enemies | special_units | nobody))) {
        return true;
    }
    const auto names = [&](std::uint8_t mask_bit, std::uint16_t side) { return (mask & mask_bit) && (sides & side); };
    const bool named = names(player, player_side) || names(companions, companion_side) ||
                       names(common_enemies, common_enemy_side) || names(key_enemies, key_enemy_side) ||
                       names(special_units, special_sides);
    return (mask & only_these) ? named : !named;
}

int flag_level(std::uint16_t sides) {
    // Tested first because 0x0200 also lies within enemy_sides and would otherwise rank 1.
    if (sides & key_enemy_side) {
        return 2;
    }
    return (sides & enemy_sides) ? 1 : 0;
}

} // namespace velmora::info
