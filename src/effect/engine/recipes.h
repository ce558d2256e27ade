#pragma once

#include "effect/engine/factory.h"

#include <cstdint>

// The recipes that can be built: one function a number (or a shared recipe), found by number.

namespace efEffect::recipes {

using recipe_fn = held_effect_t (*)(const EffectParam& param);

/// The grey smoke of the numbers without a recipe. It ends by itself.
held_effect_t default_smoke(const EffectParam& param);
/// How long the default smoke puffs.
inline constexpr double default_smoke_seconds = 0.5;

/// The recipe of a number that shares no other's (see shared_recipe), or null while it cannot be built yet.
[[nodiscard]] recipe_fn find_recipe(std::int32_t number);

} // namespace efEffect::recipes
