#pragma once

#include "platform/dialog/menu_view.h"
#include "platform/window/input_feed.h"

#include <optional>
#include <vector>

namespace dialog {

/// Follows the user through a bar's menus or a pop-up menu until a command is chosen or the menu is left. Open menus
/// are kept as indices, because the window changes the menus as they open. For use inside this folder.
class menu_tracker_t {
public:
    menu_tracker_t(canvas_t& canvas, menu_t& root) : canvas_(canvas), root_(root) {}

    /// The root is a bar. With `by_key` the first item starts highlighted.
    void open_title(int title, bool by_key);
    /// The root is a pop-up menu, centred below the point.
    void open_at(math::point_t point);

    void follow(const window::gesture_t& gesture);

    /// 0 when the menu was left without a command.
    [[nodiscard]] std::optional<int> result() const { return result_; }
    /// -1 for a pop-up menu.
    [[nodiscard]] int title() const { return title_; }
    /// During a frame.
    void draw();

private:
    /// Null when the menus have changed so that it is gone.
    [[nodiscard]] menu_t* menu_at(std::size_t level) const;
    [[nodiscard]] menu_item_t* highlighted_item() const;
    void open_next(ImVec2 corner, float else_right);
    void open_submenu(bool by_key);
    void activate(bool by_key);
    void move_highlight(int step);
    void switch_title(int step);

    /// False when the point is on no open menu.
    bool point_at(math::point_t point);
    void follow_pointer(const window::gesture_t& gesture);
    void follow_key(std::uint8_t key);
    void follow_letter(std::uint8_t key);

    canvas_t& canvas_;
    menu_t& root_;
    int title_ = -1;
    std::vector<popup_t> popups_;
    std::optional<int> result_;
};

} // namespace dialog
