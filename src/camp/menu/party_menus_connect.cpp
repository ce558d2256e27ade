/*
 * Puts a handler for the youriki command in front of the command-plugin hook and passes every
 * other command to the handler that was there, or answers null if there was none.
 */
#include "camp/menu/party_menus_connect.h"

#include "camp/menu/command_menu.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/youriki_levels.h"

#include <functional>
#include <memory>
#include <utility>

namespace velmora::camp {

void connect_party_menus() {
    connect_youriki_levels();
    auto before = static_cast<std::function<std::unique_ptr<itemlike_plugin_t>(system_t&, std::int32_t, std::int32_t)>>(
        menu_hooks().make_command_plugin);
    // Each further call would wrap the hook once more.
    menu_hooks().make_command_plugin =
        [before = std::move(before)](system_t& scene, std::int32_t command,
                                     std::int32_t count) -> std::unique_ptr<itemlike_plugin_t> {
        if (command == command::youriki) {
            return std::make_unique<youriki_menu_t::plugin_t>(scene);
        }
        return before ? before(scene, command, count) : nullptr;
    };
}

} // namespace velmora::camp
