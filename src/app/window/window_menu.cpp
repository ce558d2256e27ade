/*
 * Keeps the main window's menus in step with the game. The bar's menu lives in main_menu_bar and
 * the full screen's in popup, both built by make_window_menu; update_window_menu picks the one in
 * use and has it refreshed. A refresh sets texts and marks, enables the items, and then turns them
 * off by the scenario's state and by missing link targets, so that no state lingers from the last
 * time. install_window_menu must run first, since the popup is also tracked through the bar.
 */
#include "app/window/window_menu.h"

#include "app/hooks.h"
#include "app/window/commands.h"
#include "app/window/links.h"
#include "data/locale/messages.h"
#include "platform/os/format.h"
#include "process/commands.h"
#include "process/disguise.h"
#include "process/display/menu_bar.h"
#include "process/display/screen_mode.h"
#include "process/process.h"
#include "process/system_menus.h"
#include "script/hooks.h"
#include "settings/settings.h"

#include <optional>
#include <utility>

namespace app {
namespace {

using dialog::menu_item_t;
using dialog::menu_t;

constexpr int to_window_message = 122;
constexpr int to_full_screen_message = 123;
constexpr int return_to_game_message = 226;

// Places in the bar, and in its first menu.
constexpr std::size_t file_menu = 0;
constexpr std::size_t load_menu = 0;
constexpr std::size_t save_menu = 1;

/// Set while the full screen's menu is open.
std::optional<menu_t> popup;

// Each id looked up here must exist in the menu, because the result of find is used unchecked.
void update_marks(menu_t& menu, const scenario_status_t& scenario) {
    menu.find(command::switch_screen_mode)->text =
        os::format(u"%s\tAlt+Enter", system_message(is_framed() ? to_full_screen_message : to_window_message));
    menu.find(command::skip_mode)->checked = scenario.skip_mode;
    menu.find(command::auto_mode)->checked = scenario.auto_mode;
    menu.find(command::disguise)->checked = running_disguise() != nullptr;
    menu.find(command::capture_jpeg)->checked = settings::shell().capture_format == 1;
    menu.find(command::capture_png)->checked = settings::shell().capture_format == 3;
}

// Reaches the items directly under each title, not those nested deeper. The popup's entry for
// returning to the game has no submenu, so it is left as it is.
void enable_all(menu_t& menu, bool enabled) {
    for (menu_item_t& title : menu.items) {
        for (menu_item_t& item : title.submenu.items) {
            item.enabled = enabled;
        }
    }
}

// Calls itself for each submenu, as the website links lie two levels below the bar's titles.
void enable_links(menu_t& menu) {
    for (menu_item_t& item : menu.items) {
        enable_links(item.submenu);
        if (is_link(static_cast<command::id_t>(item.id))) {
            item.enabled = !link_target(static_cast<command::id_t>(item.id)).empty();
        }
    }
}

void enable_by_state(menu_t& menu, const scenario_status_t& scenario) {
    const front_end_hooks_t& front_end = hooks().front_end;
    const bool no_question = !front_end.message_box_open();
    const bool no_menu = no_question && !toplevel_menu_open();
    const bool may_load = no_menu && scenario.load_allowed;
    const bool may_save = no_menu && scenario.save_allowed && !front_end.nothing_to_save();
    const bool no_choice = !hooks().frame_menus.waiting_for_input();

    std::vector<menu_item_t>& file = menu.items[file_menu].submenu.items;
    file[load_menu].enabled = may_load;
    file[save_menu].enabled = may_save;
    // An open message box turns off loading, saving, Exit and Settings, yet a framed window may
    // still switch to full screen. Skip and auto mode stay enabled while they are on, so that they
    // can be turned off even when a choice is waiting.
    const std::pair<command::id_t, bool> states[] = {
        {command::quick_load, may_load && hooks().store.quick_save_exists()},
        {command::quick_save, may_save},
        {command::return_to_title, no_question && scenario.title_allowed},
        {command::exit, no_question && !front_end.quit_forbidden()},
        {command::switch_screen_mode, no_question || is_framed()},
        // Without an account it still saves the picture.
        {command::post_screenshot, no_question || may_post_screenshot()},
        {command::settings, no_question},
        {command::skip_mode, scenario.skip_mode || (scenario.skip_allowed && no_choice)},
        {command::auto_mode, scenario.auto_mode || (scenario.auto_allowed && no_choice)},
        {command::back_log, no_menu && IsTopProcess(script_process_name) && scenario.back_log_allowed},
        {command::system_menu, front_end.system_menu_allowed()},
        {command::disguise, front_end.disguise_may_change()},
    };
    for (const auto& [id, enabled] : states) {
        menu.find(id)->enabled = enabled;
    }
}

} // namespace

void update_menu_items(menu_t& menu) {
    const scenario_status_t scenario = hooks().scenario.status();
    update_marks(menu, scenario);
    // Under a disguise only Exit and the disguise itself are turned back on; returning here keeps
    // the rules below from enabling more.
    if (running_disguise()) {
        enable_all(menu, false);
        menu.find(command::exit)->enabled = true;
        menu.find(command::disguise)->enabled = true;
        return;
    }
    enable_all(menu, true);
    enable_by_state(menu, scenario);
    enable_links(menu);
    hooks().store.fill_slot_menus(menu);
}

void install_window_menu() {
    main_menu_bar().emplace(make_window_menu());
}

void remove_window_menu() {
    main_menu_bar().reset();
}

void update_window_menu() {
    // The popup is asked about first, because the bar still exists while it is open.
    if (popup) {
        update_menu_items(*popup);
    } else if (main_menu_bar()) {
        update_menu_items(main_menu_bar()->menu());
    }
}

void track_popup_menu() {
    // A popup that is already open must not be replaced, since track_popup still works on it.
    if (popup || !main_menu_bar()) {
        return;
    }
    popup = make_window_menu();
    popup->items.emplace_back();
    popup->items.push_back({command::leave_popup_menu, os::format(u"%s(&R)", system_message(return_to_game_message))});
    main_menu_bar()->track_popup(*popup);
    popup.reset();
}

} // namespace app
