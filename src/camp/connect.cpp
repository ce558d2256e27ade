#include "camp/connect.h"

#include "camp/menu/battle_steps_connect.h"

#include "battle/system/io.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/config_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/item_menus_connect.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/node.h"
#include "camp/menu/party_menus_connect.h"
#include "camp/menu/shortcut_keys.h"
#include "camp/scene/camp_process.h"
#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "camp/text/description_item.h"
#include "store/party/players.h"

namespace velmora::camp {

void connect_camp() {
    connect_party_menus();
    // The floor run waits while the screen lives: it keeps only a weak hold on what this gives.
    battle::scene_hooks().shortcut_screen = [](battle::main_t& /*run*/, std::int32_t kind,
                                               std::int32_t arg) -> std::shared_ptr<void> {
        std::shared_ptr<io_t> io = battle::make_battle_io();
        if (!io) {
            return nullptr;
        }
        return open_camp_from_battle(std::move(io), kind, arg).lock();
    };
    // A change made in the camp's menus on a floor leaves the save point pending; the save command takes it then, so
    // that a game saved from the camp on a floor holds the floor as it is now, not as it was when it opened.
    connect_camp_battle_steps();
    camp_hooks().announce_focused = [] { announce_focused(); };
    camp_hooks().open_command_menu = open_command_menu;
    menu_hooks().make_command_menu = make_config_menu;
    menu_hooks().fired_shortcut_key = shortcut_slot_pressed;
    menu_hooks().item_description = [](balloon_viewer_t& viewer, const data::item_record_t& item,
                                       std::int32_t increase) -> std::shared_ptr<void> {
        return item_description(viewer, item, increase);
    };
    menu_hooks().command_item_description =
        [](balloon_viewer_t& viewer, std::int32_t command, const data::item_record_t& item,
           std::int32_t unit) -> std::shared_ptr<void> { return command_description(viewer, command, item, unit); };
    camp_hooks().open_shortcut_menu = [](system_t& scene, std::uint32_t slot) {
        if (!make_root_itemlist(scene, menu_hooks().make_shortcut_plugin(scene, slot))) {
            play_menu_sound(menu_sound::refuse);
        }
    };
    connect_item_menus();
    // The open screens show the new active player.
    data::party_hooks().player_switched = [](std::int32_t id) {
        if (const auto scene = current_camp()) {
            scene->switch_player(id);
        }
    };
}

} // namespace velmora::camp
