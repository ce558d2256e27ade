#include "effect/engine/recipes.h"

namespace efEffect::recipes {
namespace {

// By number: the recipes that the classes of web traps to the hit recipes complete.
constexpr std::array<recipe_entry_t, 0> table{};

} // namespace

std::span<const recipe_entry_t> hit_recipes() {
    return table;
}

} // namespace efEffect::recipes
