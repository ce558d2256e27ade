/*
 * Draws a dialog with ImGui, all of it anew in each frame, and turns what the pointer does into
 * queued actions. A frame draws the dialog's controls, then the page's, then a tooltip over them.
 * Drawing does not change the controls: the actions do that through user_t once the caller has
 * taken them after the frame. Keys come in between frames through take_key, which judges by the
 * list state of the last frame and leaves requests for the next one.
 */
#include "platform/dialog/dialog_view.h"

#include "platform/dialog/appearance.h"
#include "platform/dialog/theme.h"
#include "platform/os/clock.h"
#include "platform/os/code_page.h"
#include "platform/window/key_codes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dialog {
namespace {

constexpr int combo_box_units = 12;

std::optional<double> tooltip_delay() {
    const auto& setting = appearance().tooltip_delay;
    // Without a setting the delay is half a second. A setting that returns nothing turns tooltips
    // off.
    const auto delay = setting ? setting() : std::chrono::milliseconds{500};
    return delay ? std::optional(std::chrono::duration<double>(*delay).count()) : std::nullopt;
}

} // namespace

float dialog_view_t::px(float pixels) const {
    return std::round(pixels * canvas_.scale());
}

box_t dialog_view_t::box_of(const control_t& control, math::point_t origin) const {
    const auto [x, y, width, height] = control.place;
    const auto at = [&](int across, int down) {
        // The position is rounded, not the size, so two controls that share an edge in dialog
        // units share it in pixels too.
        return ImVec2{px(static_cast<float>(origin.x + across) * theme::pixels_per_unit),
                      px(static_cast<float>(origin.y + down) * theme::pixels_per_unit)};
    };
    return {at(x, y), at(x + width, y + (control.kind == kind_t::combo_box ? combo_box_units : height))};
}

bool dialog_view_t::has_focus(const control_t& control) const {
    // takes_focus refuses no_id, so a control without an id does not count as focused when nothing
    // has the focus.
    return control.takes_focus() && control.id == dialog_.focused();
}

float dialog_view_t::text_width(const control_t& control, std::u16string_view text) {
    // Rounded up, so that a box of this width does not cut the text off.
    return std::ceil(canvas_.typefaces().face(text, control.font).width_of(os::to_utf8(text)));
}

void dialog_view_t::text(const control_t& control, const box_t& box, std::u16string_view text, align_t align,
                         std::optional<ImU32> colour) {
    draw_text(*ImGui::GetWindowDrawList(), canvas_.typefaces().face(text, control.font), box,
              control.enabled ? colour.value_or(theme::text) : theme::faded_text, os::to_utf8(text), align);
}

void dialog_view_t::frame(const box_t& box, ImU32 fill, ImU32 border) const {
    ImGui::GetWindowDrawList()->AddRectFilled(box.min, box.max, fill, px(3));
    ImGui::GetWindowDrawList()->AddRect(box.min, box.max, border, px(3), ImDrawFlags_None, px(1));
}

void dialog_view_t::field(const control_t& control, const box_t& box) const {
    const bool live = control.enabled && !control.read_only;
    // The control's own background goes before the state's fill. For the border the focus comes
    // first, then whether the text can be edited.
    frame(box,
          control.background ? theme::colour(*control.background)
          : live             ? theme::field
                             : theme::background,
          has_focus(control) ? theme::accent
          : live             ? theme::border
                             : theme::line);
}

void dialog_view_t::focus_ring(const control_t& control, const box_t& box) const {
    // Someone who uses only the mouse sees no ring; take_key sets the flag. The fill of 0 is
    // transparent and leaves the control visible.
    if (keyboard_used_ && has_focus(control)) {
        frame(box, 0, theme::accent);
    }
}

dialog_view_t::touch_t dialog_view_t::touch(const control_t& control, const box_t& box, int part) {
    // ImGui does not accept an invisible button without a size, and a control that cannot take the
    // focus must not react to the pointer.
    if (!control.takes_focus() || box.width() <= 0 || box.height() <= 0) {
        return {};
    }
    ImGui::SetCursorScreenPos(box.min);
    // The button has an empty label, so its identity comes from the control's id, pushed in
    // draw_panel, and from the part. Two areas of one control need different parts.
    ImGui::PushID(part);
    const bool clicked = ImGui::InvisibleButton("", box.size());
    ImGui::PopID();
    if (ImGui::IsItemActivated()) {
        // The focus moves at the press and the click comes with the release, so on_leave of the
        // control before runs ahead of the click. The action keeps the id, since the control may
        // be gone when it runs.
        actions_.push_back([id = control.id](user_t& user) { user.dialog().focus(id); });
    }
    return {clicked, ImGui::IsItemHovered(), ImGui::IsItemActive()};
}

dialog_view_t::touch_t dialog_view_t::touch_to_click(const control_t& control, const box_t& box) {
    const touch_t result = touch(control, box);
    if (result.clicked) {
        actions_.push_back([id = control.id](user_t& user) { user.click(id); });
    }
    return result;
}

void dialog_view_t::select_later(const control_t& control, int index) {
    actions_.push_back([id = control.id, index](user_t& user) { user.select(id, index); });
}

void dialog_view_t::draw() {
    // Compares the focus of the last frame with the present one and stores the latter.
    focus_moved_ = std::exchange(drawn_focus_, dialog_.focused()) != dialog_.focused();
    hovered_ = nullptr;
    focused_edit_.reset();
    list_open_ = false;

    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("dialog", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    // The page comes second, so it lies over the dialog's controls, and its tooltips win where
    // both have one under the pointer.
    draw_panel(dialog_, {});
    if (panel_t* const page = dialog_.page()) {
        draw_panel(*page, dialog_.page_origin());
    }
    ImGui::End();

    draw_tooltip(list_open_ || ImGui::IsAnyMouseDown() ? nullptr : hovered_);
    // A key's request lasts for one frame; left standing, it would toggle the list or scroll again
    // in the next.
    toggle_list_ = false;
    scroll_lines_ = 0;
}

void dialog_view_t::draw_panel(panel_t& panel, math::point_t origin) {
    for (const control_t& control : panel.controls()) {
        if (!control.visible) {
            continue;
        }
        const box_t box = box_of(control, origin);
        // Tests the box rather than an ImGui item, so labels and disabled controls can have
        // tooltips too.
        if (!control.tooltip.empty() && box.contains(ImGui::GetMousePos())) {
            hovered_ = &control;
        }
        ImGui::PushID(control.id);
        draw_control(control, box);
        ImGui::PopID();
    }
}

void dialog_view_t::draw_control(const control_t& control, const box_t& box) {
    switch (control.kind) {
    case kind_t::label: return draw_label(control, box);
    case kind_t::group: return draw_group(control, box);
    case kind_t::separator:
        return ImGui::GetWindowDrawList()->AddRectFilled(box.min, {box.max.x, box.min.y + px(1)}, theme::line);
    case kind_t::button:
    case kind_t::toggle_button: return draw_button(control, box);
    case kind_t::check_box:
    case kind_t::radio_button: return draw_check(control, box);
    case kind_t::link: return draw_link(control, box);
    case kind_t::edit: return draw_edit(control, box);
    case kind_t::text_view: return draw_text_view(control, box);
    case kind_t::slider: return draw_slider(control, box);
    case kind_t::progress: return draw_progress(control, box);
    case kind_t::combo_box: return draw_combo_box(control, box);
    case kind_t::list_box: return draw_list_box(control, box);
    case kind_t::tabs: return draw_tabs(control, box);
    case kind_t::picture: return draw_picture(control, box);
    case kind_t::icon: return draw_icon(control, box);
    }
}

bool dialog_view_t::take_key(std::uint8_t key, bool alt) {
    // Set even if the key is not taken, so that Tab brings up the focus ring.
    keyboard_used_ = true;
    const control_t* const focused = dialog_.find_anywhere(dialog_.focused());
    if (!focused) {
        return false;
    }
    if (list_open_) {
        // These keys close the list and go no further, so Esc leaves the dialog open. Other keys,
        // such as the arrows, are passed on.
        toggle_list_ =
            key == VK_ESCAPE || key == VK_RETURN || key == VK_NUMPADENTER || key == VK_SPACE || key == VK_TAB;
        return toggle_list_;
    }
    if (focused->kind == kind_t::combo_box || (focused->kind == kind_t::button && !focused->items.empty())) {
        // Alt and Down opens either kind of list. Space does so only for a combo box; on a split
        // button it is left to the dialog.
        toggle_list_ = (alt && key == VK_DOWN) || (key == VK_SPACE && focused->kind == kind_t::combo_box);
        return toggle_list_;
    }
    if (focused->kind == kind_t::text_view) {
        constexpr int page = 10;
        scroll_lines_ = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : key == VK_NEXT ? page : 0;
        return scroll_lines_ != 0;
    }
    return false;
}

std::optional<double> dialog_view_t::tooltip_due() const {
    // Gives the window a time to wake up and draw the tooltip, as a pointer at rest sends no
    // events.
    const std::optional<double> delay = tooltip_pending_ ? tooltip_delay() : std::nullopt;
    return delay ? std::optional(hover_start_ + *delay) : std::nullopt;
}

void dialog_view_t::draw_tooltip(const control_t* hovered) {
    const int id = hovered ? hovered->id : no_id;
    // The wait starts again when the pointer reaches a control with another id.
    if (std::exchange(tooltip_id_, id) != id) {
        hover_start_ = os::clock_seconds();
    }
    const std::optional<double> delay = hovered ? tooltip_delay() : std::nullopt;
    tooltip_pending_ = delay && os::clock_seconds() < hover_start_ + *delay;
    if (!delay || tooltip_pending_) {
        return;
    }

    const ImVec2 room = ImGui::GetIO().DisplaySize;
    const float padding = px(6);
    const typeface_t face = canvas_.typefaces().face(hovered->tooltip);
    // With a scale of 1 in a window 400 wide, padding is 6 and lines wrap at 376. The box is then
    // at most 388 wide, which leaves 6 on either side.
    const std::vector<std::string> lines = face.wrap(hovered->tooltip, std::min(px(460), room.x - 4 * padding));
    ImVec2 size{0, static_cast<float>(lines.size()) * face.line_height() + 2 * padding};
    for (const std::string& line : lines) {
        size.x = std::max(size.x, std::ceil(face.width_of(line)) + 2 * padding);
    }
    const ImVec2 pointer = ImGui::GetMousePos();
    const float below = pointer.y + px(20);
    // Goes above the pointer when there is no room below, but not past the top edge.
    const ImVec2 origin{std::max(std::min(pointer.x, room.x - size.x - padding), 0.0f),
                        below + size.y <= room.y ? below : std::max(pointer.y - size.y - padding, 0.0f)};
    const box_t box{origin, {origin.x + size.x, origin.y + size.y}};

    // The foreground list is drawn over all ImGui windows, including an open list.
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled(box.min, box.max, theme::tooltip, px(3));
    list.AddRect(box.min, box.max, theme::border, px(3));
    float top = box.min.y + padding;
    for (const std::string& line : lines) {
        draw_text(list, face, box.inset(padding, 0).rows(top, top + face.line_height()), theme::text, line);
        top += face.line_height();
    }
}

} // namespace dialog
