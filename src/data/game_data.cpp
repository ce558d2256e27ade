/*
 * Drops loaded tables and state at two depths. The rule reset is the smaller one; the full unload
 * runs it first, then drops the remaining tables, the config and the dungeon selectors.
 */
#include "data/game_data.h"

#include "data/config.h"
#include "data/dungeon_selectors.h"
#include "data/parameters.h"
#include "data/tables/companion.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "data/tables/image.h"
#include "data/tables/level.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/presentation.h"
#include "data/tables/shop.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/tables/voice.h"
#include "data/text/text_table.h"

namespace velmora {
namespace {

// The fold over the comma operator resets the tables one by one from left to right. They may be of
// different types, as long as each has fld_reset.
void reset_tables(auto&... tables) {
    (tables.fld_reset(), ...);
}

} // namespace

void reset_rule_data() {
    using namespace info;
    reset_tables(unit_table, growth_table, level_table, skill_table, master_table, shop_table, exchange_table,
                 floor_table, passive_table, condition_table, difficulty_table, maze_table, capture_table,
                 deviltry_table, remover_table, expansion_table);
    reset_tables(normal_dungeon_drops, kaerazu_first_drops, kaerazu_later_drops, kodoku_drops, very_easy_drops,
                 easy_drops, normal_drops, hard_drops, nightmare_drops);
    reset_bt_param();
    reset_bt_text();
    set_dungeon_mode(dungeon_mode::normal, 0, 0, false);
}

void unload_game_data() {
    reset_rule_data();
    reset_tables(info::race_number_table, Interface::actor_table, Interface::singly_table, Interface::effect_table,
                 stratum::field_table, stratum::room_table, sound::voice_table, image_table, char_code_table);
    reset_bt_config();
    // Must follow the rule reset, whose set_dungeon_mode call leaves the selectors marked as set;
    // clearing them turns that mark back to false.
    clear_dungeon_selectors();
}

} // namespace velmora
