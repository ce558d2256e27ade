#include "effect/engine/recipes.h"

namespace efEffect::recipes {
namespace {

// By number: the recipes that the classes of rotating blows to knife slash effects complete.
constexpr std::array<recipe_entry_t, 0> table{};

} // namespace

std::span<const recipe_entry_t> blow_recipes() {
    return table;
}

} // namespace efEffect::recipes
