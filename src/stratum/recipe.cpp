/*
 * Carries a floor's recipe and seed into a saved record and back, and rebuilds the floor from
 * them. The write and read functions mirror each other key by key, so the two halves of a pair
 * must change together. restore_floor drives the way back: it reads both values, has the holder
 * build the layout that the recipe's type selects, and lays the saved map on last. The readers
 * answer unusable input with an empty optional, which restore_floor turns into a log line and
 * false.
 */
#include "stratum/recipe.h"

#include "foundation/system/log_stream.h"

#include <cstring>
#include <limits>

namespace velmora::stratum {

void write_recipe(kdl_writer_t& object, const floor_recipe_t& recipe) {
    kdl_writer_t record = object.key(saved_key::stratum).begin_object();
    record.key("type").put_int(recipe.type);
    record.key("ver").put_int(recipe.ver);
    record.key("name").put_string_ansi(recipe.name);
    if (recipe.type == recipe_type::row) {
        // A rank above 2147483647 is written as a negative number, and the cast in read_recipe
        // brings the same rank back.
        record.key("rank").put_int(static_cast<std::int32_t>(recipe.rank));
    } else {
        record.key("x").put_int(recipe.x);
        record.key("z").put_int(recipe.z);
    }
}

std::optional<floor_recipe_t> read_recipe(const kdl_value_t& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    floor_recipe_t recipe;
    recipe.type = value["type"].to_int();
    recipe.ver = value["ver"].to_int();
    recipe.name = value["name"].to_ansi();
    if (recipe.type == recipe_type::row) {
        recipe.rank = static_cast<std::uint32_t>(value["rank"].to_int());
        return recipe;
    }
    if (recipe.type != recipe_type::sized) {
        return std::nullopt;
    }
    // A side that 16 bits cannot hold was never written by a save: it would come back as another size.
    const std::int64_t x = value["x"].to_int64();
    const std::int64_t z = value["z"].to_int64();
    // The test comes before the narrowing: 65546 cast straight to 16 bits would turn into 10.
    const auto fits = [](std::int64_t side) {
        return side >= std::numeric_limits<std::int16_t>::min() && side <= std::numeric_limits<std::int16_t>::max();
    };
    if (!fits(x) || !fits(z)) {
        return std::nullopt;
    }
    recipe.x = static_cast<std::int16_t>(x);
    recipe.z = static_cast<std::int16_t>(z);
    return recipe;
}

void write_seeds(kdl_writer_t& object, const floor_seed_t& seeds) {
    os::byte_writer_t bytes;
    for (const std::uint32_t word : seeds) {
        bytes.u32(word);
    }
    object.key(saved_key::seeds).put_binary(bytes.view());
}

std::optional<floor_seed_t> read_seeds(const kdl_value_t& value) {
    const os::byte_view_t bytes = value.to_binary();
    // The size is settled first, so the loop below never reads past the end of the bytes.
    if (bytes.size() != sizeof(floor_seed_t)) {
        return std::nullopt;
    }
    os::byte_reader_t in(bytes);
    floor_seed_t seeds{};
    for (std::uint32_t& word : seeds) {
        word = in.u32();
    }
    return seeds;
}

layout_choice_t recipe_layout(const floor_recipe_t& recipe, const floor_seed_t& seeds, std::int32_t mode) {
    if (recipe.type == recipe_type::sized) {
        return {sized_random_layout(seeds, recipe.x, recipe.z), {recipe.x, recipe.z}};
    }
    return choose_layout(seeds, mode, recipe.rank);
}

bool build_from_recipe(stratum_holder_t& holder, const floor_recipe_t& recipe, const floor_seed_t& seeds,
                       draw::container_t* draws, advancer::container_t* advancers, std::int32_t mode) {
    // Only the source of the choice goes to the holder; the room size beside it is not used here.
    return holder.build(draws, advancers, recipe_layout(recipe, seeds, mode).source);
}

bool restore_floor(stratum_holder_t& holder, const kdl_value_t& record, draw::container_t* draws,
                   advancer::container_t* advancers, std::int32_t mode) {
    const std::optional<floor_recipe_t> recipe = read_recipe(record[saved_key::stratum]);
    const std::optional<floor_seed_t> seeds = read_seeds(record[saved_key::seeds]);
    if (!recipe || !seeds) {
        log_error(recipe ? "the saved floor has no seed of 16 bytes" : "the saved floor has no recipe");
        return false;
    }
    if (!build_from_recipe(holder, *recipe, *seeds, draws, advancers, mode)) {
        log_error("the saved floor cannot be laid out again");
        return false;
    }
    // A battle saved before its map was first drawn has none to lay over the floor.
    const os::byte_view_t radar = record[saved_key::radar].to_binary();
    // The map needs a built floor to lie on, so it comes last. If restore_map refuses it, the
    // result is false although the holder has already built the floor.
    return radar.empty() || holder.floor()->restore_map(radar);
}

} // namespace velmora::stratum
