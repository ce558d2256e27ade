#pragma once

#include "store/state/derived.h"
#include "store/state/item_cursor.h"
#include "store/state/keys.h"
#include "store/state/script_values.h"
#include "store/state/store_table.h"
#include "store/state/tables.h"

#include <optional>

/// For this folder only: the owner of the game state behind the accessors.
namespace velmora::data {

/// What a save holds.
struct store_t {
    store_t();

    store_table_t<std::vector<std::int32_t>> ivalue;
    store_table_t<std::vector<double>> fvalue;
    store_table_t<std::vector<string_t>> svalue;
    store_table_t<info::level_record_t> pc;
    store_table_t<id_set_t> exist;
    store_table_t<valet_map_t> dvalet;
    store_table_t<id_set_t> avalet;
    store_table_t<id_map_t> cvalet;
    store_table_t<id_map_t> vyriki;
    store_table_t<id_map_t> ryriki;
    store_table_t<rdrp_t> rdrp;
    store_table_t<item_list_t> items;
    store_table_t<item_list_t> strage;
    store_table_t<item_list_t> delivery;
    store_table_t<id_set_t> notimport;
    store_table_t<build_map_t> build;
    store_table_t<shortcut_rows_t> shortcut;
    store_table_t<id_set_t> kill;
    store_table_t<id_map_t> bexp;
    store_table_t<result_record_t> result;

    std::optional<store_table_t<status_data_t>> status;
    std::optional<store_table_t<dungeon_data_t>> dungeon;
    std::optional<dung2_record_t> dung2;
    os::bytes_t battle;
    std::optional<item_luck_t> item_luck;

    /// These make the record when there is none.
    store_table_t<status_data_t>& status_record();
    store_table_t<dungeon_data_t>& dungeon_record();

    /// Visits (key, table) for the tables that a new game starts afresh, in the order of a save.
    void for_each_table(auto&& visit) {
        visit(key::ivalue, ivalue);
        visit(key::fvalue, fvalue);
        visit(key::svalue, svalue);
        visit(key::pc, pc);
        visit(key::exist, exist);
        visit(key::dvalet, dvalet);
        visit(key::avalet, avalet);
        visit(key::cvalet, cvalet);
        visit(key::vyriki, vyriki);
        visit(key::ryriki, ryriki);
        visit(key::rdrp, rdrp);
        visit(key::items, items);
        visit(key::strage, strage);
        visit(key::delivery, delivery);
        visit(key::notimport, notimport);
        visit(key::build, build);
        visit(key::shortcut, shortcut);
        visit(key::kill, kill);
        visit(key::bexp, bexp);
    }
};

[[nodiscard]] store_t& store();

/// Makes random_seed_pair() look at the script values again.
void forget_seed_pair();

} // namespace velmora::data
