#pragma once

#include "effect/engine/factory.h"

#include <array>
#include <cstdint>
#include <span>

// The recipes that can be built: one function a number (or a shared recipe), found by number.

namespace efEffect::recipes {

using recipe_fn = held_effect_t (*)(const EffectParam& param);

/// The grey smoke of the numbers without a recipe. It ends by itself.
held_effect_t default_smoke(const EffectParam& param);
/// How long the default smoke puffs.
inline constexpr double default_smoke_seconds = 0.5;

/// One number's recipe.
struct recipe_entry_t {
    std::int32_t number;
    recipe_fn recipe;
};

// Each family of effect classes keeps the recipes that its classes complete, sorted by number, in a file of its own.
// A number is in one table at most (the factory test checks it).

/// Flames, wind, ice, thunder and heals (recipes.cpp).
[[nodiscard]] std::span<const recipe_entry_t> first_family_recipes();
/// Combo bursts, charges, cut-ins, upper hits, thrust meshes, spinning rings, fire bursts, healing helixes, streak
/// strikes, bubbles and blood (recipes_bursts.cpp).
[[nodiscard]] std::span<const recipe_entry_t> burst_recipes();
/// Crushing rocks, critical slashes, trap emitters, charms, lasers, falling strikes, hit cones, rotate attacks,
/// sword skills, pillars, spark balls and knife slashes (recipes_strikes.cpp).
[[nodiscard]] std::span<const recipe_entry_t> strike_recipes();
/// Rotating blows, skill and shear hits, machine-gun shots, ice needles, thrust hits, drains, uppers, fire storms
/// and knife slash effects (recipes_blows.cpp).
[[nodiscard]] std::span<const recipe_entry_t> blow_recipes();
/// Web traps, ground fire, petals, thrown projectiles, explosion hits, skill bursts, ring pillars, flame waves,
/// lasting floor emitters and the hit recipes (recipes_hits.cpp).
[[nodiscard]] std::span<const recipe_entry_t> hit_recipes();
/// Status effects, revival, bombs, large attack effects and traps (recipes_status.cpp).
[[nodiscard]] std::span<const recipe_entry_t> status_recipes();

inline constexpr std::size_t family_count = 6;
/// Every family's table, the first family first.
[[nodiscard]] std::array<std::span<const recipe_entry_t>, family_count> family_recipes();

/// The recipe of a number that shares no other's (see shared_recipe), or null while it cannot be built yet.
[[nodiscard]] recipe_fn find_recipe(std::int32_t number);

} // namespace efEffect::recipes
