/*
 * Puts the store back to a new game or to the start of the program. A new game drops the records
 * first, then resets the tables and sets their first values, and only then has the hook empty the
 * caches built on them.
 */
#include "store/state/reset.h"

#include "data/config.h"
#include "data/game_data.h"
#include "device/sound/game_sound.h"
#include "store/state/storage_settings.h"
#include "store/state/store.h"

namespace velmora::data {
namespace {

constexpr std::int32_t first_max_mp_cell = 2;

void forget_derived_state() {
    item_cursor() = {};
    passive_cache() = {};
    keyed_engines().clear();
    random_streams().clear();
}

/// The scripts give the first two their meaning.
void set_first_values() {
    // Must follow the reset of the tables, which would wipe these values.
    set_ivalue(13, 1);
    set_ivalue(5, 2);
    set_ivalue(ivalue::max_mp, config_int_or(first_max_mp_cell, 1));
}

} // namespace

store_hooks_t& store_hooks() {
    static store_hooks_t hooks;
    return hooks;
}

void reset_store_tables() {
    store().for_each_table([](std::string_view, auto& table) { table.reset(); });
    forget_derived_state();
    set_first_values();
}

void reset_game_state() {
    store().battle.clear();
    reset_result_record();
    discard_dungeon_records();
    discard_status_record();
    forget_seed_pair();
    reset_store_tables();
    sound::clear_buffers();
    store_hooks().clear_caches();
    invalidate_storage_settings();
    reset_rule_data();
}

void clear_store() {
    // Replaces everything the store holds, item luck included, which a game reset keeps. No first
    // values are set here.
    store() = store_t();
    forget_derived_state();
    forget_seed_pair();
    set_storage_settings({});
    invalidate_storage_settings();
}

} // namespace velmora::data
