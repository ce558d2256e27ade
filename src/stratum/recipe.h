#pragma once

#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <cstdint>
#include <optional>
#include <string>

/// What a saved battle keeps of its floor: how to lay it out again ("stratum"), the seed it was laid out from
/// ("seeds") and what the player knows of it ("radar").
namespace velmora::stratum {

namespace recipe_type {
inline constexpr std::int32_t generated = 1; ///< Through the generator's entry, with a room row id.
inline constexpr std::int32_t plain = 2;     ///< One plain room of a saved size.
} // namespace recipe_type

struct floor_recipe_t {
    std::int32_t type = recipe_type::generated;
    std::int32_t ver = 0;   ///< How the field pieces vary.
    std::string name;       ///< The field path, in the thread code page.
    std::uint32_t rank = 0; ///< The room row id of a generated floor.
    std::int16_t x = 0;     ///< The width of a plain room, in cells.
    std::int16_t z = 0;     ///< Its depth.

    friend bool operator==(const floor_recipe_t&, const floor_recipe_t&) = default;
};

/// The keys of a saved battle's record.
namespace saved_key {
inline constexpr const char* stratum = "stratum";
inline constexpr const char* seeds = "seeds";
inline constexpr const char* radar = "radar";
} // namespace saved_key

void write_recipe(kdl_writer_t& object, const floor_recipe_t& recipe);
/// Nothing when the value is no recipe.
[[nodiscard]] std::optional<floor_recipe_t> read_recipe(const kdl_value_t& value);

void write_seeds(kdl_writer_t& object, const floor_seed_t& seeds);
/// Only a value of exactly 16 bytes is a seed.
[[nodiscard]] std::optional<floor_seed_t> read_seeds(const kdl_value_t& value);

/// Lays the floor out again. `mode` is the generator entry's, which a save does not keep.
bool build_from_recipe(stratum_holder_t& holder, const floor_recipe_t& recipe, const floor_seed_t& seeds,
                       draw::container_t* draws, advancer::container_t* advancers, std::int32_t mode = 0);

/// Writes the three keys into a battle's record object.
void save_floor(kdl_writer_t& object, const floor_recipe_t& recipe, const floor_seed_t& seeds, stratum_t& floor);
/// Rebuilds the floor of a battle's record and lays its saved knowledge over it. False, with a log line, when the
/// record has no usable recipe or seed, or the floor cannot be built.
bool restore_floor(stratum_holder_t& holder, const kdl_value_t& record, draw::container_t* draws,
                   advancer::container_t* advancers, std::int32_t mode = 0);

} // namespace velmora::stratum
