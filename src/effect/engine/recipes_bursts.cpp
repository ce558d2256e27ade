#include "effect/engine/recipes.h"

namespace efEffect::recipes {
namespace {

// By number: the recipes that the classes of combo bursts to bubbles and blood complete.
constexpr std::array<recipe_entry_t, 0> table{};

} // namespace

std::span<const recipe_entry_t> burst_recipes() {
    return table;
}

} // namespace efEffect::recipes
