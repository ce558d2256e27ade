#include "effect/engine/recipes.h"

namespace efEffect::recipes {
namespace {

// By number: the recipes that the classes of crushing rocks to knife slashes complete.
constexpr std::array<recipe_entry_t, 0> table{};

} // namespace

std::span<const recipe_entry_t> strike_recipes() {
    return table;
}

} // namespace efEffect::recipes
