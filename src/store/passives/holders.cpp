/*
 * Turns items, units and player characters into lists of the passive records that apply to them.
 * The collectors append to a map that the caller owns, without merging duplicates, and each entry
 * points to its table record. On top of them, the unit holders fill an empty pointer supplied by
 * the caller, while player maps go into the shared passive cache. A filled pointer is returned as
 * it stands, so it has to be cleared before changed equipment, skills or script values show.
 */
#include "store/passives/holders.h"

#include "data/tables/passive_kinds.h"
#include "store/items/item.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/youkon.h"

#include <algorithm>
#include <iterator>

namespace velmora::data {
namespace {

using info::passiveinf_t;
using info::unit_flag_t;

/// The passive ids of the seal kinds from 1 on. The kind of equipment adds its bit.
constexpr std::int32_t seal_passives[] = {0x24010002, -1,         0x24000001, 0x24000002, 0x24000003,
                                          0x24000004, 0x24000006, 0x24000005, 0x24000008};
constexpr std::int32_t extra_seal_passive = 0x24010001;
// This bit and the next are clear in the positive seal ids above, so or-ing one in gives each kind
// of equipment its own id: 0x24000001 becomes 0x24800001 for a weapon and 0x24400001 for a
// protector.
constexpr std::int32_t weapon_seal_bit = 0x800000;
constexpr std::int32_t protector_seal_bit = 0x400000;

constexpr std::int32_t extra_seal_condition = 0x24000014;

/// The id of a youkon point has one byte for its number.
constexpr std::int32_t last_youkon_point = 0xff;

void add(passive_map_t& map, const passiveinf_t& record, std::uint32_t count = 1) {
    map.push_back({record.kind, {record.id, record.serial, &record}, count});
}

void collect_if(std::int32_t id, passive_map_t& map, auto&& applies) {
    for (const passiveinf_t& record : info::find_passives(id)) {
        if (applies(record)) {
            add(map, record);
        }
    }
}

std::int32_t seal_bit(info::unit_kind_t kind) {
    return kind == info::unit_kind_t::weapon      ? weapon_seal_bit
           : kind == info::unit_kind_t::protector ? protector_seal_bit
                                                  : 0;
}

bool has_source(passive_sources_t sources, std::int32_t id) {
    return std::ranges::any_of(
        sources, [id](const info::entry_ref_t& source) { return source.entry && source.entry->id == id; });
}

std::shared_ptr<passive_map_t> make_unit_map(const info::unitinf_t& unit, passive_sources_t sources, bool extra) {
    std::shared_ptr<passive_map_t> map = make_passive_map();
    unit_passives(*map, unit.id, sources);
    if (extra && !unit.has(unit_flag_t::no_extra_passive)) {
        collect_passive_effects(info::passive_set::transformed, *map);
    }
    return map;
}

void add_youkon_passives(passive_map_t& map, std::int32_t unit_id) {
    for (const std::int32_t allotment : youkon_allotments) {
        // Each point has records of its own, so 3 points collect those of points 1, 2 and 3, and a
        // value of 0 or less collects none.
        const std::int32_t points = std::min(valet_param(unit_id, allotment), last_youkon_point);
        for (std::int32_t point = 1; point <= points; ++point) {
            collect_passive_effects(info::passive_set::youkon(allotment, point), map);
        }
    }
}

/// Some equipment strengthens the player's attack while a partner wears it.
void add_lent_attack(passive_map_t& map, const item_list_t& items, std::int32_t player_id) {
    // Gathered apart from `map`, so that the filter below sees only what partners lend and leaves
    // the player's own entries alone.
    passive_map_t partners;
    for (const item_record_t& item : items.records) {
        if (item.is_worn() && item.owner != player_id && item.info &&
            item.info->has(unit_flag_t::lends_attack_to_player)) {
            item_passives(item, partners, item.owner, false);
        }
    }
    std::ranges::copy_if(partners, std::back_inserter(map),
                         [](const passive_entry_t& entry) { return entry.kind == info::passive::attack_bonus; });
}

} // namespace

std::shared_ptr<passive_map_t> make_passive_map() {
    return std::make_shared<passive_map_t>();
}

void collect_passive_effects(std::int32_t id, passive_map_t& map, std::uint32_t count) {
    if (id == 0) {
        return;
    }
    for (const passiveinf_t& record : info::find_passives(id)) {
        add(map, record, count);
    }
}

void item_passives(const item_record_t& item, passive_map_t& map, std::int32_t unit_id, bool all) {
    if (!item.info) {
        return;
    }
    // The first matching case wins. Here the owner does not matter, and a stack multiplies: 5 of
    // an item give count 5, a stack of 0 still gives 1, and equipment gives 1 whatever its stack.
    if (item.info->has(unit_flag_t::passives_while_carried)) {
        collect_passive_effects(item.id, map, item.is_equipment() ? 1 : std::max(item.stack, 1));
    } else if (item.is_equipment() && (all || item.owner == unit_id)) {
        collect_passive_effects(item.id, map);
    } else if (item.is_worn() && item.info->has(unit_flag_t::shares_passives)) {
        // By now the item is not this unit's own equipment, so only records marked as shared get
        // through.
        collect_if(item.id, map, [](const passiveinf_t& record) { return record.has(info::passive_flag_t::shared); });
    }
}

void item_seal_passives(const item_record_t& item, passive_map_t& map, std::int32_t unit_id, bool all) {
    const std::int32_t bit = seal_bit(item_kind(item));
    if (bit == 0 || !item.is_equipment() || !(all || item.owner == unit_id)) {
        return;
    }
    if (item.has(item_flag::extra_seal)) {
        collect_passive_effects(extra_seal_passive | bit, map);
    }
    // `kind` advances once per id, in the count itself, and so must stay in step with the table.
    // Two slots of kind 3 select the third id and collect it once with count 2.
    for (std::int32_t kind = 1; const std::int32_t id : seal_passives) {
        if (const auto count = std::ranges::count(item_seal_slots(item), kind++); count > 0) {
            collect_passive_effects(id | bit, map, static_cast<std::uint32_t>(count));
        }
    }
}

passive_map_t passive_map_build(const item_record_t& item, std::int32_t unit_id, bool all) {
    passive_map_t map;
    item_passives(item, map, unit_id, all);
    item_seal_passives(item, map, unit_id, all);
    return map;
}

bool item_blocks_kind3(const item_record_t& item) {
    // The default arguments count the item as worn, so it need not be on anyone.
    return std::ranges::any_of(passive_map_build(item), [](const passive_entry_t& entry) {
        return entry.kind == info::passive::resists && entry.passive.record->params[0] == extra_seal_condition;
    });
}

void unit_passives(passive_map_t& map, std::int32_t unit_id, passive_sources_t sources) {
    collect_if(unit_id, map, [sources](const passiveinf_t& record) {
        // The comparison acts as an exclusive or: a record with a source applies when that source
        // is present or, with source_inverted, when it is absent.
        return record.source_id == 0 ||
               has_source(sources, record.source_id) != record.has(info::passive_flag_t::source_inverted);
    });
}

const passive_map_t& make_unit_holder(passive_map_ptr& holder, const info::unitinf_t& unit, passive_sources_t sources,
                                      bool extra) {
    // The other arguments matter only while the holder is empty, so a holder must not be shared
    // between units or situations. The returned reference lasts as long as the map that the holder
    // points to.
    if (!holder) {
        holder = make_unit_map(unit, sources, extra);
    }
    return *holder;
}

const passive_map_t& valet_holder_map(passive_map_ptr& holder, const info::unitinf_t& unit, passive_sources_t sources,
                                      bool extra) {
    if (!holder) {
        const std::shared_ptr<passive_map_t> map = make_unit_map(unit, sources, extra);
        add_youkon_passives(*map, unit.id);
        holder = map;
    }
    return *holder;
}

void build_player_passives(passive_map_t& map, std::int32_t player_id) {
    collect_passive_effects(info::passive_set::party, map);
    collect_passive_effects(player_id, map);
    if (player_id == ivalue_at(ivalue::granted_passive_holder)) {
        collect_passive_effects(ivalue_at(ivalue::granted_passive), map);
    }
    const item_list_t& items = item_list(item_container_t::items);
    for (const item_record_t& item : items.records) {
        item_passives(item, map, player_id, false);
        item_seal_passives(item, map, player_id, false);
    }
    add_lent_attack(map, items, player_id);
}

passive_map_ptr player_passives(std::int32_t player_id) {
    passive_cache_t& cache = passive_cache();
    // timed_list_for() recognises the current player's map by the address in current_player, so
    // this map needs a slot of its own. The cache has to be emptied when the current player
    // changes, or the former one's map would be found there.
    passive_map_ptr& kept =
        player_id == ivalue_at(ivalue::player_id) ? cache.current_player : cache.by_player[player_id];
    if (!kept) {
        const std::shared_ptr<passive_map_t> map = make_passive_map();
        build_player_passives(*map, player_id);
        kept = map;
    }
    return kept;
}

passive_map_ptr current_player_passives() {
    return player_passives(ivalue_at(ivalue::player_id));
}

} // namespace velmora::data
