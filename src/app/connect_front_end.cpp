/*
 * Hands the front end's functions to the parts that call them: the main window, the story scenes,
 * the store and the camp's menus. connect_front_end() is the entry. It lets one helper fill the
 * window's hooks and another the scenes' hooks, then sets single fields of the store and of the
 * camp menus. Callers reach saves, notices and the system menu through these fields, so a function
 * shared by several callers acts on the same front end state for each of them.
 */
#include "app/connect_front_end.h"

#include "app/hooks.h"
#include "camp/menu/menu_hooks.h"
#include "frontend/disguise/disguises.h"
#include "frontend/menus/message_box.h"
#include "frontend/menus/notice.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/menus/system_menu.h"
#include "frontend/saves/flows.h"
#include "frontend/saves/screens.h"
#include "frontend/title/title.h"
#include "scenario/state/hooks.h"

namespace app {
namespace {

using namespace frontend;

void shut_down_front_end() {
    close_all_menus();
    clear_notice();
    // This replaces the whole title state, including the gallery that mark_seen writes to.
    title_state() = {};
}

void connect_window(front_end_hooks_t& front_end) {
    front_end.update = update_system_menus;
    front_end.draw_notice = draw_notice;
    front_end.save_load_command = save_load_command;
    front_end.return_to_title = RunPreRestart;
    front_end.system_menu_allowed = system_menu_allowed;
    front_end.toggle_system_menu = system_menu_toggle;
    front_end.message_box_open = is_open<messagebox_t>;
    front_end.nothing_to_save = [] { return !may_save(); };
    front_end.quit_forbidden = quit_forbidden;
    front_end.disguise_may_change = DisguiseMayChange;
    front_end.toggle_disguise = disguise_toggle;
    front_end.shut_down = shut_down_front_end;
}

void connect_scenes(scenario::front_end_hooks_t& front_end) {
    front_end.mark_seen = [](std::u16string_view name) { title_state().gallery.SetMeFlag(name); };
    front_end.system_menu_allowed = system_menu_allowed;
    // The `||` stops at the first success: if close_all_menus() reports true, the system menu is
    // not toggled. One key press therefore never closes a menu and opens another.
    front_end.toggle_system_menu = [] { return close_all_menus() || system_menu_toggle(); };
    front_end.close_system_menu = close_all_menus;
    front_end.close_all_menus = close_all_menus;
    // The result of open_save_menu() is dropped here, while the camp's hook below passes it on.
    front_end.open_save_menu = [] { open_save_menu(); };
    front_end.open_load_menu = open_load_menu;
    front_end.quick_save = quick_save;
    front_end.quick_load = quick_load;
    front_end.quick_save_exists = quick_save_exists;
    front_end.nothing_to_save = [] { return !may_save(); };
}

} // namespace

void connect_front_end() {
    connect_window(hooks().front_end);
    connect_scenes(scenario::hooks().front_end);
    hooks().store.quick_save_exists = quick_save_exists;
    velmora::camp::menu_hooks().open_save_screen = [] { return open_save_menu(); };
    velmora::camp::menu_hooks().open_load_screen = open_load_menu;
}

} // namespace app
