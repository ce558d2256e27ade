/*
 * Resets the party, its items and the random state between expeditions, and sets up levels and
 * gauges for trial runs. Best experience is kept in a table by id, with the player under 0, and is
 * brought up to date before a level is restarted. The two test functions share the setting of
 * level and gauges, then each works out hit points from a different maximum.
 */
#include "store/party/expedition.h"

#include "data/random/draws.h"
#include "store/io/camp_io.h"
#include "store/items/item.h"
#include "store/party/players.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/growth.h"
#include "store/valets/valets.h"
#include "store/valets/youriki.h"

#include <algorithm>
#include <tuple>

namespace velmora::data {
namespace {

/// The player's place among the best experiences.
constexpr std::int32_t player_key = 0;

std::int32_t player_level_cap() {
    return info::level_cap_for_kind(info::level_cap_kind_t::player);
}

void restart_level(info::level_record_t& record, std::int32_t key, bool from_level_1) {
    id_map_t& best = edit_bexp_table();
    // The best is noted before the record is overwritten. With a best of 500, a current 700 raises
    // it to 700 and a current 300 leaves it; no experience adds no entry.
    if (record.experience >= 1) {
        best[key] = std::max(best[key], record.experience);
    }
    if (from_level_1) {
        record = {.level = 1, .max_level = std::max(record.max_level, 1), .experience = 0};
    } else {
        record.set_experience(best.contains(key) ? best[key] : 0, player_level_cap());
    }
}

void set_level_and_gauges(const test_status_t& player) {
    edit_pc_level_record().update(player.level, player_level_cap(), info::level_record_t::mode_t::reset);
    status_data_t& status = edit_status_data();
    status.mp = player.mp;
    status.tp = player.tp;
    status.dp = player.dp;
}

double valet_max_hp(const valet_record_t& valet) {
    const info::unitinf_t* const unit = info::find_unitinf(valet.unit_id);
    // Without unit data the growth counts as 1.
    return valet_master_value(valet.unit_id, unit ? unit_growth_at_level(*unit, valet.level.level) : 1);
}

} // namespace

void reset_status(bool reset_levels) {
    valet_map_t& valets = edit_dvalet_table();
    // Temporary companions go first, so that the loop below notes no best experience for them.
    std::erase_if(valets, [](const auto& entry) { return entry.second.temporary; });
    discard_status_record();
    store_changed();

    restart_level(edit_pc_level_record(), player_key, reset_levels);
    for (auto& [id, valet] : valets) {
        restart_level(valet.level, id, reset_levels);
    }
    reset_active_valets();
}

void reset_carried_items() {
    for (item_record_t& item : edit_item_list(item_container_t::items).records) {
        set_item_identified(item);
        if (item.is_equipment()) {
            item.set(item_flag::cursed, false);
            // Ownership is judged by the table of existing players, so that must be up to date
            // before this call.
            item.owner = player_exists(item.owner) ? item.owner : 0;
        }
    }
    // The record is looked at only if there is one, and opened for editing only if it holds
    // something to forget.
    if (has_dungeon_record() && !dungeon_data().item_kinds.empty()) {
        edit_dungeon_data().item_kinds.clear();
    }
    store_changed();
}

void reset_game_data() {
    for (std::uint32_t word = 0; word < std::tuple_size_v<Xorshift::seed_words_t>; ++word) {
        set_ivalue(ivalue::first_seed + word, static_cast<std::int32_t>(xorshift128_next()));
    }
    // Generators already made go once the new seed words are stored, so none carries on from the
    // old seed.
    keyed_engines().clear();
    random_streams().clear();
    discard_dungeon_records();
}

void test_status(const test_status_t& player, std::int32_t valet_level, double valet_hp_share) {
    set_level_and_gauges(player);
    if (const info::unitinf_t* const unit = info::find_unitinf(first_player_id)) {
        const std::int32_t level = std::min(player.level, info::level_cap_for_kind(info::level_cap_kind_t::unlimited));
        // A small share still leaves one point: 0.001 of 240 is 0.24, which becomes 1. Without
        // unit data the hit points stay as they were.
        edit_status_data().hp = std::max(1.0, unit_growth_values(*unit, level)[parameter::max_hp] * player.hp_share);
    }
    for (auto& [id, valet] : edit_dvalet_table()) {
        // The level comes first, because valet_max_hp() reads it from the record.
        set_valet_level(valet, valet_level, true);
        set_status_value(id, valet_hp_share < 1 ? std::max(1.0, valet_max_hp(valet) * valet_hp_share) : full_hp);
    }
}

void test_player_status(const test_status_t& player) {
    set_level_and_gauges(player);
    const std::int32_t max_hp = camp::camp_io_t().player_equip_now().values[parameter::max_hp];
    // Half a point is added before the lower limit applies: half of 101 gives 51, and a share of 0
    // gives 0.5, which becomes 1.
    edit_status_data().hp = player.hp_share < 1 ? std::max(1.0, max_hp * player.hp_share + 0.5) : full_hp;
}

} // namespace velmora::data
