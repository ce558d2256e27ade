#include "stratum/recipe.h"

#include "foundation/system/log_stream.h"

#include <cstring>

namespace velmora::stratum {

void write_recipe(kdl_writer_t& object, const floor_recipe_t& recipe) {
    kdl_writer_t record = object.key(saved_key::stratum).begin_object();
    record.key("type").put_int(recipe.type);
    record.key("ver").put_int(recipe.ver);
    record.key("name").put_string_ansi(recipe.name);
    if (recipe.type == recipe_type::generated) {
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
    if (recipe.type == recipe_type::generated) {
        recipe.rank = static_cast<std::uint32_t>(value["rank"].to_int());
    } else if (recipe.type == recipe_type::plain) {
        recipe.x = value["x"].to_short();
        recipe.z = value["z"].to_short();
    } else {
        return std::nullopt;
    }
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

bool build_from_recipe(stratum_holder_t& holder, const floor_recipe_t& recipe, const floor_seed_t& seeds,
                       draw::container_t* draws, advancer::container_t* advancers, std::int32_t mode) {
    if (recipe.type == recipe_type::plain) {
        return holder.build(draws, advancers, plain_layout({recipe.x, recipe.z}));
    }
    return holder.CreateRogueMap(seeds, draws, advancers, mode, recipe.rank);
}

void save_floor(kdl_writer_t& object, const floor_recipe_t& recipe, const floor_seed_t& seeds, stratum_t& floor) {
    write_recipe(object, recipe);
    write_seeds(object, seeds);
    object.key(saved_key::radar).put_binary(floor.save_map());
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
    if (const kdl_value_t* radar = record.find(saved_key::radar)) {
        holder.floor()->restore_map(radar->to_binary());
    }
    return true;
}

} // namespace velmora::stratum
