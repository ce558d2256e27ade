#include "camp/menu/item_menus_connect.h"

#include "camp/menu/command_menu.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/refine_menu.h"
#include "camp/menu/trade_menu.h"

#include <memory>
#include <utility>

namespace velmora::camp {

void connect_item_menus() {
    auto before = static_cast<std::function<std::unique_ptr<itemlike_plugin_t>(system_t&, std::int32_t, std::int32_t)>>(
        menu_hooks().make_command_plugin);
    menu_hooks().make_command_plugin =
        [before = std::move(before)](system_t& scene, std::int32_t command,
                                     std::int32_t count) -> std::unique_ptr<itemlike_plugin_t> {
        switch (command) {
        case command::buy: return std::make_unique<goods_plugin_t>(scene);
        case command::exchange: return std::make_unique<goods_plugin_t>(scene);
        case command::refine: return std::make_unique<refine_plugin_t>(scene);
        case command::sell: return std::make_unique<sale_plugin_t>(scene);
        default: return before ? before(scene, command, count) : nullptr;
        }
    };
}

} // namespace velmora::camp
