/*
 * Carries a floor's source into a save and back: floor_source turns the running floor's source
 * into a recipe, and load_floor lays a floor out from such a recipe. The kind number decides which
 * fields count, so both functions must read it alike.
 */
#include "battle/system/wiring_saved_battle.h"

#include "battle/system/saved_battle.h"
#include "battle/system/system.h"

namespace velmora::battle {
namespace {

// A save names the source's kind by its number: 1 a fixed layout under "rank", 2 a generated one under "x" and "z".
static_assert(floor_source_t::fixed == stratum::recipe_type::row);
static_assert(floor_source_t::generated == stratum::recipe_type::sized);

std::optional<stratum::floor_recipe_t> floor_source(const system_t& system) {
    if (!system.floor_source) {
        return std::nullopt;
    }
    const floor_source_t& source = *system.floor_source;
    // The kind is copied unconverted, which holds only while the assertions above do.
    stratum::floor_recipe_t recipe{.type = source.kind, .ver = source.detail, .name = source.field_name};
    if (source.kind == floor_source_t::fixed) {
        // load_floor casts this back to signed, so layout 7 is stored as rank 7 and loaded as 7.
        recipe.rank = static_cast<std::uint32_t>(source.layout_id);
    } else {
        recipe.x = source.size_x;
        recipe.z = source.size_z;
    }
    return recipe;
}

// The mode reaches only the fixed layout; a recipe of an unknown kind loads nothing and gives
// false.
bool load_floor(system_t& system, const stratum::floor_recipe_t& recipe, std::int32_t mode) {
    switch (recipe.type) {
    case floor_source_t::fixed:
        return system.load_raw_stratum(mode, static_cast<std::int32_t>(recipe.rank), recipe.name, recipe.ver, true);
    case floor_source_t::generated:
        return system.load_random_stratum(recipe.x, recipe.z, recipe.name, recipe.ver, true);
    default: return false;
    }
}

} // namespace

void connect_saved_battle_floor() {
    saved_battle_hooks_t& hooks = saved_battle_hooks();
    hooks.floor_source = floor_source;
    hooks.load_floor = load_floor;
    hooks.enlist_valets = [](system_t& system, std::vector<std::shared_ptr<unit::valet_unit_t>>& valets) {
        system.enlist_valets(valets);
    };
}

} // namespace velmora::battle
