#pragma once

#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <cstdint>
#include <optional>
#include <string>

/// What a saved battle keeps of its floor: how to lay it out again ("stratum"), the seed it was laid out from
/// ("seeds") and what the player knows of it ("radar"). The battle writes the three keys among its own, in its own
/// order; taking a floor up again reads them back here.
namespace velmora::stratum {

namespace recipe_type {
/// Through the generator's entry with a room row id, in the mode that the floor's kind gives: a generated floor or a
/// plain room, as the floor was first laid out.
inline constexpr std::int32_t row = 1;
/// The generator on a grid of a saved size in blocks.
inline constexpr std::int32_t sized = 2;
} // namespace recipe_type

struct floor_recipe_t {
    std::int32_t type = recipe_type::row;
    std::int32_t ver = 0;   ///< How the field pieces vary.
    std::string name;       ///< The field path, in the thread code page.
    std::uint32_t rank = 0; ///< The room row id of a floor of a row.
    std::int16_t x = 0;     ///< The block columns of a floor of a size.
    std::int16_t z = 0;     ///< Its block rows.

    friend bool operator==(const floor_recipe_t&, const floor_recipe_t&) = default;
};

/// The keys of a saved battle's record.
namespace saved_key {
inline constexpr const char* stratum = "stratum";
inline constexpr const char* seeds = "seeds";
inline constexpr const char* radar = "radar";
} // namespace saved_key

void write_recipe(kdl_writer_t& object, const floor_recipe_t& recipe);
/// Nothing when the value is no recipe: no record, a type of neither kind, or a size that 16 bits cannot hold.
[[nodiscard]] std::optional<floor_recipe_t> read_recipe(const kdl_value_t& value);

void write_seeds(kdl_writer_t& object, const floor_seed_t& seeds);
/// Only a value of exactly 16 bytes is a seed.
[[nodiscard]] std::optional<floor_seed_t> read_seeds(const kdl_value_t& value);

/// The layout that lays a recipe's floor out again, with the room size that the floor's scripts are told. `mode` is
/// the generator entry's, which a save does not keep: the floor's kind gives it again.
[[nodiscard]] layout_choice_t recipe_layout(const floor_recipe_t& recipe, const floor_seed_t& seeds, std::int32_t mode);

/// Lays the floor out again.
bool build_from_recipe(stratum_holder_t& holder, const floor_recipe_t& recipe, const floor_seed_t& seeds,
                       draw::container_t* draws, advancer::container_t* advancers, std::int32_t mode = 0);

/// Rebuilds the floor of a battle's record and lays its saved knowledge over it. False, with a log line, when the
/// record has no usable recipe or seed, the floor cannot be built, or the saved map does not fit the floor built.
bool restore_floor(stratum_holder_t& holder, const kdl_value_t& record, draw::container_t* draws,
                   advancer::container_t* advancers, std::int32_t mode = 0);

} // namespace velmora::stratum
