/*
 * Constructs units and floor objects and rebuilds them from saved kdl values. A restore takes the
 * next serial for the id, reads the fields with a fallback for what is missing or out of range,
 * and then picks a maker by the saved type bits or, on the floor, by the race record's kind. The
 * serial counter belongs to the caller and moves on with each restored object, so the order of
 * restoring decides the ids. Writing goes the other way through save_object.
 */
#include "battle/unit/saved.h"

#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "store/forms/item_form.h"

#include <limits>

namespace velmora::battle::unit {

namespace {

// Used both for a missing direction and for one outside 0 to 7.
constexpr std::int32_t default_direction = 4;
/// What a restored unit takes for missing seeds: not the default seed of new units.
constexpr std::uint64_t missing_seeds = 0x0139408D00000000ull;
/// No floor is this large; units kept off the floor stand at small negative positions.
constexpr std::int32_t position_limit = 1 << 20;

// Both limits are included, so 1048576 passes and 1048577 does not. The lowest 32-bit value, which
// the orderings take for "no cell", fails as well.
bool plausible(std::int32_t coordinate) {
    return coordinate >= -position_limit && coordinate <= position_limit;
}

math::point_t checked_point(std::int32_t x, std::int32_t y, math::point_t fallback) {
    // One bad coordinate discards both: (5, 3000000) becomes the fallback, not a mix of the two.
    return plausible(x) && plausible(y) ? math::point_t{x, y} : fallback;
}
} // namespace

std::shared_ptr<enemy_unit_t> make_enemy_unit(unit_params_t&& params, bool new_unit, std::int32_t level,
                                              std::vector<std::uint8_t> block) {
    return std::make_shared<enemy_unit_t>(std::move(params), new_unit, level, std::move(block));
}

std::shared_ptr<player_unit_t> make_player_unit(unit_params_t&& params) {
    return std::make_shared<player_unit_t>(std::move(params));
}

std::shared_ptr<valet_unit_t> make_valet_unit(unit_params_t&& params, order_key_t key, std::int32_t serial) {
    return std::make_shared<valet_unit_t>(std::move(params), key, serial);
}

std::shared_ptr<bogey_unit_t> make_bogey_unit(system_t* main, std::int32_t& serial, const info::unitinf_t* race,
                                              const std::array<std::uint32_t, 4>& seed_source) {
    return std::make_shared<bogey_unit_t>(
        unit_params_t::make(main, serial, race, {0, 0}, 0, type_bit::bogey, seed_source, nullptr));
}

std::shared_ptr<lower_t> make_lower(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race,
                                    math::point_t cell) {
    // Adds nothing to lower_t but a public constructor that make_shared can call.
    struct plain_lower_t final : lower_t {
        plain_lower_t(system_t* m, gameid::UNIT_ID i, const info::unitinf_t* r, math::point_t c)
            : lower_t(m, i, r, c) {}
    };
    return std::make_shared<plain_lower_t>(main, id, race, cell);
}

std::shared_ptr<ltrap_t> make_ltrap(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell,
                                    bool ext, std::int32_t rem, std::int32_t no) {
    auto trap = std::make_shared<ltrap_t>(main, id, race, cell);
    // The constructor takes what floor objects share; the trap's own values are filled in before
    // anyone else holds the pointer.
    trap->ext = ext;
    trap->rem = rem;
    trap->no = no;
    return trap;
}

std::shared_ptr<litem_t> make_litem(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell,
                                    const data::item_record_t& item) {
    return std::make_shared<litem_t>(main, id, race, cell, item);
}

math::point_t read_position(const kdl_value_t& object) {
    // The saved "z" becomes the point's y.
    return checked_point(object["x"].to_int(0), object["z"].to_int(0), {0, 0});
}

std::int32_t saved_race(const kdl_value_t& object, std::int32_t fallback) {
    return object["race"].read<std::int32_t>().value_or(fallback);
}

std::int32_t saved_unit(const kdl_value_t& object, std::int32_t fallback) {
    return object["unit"].read<std::int32_t>().value_or(fallback);
}

unit_params_t unit_params_from_save(system_t* main, std::int32_t& serial, const info::unitinf_t* race,
                                    const kdl_value_t& object, std::uint32_t type) {
    unit_params_t params;
    params.main = main;
    // The id comes from the serial before it is raised, so the counter holds the next free serial
    // afterwards.
    params.id = unit_id_for_serial(serial);
    ++serial;
    params.race = race;
    params.position = read_position(object);
    const std::int32_t dir = object["dir"].read<std::int32_t>().value_or(default_direction);
    // A saved 9 becomes 4, while 0 and 7 stay as they are.
    params.dir = dir >= 0 && dir < 8 ? dir : default_direction;
    // A zero state would give zeros for ever.
    std::uint64_t seeds = object["seeds"].read<std::uint64_t>().value_or(missing_seeds);
    if (seeds == 0) {
        seeds = missing_seeds;
    }
    // The low half goes first: the fallback gives 0 and then 0x0139408D, so one of the two words
    // is still not zero.
    params.seeds = {static_cast<std::uint32_t>(seeds), static_cast<std::uint32_t>(seeds >> 32)};
    params.type = type;
    // The hook runs before general and hold are filled, so it can rely on the id, race, position,
    // direction, seeds and type, but not on those two.
    if (const auto& make = unit_hooks().make_controllers) {
        make(params, object);
    }
    const kdl_value_t& general = object["general"];
    // Takes the first element alone; a missing, empty or differently typed value gives 0.
    params.general = general.is_array() && !general.elements().empty() ? general[0].to_int(0) : 0;
    const kdl_value_t& hug = object["hug2"];
    // Without an array no relation is made, and hold keeps its initial value.
    if (hug.is_array()) {
        auto relation = std::make_shared<hug_t>();
        relation->held.id = hug[0].to_int(0);
        relation->holder.id = hug[1].to_int(0);
        const std::int32_t hug_dir = hug[2].to_int(-1);
        // Unlike the unit's own direction, a bad value here becomes -1 and not a real direction.
        relation->dir = hug_dir >= 0 && hug_dir < 8 ? hug_dir : -1;
        relation->holder_start = checked_point(hug[3].to_int(-1), hug[4].to_int(-1), {-1, -1});
        // The fallback differs from that of holder_start, so two unreadable places do not look
        // like one and the same cell.
        relation->holder_now = checked_point(hug[5].to_int(-2), hug[6].to_int(-2), {-2, -2});
        relation->held_at = checked_point(hug[7].to_int(-1), hug[8].to_int(-1), {-1, -1});
        params.hold = std::move(relation);
    }
    return params;
}

std::shared_ptr<unit_t> restore_unit(const restore_context_t& context, const info::unitinf_t* race) {
    const kdl_value_t& object = *context.object;
    const auto type = object["type"].read<std::uint32_t>().value_or(0);
    // Done before the type is examined, so a skipped pursuer uses up a serial too and the units
    // after it get later ids.
    unit_params_t params = unit_params_from_save(context.main, *context.serial, race, object, type);
    if ((type & type_bit::player) != 0) {
        return make_player_unit(std::move(params));
    }
    // The pursuer comes back with the passive that brings it, not from the save: read as a unit of the player's side,
    // it would join the party as a companion, and a second pursuer would come beside it.
    if ((type & type_bit::bogey) != 0) {
        return nullptr;
    }
    std::shared_ptr<npc_unit_t> npc;
    // No bit in the low byte means an enemy; other units become companions. The player and the
    // pursuer must be dealt with above, since the pursuer's type 16 lies in this byte and would
    // take the companion branch.
    if ((type & 0xffu) == 0) {
        const auto block = object["npc"].read_binary();
        std::vector<std::uint8_t> bytes;
        // An unreadable block leaves the bytes empty, and the enemy is made all the same.
        if (block.ok) {
            bytes.assign(block.value.begin(), block.value.end());
        }
        npc = make_enemy_unit(std::move(params), false, 1, std::move(bytes));
    } else {
        const kdl_value_t& valet = object["valet"];
        const bool listed = valet.is_array();
        // Without a readable order, -2 turns into position 4294967294, which puts the companion
        // behind those with ordinary positions and the same flag.
        const std::int32_t order = listed ? valet[0].to_int(-2) : -2;
        const bool devil = listed && valet[1].is_bool() && valet[1].to_bool();
        const std::int32_t value = listed ? valet[2].to_int(0) : 0;
        npc = make_valet_unit(std::move(params), {static_cast<std::uint32_t>(order), devil}, value);
    }
    // The player has returned earlier, so this registration covers enemies and companions.
    if (npc) {
        npc->register_stealth();
    }
    return npc;
}

std::shared_ptr<lower_t> restore_floor_object(const restore_context_t& context, const info::unitinf_t* race) {
    const kdl_value_t& object = *context.object;
    const gameid::UNIT_ID id = unit_id_for_serial(*context.serial);
    ++*context.serial;
    const math::point_t cell = read_position(object);
    // An object without a race record counts as kind none.
    const info::unit_kind_t kind = race ? race->kind : info::unit_kind_t::none;
    if (info::is_item(kind)) {
        const kdl_value_t& item = object["item"];
        return make_litem(context.main, id, race, cell,
                          item.is_array() ? data::read_item_record(item) : data::item_record_t{});
    }
    if (info::is_trap(kind)) {
        const kdl_value_t& ext = object["ext"];
        return make_ltrap(context.main, id, race, cell, ext.is_bool() && ext.to_bool(),
                          object["rem"].read<std::int32_t>().value_or(ltrap_t::no_remaining), object["no"].to_int(0));
    }
    return make_lower(context.main, id, race, cell);
}

void save_object(const object_t& object, kdl_writer_t& writer) {
    // The object's own save gets the inner writer, so it writes its members into an object already
    // begun here.
    kdl_writer_t members = writer.begin_object();
    object.save(members);
}

} // namespace velmora::battle::unit
