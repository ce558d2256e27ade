#pragma once

#include "platform/dialog/menu.h"

#include <memory>

namespace dialog {

/// The main window's menus: the bar above the picture, and pop-up menus over it. They are drawn into the window, never
/// into the game's back buffer. It needs a main window with a surface, and does nothing without one.
///
/// The bar opens by a click, or by Alt with a title's letter. An open menu handles messages in a loop of its own. The
/// window is sent WM_ENTERMENULOOP, WM_INITMENUPOPUP for each menu that opens, and WM_EXITMENULOOP; the chosen command
/// is then posted as WM_COMMAND.
class menu_bar_t {
public:
    explicit menu_bar_t(menu_t menu);
    menu_bar_t(const menu_bar_t&) = delete;
    menu_bar_t& operator=(const menu_bar_t&) = delete;
    ~menu_bar_t();

    /// Its items are the titles. It may be changed at any time.
    [[nodiscard]] menu_t& menu();

    /// It starts shown. Follow a change with window::set_windowed, which makes room for the bar.
    void show(bool shown);
    [[nodiscard]] bool shown() const;

    /// Opens a menu at the pointer, and returns when it has closed. Does nothing while another is open.
    void track_popup(menu_t& popup);

private:
    class state_t;

    /// An open menu's loop shares it, because the window may close meanwhile.
    std::shared_ptr<state_t> state_;
};

} // namespace dialog
