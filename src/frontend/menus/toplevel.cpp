/*
 * Keeps the list of open system-level menus and holds the scene still beneath them. Opening a menu
 * only adds it to the list. The next update_system_menus() starts the process that covers the
 * scene, hides the scene's own menus and thereby lets the new ones draw. When the last menu
 * closes, give_scene_back() undoes all that. Changes to the list must go through
 * on_list_changed(), which keeps the draw floor and the open-menu count in step.
 */
#include "frontend/menus/toplevel.h"

#include "process/commands.h"
#include "process/system_menus.h"
#include "scenario/state/process_names.h"
#include "scenario/state/reader_input.h"
#include "ui/frame_menu/menu.h"
#include "ui/menu2/look/frame_textures.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/frame_box.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace frontend {
namespace {

using menu2::CMenu2;
using menu2::CWidgets;

constexpr gfx::color_t shade = 0x90000000;
constexpr gfx::color_t cursor_color = 0x505f82dc;

/// The scene's choices and notices, which would otherwise show through and take the same keys.
class hidden_frame_menus_t {
public:
    void hide() {
        const std::shared_ptr<CMenu> active = CMenu::Active();
        for (const auto& menu : CMenu::All()) {
            // Menus that the scene has hidden itself are not recorded, so show() will not reveal
            // them.
            if (!menu->has(CMenu::hidden)) {
                menu->flags |= CMenu::hidden;
                menus_.push_back(menu);
            }
        }
        active_ = active;
        if (active) {
            active->Deactivate();
        }
    }

    // Taking the lists out with std::exchange makes a call without a hide() before it harmless, as
    // when a menu closes before the process has started. The weak pointers allow for menus that
    // have gone in the meantime.
    void show() {
        for (const auto& entry : std::exchange(menus_, {})) {
            if (const auto menu = entry.lock()) {
                menu->flags &= ~CMenu::hidden;
            }
        }
        if (const auto active = std::exchange(active_, {}).lock(); active && active->is_alive()) {
            active->Activate();
        }
    }

private:
    std::vector<std::weak_ptr<CMenu>> menus_;
    std::weak_ptr<CMenu> active_;
};

/// Steady rather than pulsing: the player is to see at any moment which answer the next key gives.
class steady_cursor_t final : public menu2::CCursorAppearance {
public:
    steady_cursor_t() : CCursorAppearance({}) {}

private:
    void Prepare() override {}

    void Draw(const menu2::draw_param_t& param) override {
        if (state == menu2::draw_state_t::active) {
            const math::rectf_t area = inset(param.transform({0, 0, size().x, size().y}), on_screen(2));
            fill(area, cursor_color);
            outline(area, palette::accent);
        }
    }
};

std::vector<std::shared_ptr<toplevel_menu_t>> open_menus;
// Set from the first update after a menu opens until the last one closes. Its being null is what
// keeps fresh menus undrawn.
std::shared_ptr<toplevel_t> process;
hidden_frame_menus_t frame_menus;

/// Until then the frame is still the scene's, and may become a save's thumbnail.
bool menus_show() {
    return process != nullptr;
}

// Finds the newest menu that does not float and makes its group the lowest one drawn. With three
// menus of which only the last floats, the floor is the second one's group. If all float, the
// oldest is the floor, so the list must not be empty.
void hide_covered_widgets() {
    const auto screens = open_menus | std::views::reverse;
    const auto screen = std::ranges::find_if(screens, [](const auto& menu) { return !menu->floats(); });
    CWidgets::Instance().set_draw_floor((screen != screens.end() ? *screen : open_menus.front())->group());
}

void give_scene_back() {
    CWidgets::Instance().set_draw_floor(0);
    // The variable is null before Release() runs, so menus_show() is already false by then.
    if (const auto ended = std::exchange(process, nullptr)) {
        ended->Release();
    }
    // The press that closed the menu is not for the scene.
    scenario::discard_input();
    frame_menus.show();
}

void on_list_changed() {
    if (open_menus.empty()) {
        give_scene_back();
    } else if (menus_show()) {
        // Before the process has started, the floor is left alone; update_system_menus() sets it
        // then.
        hide_covered_widgets();
    }
    set_open_menu_count(open_menus.size());
}

} // namespace

/// In a group of its own, so that it stays behind the grids whichever of them is active.
class toplevel_menu_t::panel_t final : public menu2::CWidget {
public:
    explicit panel_t(const toplevel_menu_t& owner) : owner_(owner) {
        if (art_) {
            frame_.backdrop = velmora::widget::menu_backdrop_enabled();
        }
        CancelPlacement();
    }

    void set_area(const math::rectf_t& area) {
        area_ = area;
        frame_.SetSize({area.width(), area.height()});
    }

    // The mask pass draws the frame or plate alone, without shade, backdrop or text. Each panel
    // lays its own shade over the whole screen, so a floating box also dims the menu under it.
    void Draw(bool mask_pass) override {
        if (!menus_show()) {
            return;
        }
        if (!mask_pass) {
            fill_screen(shade);
        }
        if (art_) {
            frame_.suppress_backdrop = mask_pass;
            frame_.Show({.position = {area_.left, area_.top}});
        } else {
            constexpr float border = 12;
            // A negative inset widens the plate by the border on every side.
            draw_plate(inset(area_, -on_screen(border)));
        }
        if (!mask_pass) {
            owner_.draw();
        }
    }

    // Returning the state unchanged leaves the input to the grids.
    std::uint32_t HandleEvent(const menu2::event_t& /*event*/, std::uint32_t state) override { return state; }

private:
    const toplevel_menu_t& owner_;
    const texture_ptr art_ = menu2::frame_texture(menu2::frame_texture_t::background);
    menu2::CStandardFrameAppearance frame_;
    math::rectf_t area_;
};

toplevel_menu_t::toplevel_menu_t() : panel_(std::make_shared<panel_t>(*this)) {
    CWidgets::Instance().BringToFront(*panel_);
}

toplevel_menu_t::~toplevel_menu_t() = default;

// Both locals keep objects alive: self guards this menu while it leaves the list, and closed
// delays the destructors of the others until the list and the scene are in order again. A second
// call finds nothing and does nothing. It needs a shared owner, so a constructor cannot call it.
void toplevel_menu_t::close() {
    const auto self = shared_from_this();
    if (const auto first = std::ranges::find(open_menus, self); first != open_menus.end()) {
        const std::vector closed(first, open_menus.end());
        open_menus.erase(first, open_menus.end());
        on_list_changed();
    }
}

std::uint32_t toplevel_menu_t::group() const {
    return panel_->GetGroup();
}

void toplevel_menu_t::set_area(const math::rectf_t& area) {
    panel_->set_area(on_screen(area));
}

CMenu2& toplevel_menu_t::add_grid(const math::rectf_t& area, menu2::GridT cells, const pen_t& pen,
                                  std::function<void(menu2::GridT)> decide) {
    const math::rectf_t place = on_screen(area);
    const math::vec2_t count{static_cast<float>(cells.row), static_cast<float>(cells.column)};
    // Whole pixels, so that cells do not blur or drift. The grid may come out narrower than its
    // area: 100 pixels for 3 cells give a pitch of 33 and a width of 99.
    const math::vec2_t pitch{std::floor(place.width() / count.x), std::floor(place.height() / count.y)};

    // The grid lives on the heap, so the returned reference stays valid when a further grid makes
    // the vector grow.
    CMenu2& grid = *grids_.emplace_back(std::make_shared<CMenu2>());
    grid.SetShape({.position = {place.left, place.top},
                   .size = {pitch.x * count.x, pitch.y * count.y},
                   .header = {},
                   .pitch = pitch});
    grid.SetRowCount(static_cast<std::uint32_t>(cells.row));
    grid.SetFont(pen.font());
    grid.SetCursorAppearance(std::make_shared<steady_cursor_t>());
    grid.options = {.wrap_items = true, .wrap_rows = true, .show_frame = false};
    grid.PreDrawFunc = [](const CMenu2&, bool) { return menus_show(); };
    grid.CursorFunc = [this](CMenu2&, const menu2::GridT&) {
        if (!weak_from_this().expired()) { // Else the menu is only being made.
            scenario::play_system_sound(scenario::cursor_sound);
        }
    };
    // The callback captures a bare this, because a shared pointer stored here would form a cycle
    // of menu, grid and callback. For the length of a call, self keeps all three alive, even if
    // decide closes the menu.
    grid.ActivateFunc = [this, decide = std::move(decide)](CMenu2&, bool decided, const menu2::GridT* cell, bool) {
        const auto self = shared_from_this();
        if (!decided) {
            scenario::play_system_sound(scenario::cancel_sound);
            cancel();
        } else if (cell) {
            decide(*cell);
        }
    };
    // Only the first grid comes to the front, above the panel that the constructor put there.
    // Further grids leave it in front.
    if (grids_.size() == 1) {
        CWidgets::Instance().BringToFront(grid);
    }
    return grid;
}

menu2::CMenu2Item button_item(std::u16string text, bool enabled) {
    return {menu2::text_mode::center | menu2::text_mode::shrink_x,
            std::move(text),
            enabled ? palette::white : palette::disabled,
            {}};
}

const std::vector<std::shared_ptr<toplevel_menu_t>>& open_menu_list() {
    return open_menus;
}

void add_open_menu(std::shared_ptr<toplevel_menu_t> menu) {
    open_menus.push_back(std::move(menu));
    on_list_changed();
}

bool close_all_menus() {
    if (open_menus.empty()) {
        return false;
    }
    // Closing the oldest closes everything opened after it, which is the whole list.
    open_menus.front()->close();
    return true;
}

toplevel_t::toplevel_t() : CProcess(std::string(scenario::system_menu_process_name)) {}

void toplevel_t::draw() {
    if (const auto scene = ProcessBelow(*this); scene && scene->visible()) {
        scene->draw();
    }
}

// Of all messages, only a change of settings reaches the scene; the rest are reported as not
// handled.
bool toplevel_t::message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    const auto scene = message == WM_SETTINGS_CHANGED ? ProcessBelow(*this) : nullptr;
    return scene && scene->message(message, wparam, lparam);
}

void update_system_menus() {
    // The test of process makes this happen once per opening. A menu that opens and closes between
    // two updates never starts the process.
    if (!open_menus.empty() && !process) {
        process = StartProcess<toplevel_t>();
        frame_menus.hide();
        hide_covered_widgets();
    }
}

} // namespace frontend
