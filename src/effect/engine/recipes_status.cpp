#include "effect/engine/recipes.h"

namespace efEffect::recipes {
namespace {

// By number: the recipes that the classes of status effects, revival, bombs, large attacks and traps complete.
constexpr std::array<recipe_entry_t, 0> table{};

} // namespace

std::span<const recipe_entry_t> status_recipes() {
    return table;
}

} // namespace efEffect::recipes
