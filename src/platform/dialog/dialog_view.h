#pragma once

#include "platform/dialog/canvas.h"
#include "platform/dialog/user.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dialog {

/// Draws a dialog's controls, and notes what the pointer and the text cursor do to them. For use inside this folder.
class dialog_view_t {
public:
    using action_t = std::function<void(user_t&)>;

    dialog_view_t(dialog_t& dialog, canvas_t& canvas) : dialog_(dialog), canvas_(canvas) {}

    /// The content of one frame.
    void draw();
    /// What the user did. It runs after the frame, because a handler may open another dialog.
    [[nodiscard]] std::vector<action_t> take_actions() { return std::exchange(actions_, {}); }

    /// True when the key was for an open list or a text view, which are not the dialog's business.
    bool take_key(std::uint8_t key, bool alt);
    /// When, on the clock, a tooltip is to appear.
    [[nodiscard]] std::optional<double> tooltip_due() const;
    /// Where the input method should put its candidates.
    [[nodiscard]] std::optional<box_t> focused_edit() const { return focused_edit_; }

private:
    struct wrapped_t {
        std::u16string text;
        float width = 0;
        int generation = 0;
        std::vector<std::string> lines;
    };

    struct touch_t {
        bool clicked = false;
        bool hovered = false;
        bool held = false;
    };

    [[nodiscard]] float px(float pixels) const;
    [[nodiscard]] box_t box_of(const control_t& control, math::point_t origin) const;
    [[nodiscard]] bool has_focus(const control_t& control) const;
    [[nodiscard]] float text_width(const control_t& control, std::u16string_view text);
    void text(const control_t& control, const box_t& box, std::u16string_view text, align_t align = align_t::left,
              std::optional<ImU32> colour = {});
    void frame(const box_t& box, ImU32 fill, ImU32 border) const;
    void field(const control_t& control, const box_t& box) const;
    void focus_ring(const control_t& control, const box_t& box) const;
    touch_t touch(const control_t& control, const box_t& box, int part = 0);
    touch_t touch_to_click(const control_t& control, const box_t& box);
    void select_later(const control_t& control, int index);

    void draw_panel(panel_t& panel, math::point_t origin);
    void draw_control(const control_t& control, const box_t& box);
    void draw_tooltip(const control_t* hovered);

    // simple_controls.cpp
    void draw_label(const control_t& control, const box_t& box);
    void draw_group(const control_t& control, const box_t& box);
    void draw_button(const control_t& control, const box_t& box);
    void draw_check(const control_t& control, const box_t& box);
    void draw_link(const control_t& control, const box_t& box);
    void draw_slider(const control_t& control, const box_t& box);
    void follow_thumb(const control_t& control, float start, float length);
    void draw_progress(const control_t& control, const box_t& box);
    void draw_picture(const control_t& control, const box_t& box);
    void draw_icon(const control_t& control, const box_t& box);

    // list_controls.cpp
    void draw_combo_box(const control_t& control, const box_t& box);
    void draw_drop_down(const control_t& control, const box_t& box, bool open);
    void draw_list_box(const control_t& control, const box_t& box);
    /// True when one was chosen.
    bool draw_rows(const control_t& control);
    void draw_tabs(const control_t& control, const box_t& box);

    // text_controls.cpp
    void draw_edit(const control_t& control, const box_t& box);
    void run_text_input(const control_t& control, const box_t& box);
    void draw_text_view(const control_t& control, const box_t& box);

    dialog_t& dialog_;
    canvas_t& canvas_;
    std::vector<action_t> actions_;
    /// For each edit, what ImGui's own copy of its text holds.
    std::map<int, std::u16string> edit_texts_;
    std::map<int, wrapped_t> wrapped_;
    /// For each list, the selection that was last scrolled into view.
    std::map<int, int> revealed_;

    /// The focus as of the last frame, and whether it has moved since.
    int drawn_focus_ = no_id;
    bool focus_moved_ = false;
    bool keyboard_used_ = false;
    std::optional<box_t> focused_edit_;

    bool list_open_ = false;
    /// A key asks to open or close the focused control's list.
    bool toggle_list_ = false;
    int scroll_lines_ = 0;

    const control_t* hovered_ = nullptr;
    int tooltip_id_ = no_id;
    double hover_start_ = 0;
    bool tooltip_pending_ = false;
};

} // namespace dialog
