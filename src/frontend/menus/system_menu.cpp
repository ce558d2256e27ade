/*
 * Offers saving, loading, settings, the title and quitting in a one-column menu driven by a single
 * table. The table gives each entry its label, its condition and its action, and its order is the
 * order on the screen. Conditions are read when the entries are drawn up and again when one is
 * chosen, since they may change in between.
 */
#include "frontend/menus/system_menu.h"

#include "device/input/di_application.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/menus/toplevel.h"
#include "frontend/saves/flows.h"
#include "frontend/saves/screens.h"
#include "frontend/texts.h"
#include "platform/window/input.h"
#include "process/commands.h"
#include "process/dialog_box_mode.h"
#include "process/run_state.h"
#include "scenario/state/flags.h"
#include "scenario/state/reader_input.h"
#include "settings/screen.h"

namespace frontend {
namespace {

/// Tells the main window where the pointer is, before a dialog keeps the mouse from it.
void post_pointer_refresh() {
    const math::point_t pointer = window::pointer_position();
    // Going through 16 bits keeps a negative coordinate out of the other half: x = -1 and y = 2
    // give 0x0002FFFF, where a sign-extended x would overwrite y.
    const std::uint32_t x = static_cast<std::uint16_t>(pointer.x);
    const std::uint32_t y = static_cast<std::uint16_t>(pointer.y);
    post_to_main_window(WM_MOUSEMOVE, GetMouseKeyFlags(), y << 16 | x);
}

void open_settings() {
    post_pointer_refresh();
    post_command(command::settings);
}

// The menus must close first, because a failed save opens a report, which closing them afterwards
// would take away unread.
void close_and_quick_save() {
    close_all_menus();
    quick_save();
}

// Plain function pointers, so the lambdas in the table cannot capture anything.
struct entry_t {
    text_t text;
    bool (*allowed)();
    void (*run)();
};

bool always() {
    return true;
}

constexpr entry_t entries[] = {
    {text_t::save, may_save, [] { open_save_menu(); }},
    {text_t::load, may_load, [] { open_load_menu(); }},
    {text_t::quick_save, may_save, close_and_quick_save},
    {text_t::quick_load, [] { return may_load() && quick_save_exists(); }, quick_load},
    {text_t::settings, always, open_settings},
    {text_t::return_to_title, [] { return scenario::has_flag(scenario::flag_t::restart_enable); }, RunPreRestart},
    {text_t::quit, always, RunPreQuit},
    {text_t::back, always, [] { close_all_menus(); }},
};

class system_menu_t final : public toplevel_menu_t {
public:
    system_menu_t() {
        set_area(area);
        menu2::CMenu2& list = add_grid({area.left, area.top + heading_height, area.right, area.bottom},
                                       {1, entry_count}, pen_, [](menu2::GridT cell) { choose(entries[cell.column]); });
        // The items must exist before show_entries() assigns to them by index.
        list.ResizeItems(entry_count);
        // A save screen over it may fill or empty the quick slot.
        list.FrontGroupFunc = [](menu2::CMenu2& menu, bool /*in_front*/) { show_entries(menu); };
        show_entries(list);
    }

private:
    static constexpr std::int32_t entry_count = std::size(entries);
    static constexpr float heading_height = 64;
    // Leaves each entry 48 logical units: eight entries and the heading make 64 + 384 = 448, half
    // of which is 224.
    static constexpr math::vec2_t half{170, (heading_height + entry_count * 48) / 2};
    static constexpr math::rectf_t area = math::rectf_t{-half.x, -half.y, half.x, half.y}.moved(
        {settings::logical_screen.width / 2.0F, settings::logical_screen.height / 2.0F});

    // Rewrites the items in place, so it can run again whenever the menu comes to the front or
    // leaves it.
    static void show_entries(menu2::CMenu2& list) {
        for (std::int32_t index = 0; const entry_t& entry : entries) {
            *list.GetRowItem(index++) = button_item(text_of(entry.text), entry.allowed());
        }
    }

    // Greyed entries can still be chosen and answer with the refusing sound. The condition is read
    // once, before the action, so that sound and action agree.
    static void choose(const entry_t& entry) {
        const bool allowed = entry.allowed();
        scenario::play_system_sound(allowed ? scenario::decide_sound : scenario::refuse_sound);
        if (allowed) {
            entry.run();
        }
    }

    void draw() const override {
        const float rule = area.top + heading_height - 10;
        pen_.write(on_screen({area.left, area.top, area.right, rule}), text_of(text_t::system_menu), palette::accent,
                   menu2::text_mode::center);
        fill(on_screen({area.left + 16, rule, area.right - 16, rule + 1}), palette::edge);
    }

    pen_t pen_{26};
};

} // namespace

bool system_menu_allowed() {
    return !run_state().quitting && !in_dialog_box_mode() && open_menu_list().empty();
}

bool system_menu_toggle() {
    // The order matters: when menus were open, this call closes them and stops there. Only with
    // nothing to close is it asked whether the menu may open.
    if (close_all_menus() || !system_menu_allowed()) {
        return false;
    }
    open_menu<system_menu_t>();
    return true;
}

} // namespace frontend
