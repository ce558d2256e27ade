/*
 * Owns the one store_t and ties each table to the functions that read, write and freshly make its
 * content. Building the store runs none of them: a table calls them when its content or blob is
 * first needed. The status and dungeon tables do not exist at all until their record functions are
 * called.
 */
#include "store/state/store.h"

#include "data/config.h"
#include "store/forms/dungeon_form.h"
#include "store/forms/item_form.h"
#include "store/forms/small_forms.h"
#include "store/forms/status_form.h"
#include "store/forms/valet_form.h"
#include "store/forms/value_forms.h"
#include "store/state/storage_settings.h"

namespace velmora::data {
namespace {

constexpr std::int32_t bag_capacity_cell = 0;
constexpr std::int32_t default_bag_capacity = 15;

constexpr table_form_t<id_set_t> id_set_form{read_id_set, write_id_set};
constexpr table_form_t<id_map_t> id_map_form{read_id_map, write_id_map};

item_list_t fresh_bag() {
    return {{}, config_int_or(bag_capacity_cell, default_bag_capacity)};
}

// Can run a script, by way of the storage settings. The capacity is 0 while no settings have been
// obtained.
item_list_t fresh_storage() {
    return {{}, storage_settings().base_capacity};
}

void read_delivery(item_list_t& list, const kdl_value_t& root) {
    read_item_list(list, root);
    // Set after the reading, so it holds whatever the document says.
    list.header = item_list_t::unlimited;
}

// Runs when the dungeon table is first decoded, even if a blob is then read over the result, so
// the seed words count as they stand at that moment.
dungeon_data_t fresh_dungeon() {
    return make_dungeon_data(dungeon_seed());
}

} // namespace

store_t::store_t()
    : ivalue({read_ivalues, write_ivalues}), fvalue({read_fvalues, write_fvalues}),
      svalue({read_svalues, write_svalues}), pc({read_pc_record, write_pc_record}), exist(id_set_form),
      dvalet({read_dvalet, write_dvalet}), avalet(id_set_form), cvalet(id_map_form), vyriki(id_map_form),
      ryriki(id_map_form), rdrp({read_rdrp, write_rdrp}), items({read_item_list, write_item_list, fresh_bag}),
      strage({read_item_list, write_item_list, fresh_storage}), delivery({read_delivery, write_item_list}),
      notimport({read_notimport, write_id_set}), build({read_builds, write_builds}),
      shortcut({read_shortcut_rows, write_shortcut_rows}), kill(id_set_form), bexp(id_map_form),
      result({read_result_record, write_result_record}) {}

store_table_t<status_data_t>& store_t::status_record() {
    // The table is made here, but its content only on the first get() or edit().
    return status ? *status : status.emplace(table_form_t<status_data_t>{read_status_data, write_status_data});
}

store_table_t<dungeon_data_t>& store_t::dungeon_record() {
    return dungeon
               ? *dungeon
               : dungeon.emplace(table_form_t<dungeon_data_t>{read_dungeon_data, write_dungeon_data, fresh_dungeon});
}

store_t& store() {
    static store_t instance;
    return instance;
}

} // namespace velmora::data
