/*
 * Installs the item menus by wrapping two menu hooks, one that makes a plugin from a command and
 * one that makes it from a row and an item. Each wrapper answers its own commands with a new
 * plugin and passes the rest to the hook that was there before, so the order in which hooks are
 * installed decides who answers first.
 */
#include "camp/menu/item_menus_connect.h"

#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/refine_menu.h"
#include "camp/menu/target_menus.h"
#include "camp/menu/trade_menu.h"

#include <memory>
#include <utility>

namespace velmora::camp {

void connect_item_menus() {
    // The former hook is taken out before the assignment below; a wrapper that read the hook at
    // call time would find itself and recurse without end.
    auto before = static_cast<std::function<std::unique_ptr<itemlike_plugin_t>(system_t&, std::int32_t, std::int32_t)>>(
        menu_hooks().make_command_plugin);
    menu_hooks().make_command_plugin =
        [before = std::move(before)](system_t& scene, std::int32_t command,
                                     std::int32_t count) -> std::unique_ptr<itemlike_plugin_t> {
        switch (command) {
        case command::belongings:
        case command::belongings_other: return std::make_unique<belongings_list_plugin_t>(scene);
        case command::buy: return std::make_unique<goods_plugin_t>(scene);
        case command::exchange: return std::make_unique<goods_plugin_t>(scene);
        case command::refine: return std::make_unique<refine_plugin_t>(scene);
        case command::entrust: return std::make_unique<target_plugin_t>(scene, target_kind_t::entrust);
        case command::withdraw: return std::make_unique<target_plugin_t>(scene, target_kind_t::withdraw);
        case command::delivery: return std::make_unique<target_plugin_t>(scene, target_kind_t::delivery);
        // For this command the count argument carries the item id, and the search for it starts at
        // index 0.
        case command::transfer:
            return std::make_unique<target_plugin_t>(scene, target_kind_t::transfer,
                                                     target_source_t{.item_id = count, .index_hint = 0});
        case command::sell: return std::make_unique<sale_plugin_t>(scene);
        // Null tells the caller that no installed hook has a menu for the command.
        default: return before ? before(scene, command, count) : nullptr;
        }
    };
    auto before_item = static_cast<
        std::function<std::unique_ptr<itemlike_plugin_t>(system_t&, std::int32_t, const data::item_record_t&)>>(
        menu_hooks().make_item_plugin);
    menu_hooks().make_item_plugin =
        [before_item = std::move(before_item)](system_t& scene, std::int32_t row,
                                               const data::item_record_t& item) -> std::unique_ptr<itemlike_plugin_t> {
        // Swap needs the item itself, so it is answered here and not in the command hook, which
        // receives only numbers.
        if (row == command::swap) {
            return std::make_unique<target_plugin_t>(scene, item);
        }
        return before_item ? before_item(scene, row, item) : nullptr;
    };
}

} // namespace velmora::camp
