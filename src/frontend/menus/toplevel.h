#pragma once

#include "frontend/canvas.h"
#include "process/process.h"
#include "ui/menu2/grid/menu.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

/// A system-level menu: a panel over the shaded scene, with grid menus on it. The open-menu list owns it from
/// open_menu() to close(). The newest one has the input.
class toplevel_menu_t : public std::enable_shared_from_this<toplevel_menu_t> {
public:
    toplevel_menu_t(const toplevel_menu_t&) = delete;
    toplevel_menu_t& operator=(const toplevel_menu_t&) = delete;
    virtual ~toplevel_menu_t();

    /// Those that were opened over it close too, unanswered.
    void close();
    /// What the cancel key does.
    virtual void cancel() { close(); }
    /// Whether the menus under it stay on the screen.
    [[nodiscard]] virtual bool floats() const { return false; }
    /// The widget group of its panel.
    [[nodiscard]] std::uint32_t group() const;

protected:
    toplevel_menu_t();

    /// Logical, like the areas of the grids.
    void set_area(const math::rectf_t& area);
    /// Cells of equal size, all in view, still without items. This menu outlives a call of `decide`.
    menu2::CMenu2& add_grid(const math::rectf_t& area, menu2::GridT cells, const pen_t& pen,
                            std::function<void(menu2::GridT)> decide);
    /// On the panel, under the grids.
    virtual void draw() const {}

private:
    class panel_t;

    std::shared_ptr<panel_t> panel_;
    std::vector<std::shared_ptr<menu2::CMenu2>> grids_;
};

/// Centred text, for a cell of a grid.
[[nodiscard]] menu2::CMenu2Item button_item(std::u16string text, bool enabled = true);

/// Oldest first.
[[nodiscard]] const std::vector<std::shared_ptr<toplevel_menu_t>>& open_menu_list();
void add_open_menu(std::shared_ptr<toplevel_menu_t> menu);

template <class Menu, class... Arguments>
void open_menu(Arguments&&... arguments) {
    add_open_menu(std::make_shared<Menu>(std::forward<Arguments>(arguments)...));
}

template <class Menu>
[[nodiscard]] bool is_open() {
    for (const auto& menu : open_menu_list()) {
        if (dynamic_cast<const Menu*>(menu.get())) {
            return true;
        }
    }
    return false;
}

/// True when one was open.
bool close_all_menus();

/// The process "SystemMenu", which holds the scene still while system-level menus are open.
class toplevel_t final : public CProcess {
public:
    toplevel_t();

    bool update(double /*seconds*/) override { return false; }
    void draw() override;
    bool message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;
};

/// First in every frame: starts that process once a menu has opened. Opening cannot, as a script may be in mid-step,
/// and takes the top process for its own when its label ends.
void update_system_menus();

} // namespace frontend
