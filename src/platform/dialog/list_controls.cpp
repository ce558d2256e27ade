/*
 * Draws combo boxes, list boxes and tab strips with Dear ImGui, reading each control afresh on
 * every call. A combo box's drop-down and a list box share draw_rows(), which also keeps a changed
 * selection in view. Clicks on rows and tabs go to select_later(), as the controls are const here.
 */
#include "platform/dialog/dialog_view.h"
#include "platform/dialog/theme.h"

#include <algorithm>
#include <utility>

namespace dialog {
namespace {

constexpr float row_pixels = 20;
constexpr float padding_pixels = 6;
constexpr const char* drop_down_name = "list";

} // namespace

void dialog_view_t::draw_combo_box(const control_t& control, const box_t& box) {
    const touch_t state = touch(control, box);
    field(control, box);
    const box_t arrow = box.columns(box.max.x - px(20), box.max.x);
    draw_arrow(*ImGui::GetWindowDrawList(), arrow.centre(), canvas_.scale(),
               !control.enabled ? theme::faded_text
               : state.hovered  ? theme::accent
                                : theme::text,
               true);
    if (const item_t* const item = control.selected()) {
        text(control, box.columns(box.min.x + px(padding_pixels), arrow.min.x), item->text);
    }
    draw_drop_down(control, box, state.clicked);
}

void dialog_view_t::draw_drop_down(const control_t& control, const box_t& box, bool open) {
    const bool toggled = toggle_list_ && has_focus(control);
    // Read before OpenPopup, so that the toggle that opens the list does not also close it further
    // down.
    const bool was_open = ImGui::IsPopupOpen(drop_down_name);
    if (!was_open && (open || toggled) && !control.items.empty()) {
        ImGui::OpenPopup(drop_down_name);
        // With its entry gone, draw_rows() takes this for a first showing and scrolls to the
        // selection.
        revealed_.erase(control.id);
    }
    if (!ImGui::IsPopupOpen(drop_down_name)) {
        return;
    }

    // The list is as wide as its longest item, and has to stay inside the dialog's window.
    const ImVec2 room = ImGui::GetIO().DisplaySize;
    const float wanted_height = static_cast<float>(control.items.size()) * px(row_pixels) + px(4);
    // At scale 1, 30 items want 30 * 20 + 4 = 604 pixels but get 16 * 20 + 4 = 324, and less in a
    // low window; the rest is reached by scrolling.
    ImVec2 size{box.width(), std::min({wanted_height, px(16 * row_pixels + 4), room.y - px(4)})};
    for (const item_t& item : control.items) {
        size.x = std::max(size.x, text_width(control, item.text) + px(2 * padding_pixels + 16));
    }
    size.x = std::min(size.x, room.x - px(4));
    // Normally directly below the box, but moved up or left where it would cross the edge. With a
    // box ending at 280, a list 200 high and a window 400 high, it starts at 400 - 200 - 2 = 198
    // and may cover the box.
    ImGui::SetNextWindowPos(
        {std::min(box.min.x, room.x - size.x - px(2)), std::min(box.max.y, room.y - size.y - px(2))});
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {px(2), px(2)});
    if (ImGui::BeginPopup(drop_down_name, ImGuiWindowFlags_NoMove)) {
        list_open_ = true;
        // draw_rows() comes first because the later conditions would otherwise short-circuit it
        // and leave the list blank.
        if (draw_rows(control) || (was_open && toggled) || !control.takes_focus()) {
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    // Outside the branch, since the style was pushed whether or not the popup began.
    ImGui::PopStyleVar();
}

void dialog_view_t::draw_list_box(const control_t& control, const box_t& box) {
    field(control, box);
    const box_t inner = box.inset(px(2), px(2));
    ImGui::SetCursorScreenPos(inner.min);
    if (ImGui::BeginChild("rows", inner.size())) {
        draw_rows(control);
    }
    // Unlike EndPopup, EndChild is due even when its Begin returned false.
    ImGui::EndChild();
}

// Returns whether a row was clicked, which is what closes a drop-down; a list box ignores it.
bool dialog_view_t::draw_rows(const control_t& control) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size{ImGui::GetContentRegionAvail().x, px(row_pixels)};
    bool chosen = false;
    for (int index = 0; index < std::ssize(control.items); ++index) {
        const float top = origin.y + static_cast<float>(index) * size.y;
        const box_t row{{origin.x, top}, {origin.x + size.x, top + size.y}};
        const touch_t state = touch(control, row, index);
        if (state.clicked) {
            select_later(control, index);
            chosen = true;
        }
        // Only the painting is skipped for rows out of view; touch() has already run for them.
        if (!ImGui::IsRectVisible(row.min, row.max)) {
            continue;
        }
        if (index == control.selection || state.hovered) {
            ImGui::GetWindowDrawList()->AddRectFilled(row.min, row.max,
                                                      index == control.selection ? theme::pressed : theme::hover);
        }
        text(control, row.inset(px(padding_pixels - 2), 0), control.items[index].text);
    }

    // Holds the selection last scrolled to for each control id. Scrolling only when that changes,
    // or at first showing, leaves the user's own scrolling alone. The exchange stands first in the
    // condition so that the record is updated every time.
    const auto [revealed, first_time] = revealed_.try_emplace(control.id, control.selection);
    if ((std::exchange(revealed->second, control.selection) != control.selection || first_time) && control.selected()) {
        const float top = static_cast<float>(control.selection) * size.y;
        const float lowest = top + size.y + px(4) - ImGui::GetWindowHeight();
        // Moves no further than needed. With rows of 20, selection 10 and a window 104 high, top
        // is 200 and lowest is 200 + 20 + 4 - 104 = 120: a scroll of 0 becomes 120, 300 becomes
        // 200, and 150 stays.
        ImGui::SetScrollY(std::max(std::min(ImGui::GetScrollY(), top), lowest));
    }
    return chosen;
}

void dialog_view_t::draw_tabs(const control_t& control, const box_t& box) {
    const float bottom = box.min.y + px(24);
    // The frame starts one pixel above the tabs' lower edge and is drawn first, so the current
    // tab's accent bar covers its line.
    frame(box.rows(bottom - px(1), box.max.y), 0, theme::line);
    float left = box.min.x + px(2);
    for (int index = 0; index < std::ssize(control.items); ++index) {
        const std::u16string& caption = control.items[index].text;
        const box_t tab{{left, box.min.y}, {left + text_width(control, caption) + px(24), bottom}};
        const touch_t state = touch(control, tab, index);
        if (state.clicked) {
            select_later(control, index);
        }
        const bool current = index == control.selection;
        ImDrawList& list = *ImGui::GetWindowDrawList();
        if (current || state.hovered) {
            list.AddRectFilled(tab.min, {tab.max.x, bottom - px(1)}, theme::hover, px(3), ImDrawFlags_RoundCornersTop);
        }
        if (current) {
            list.AddRectFilled({tab.min.x, bottom - px(2)}, tab.max, theme::accent);
            focus_ring(control, tab);
        }
        text(control, tab.rows(tab.min.y, bottom - px(2)), caption, align_t::centre,
             current ? theme::accent : theme::text);
        // Tabs adjoin, each as wide as its caption plus 24 scaled pixels.
        left = tab.max.x;
    }
}

} // namespace dialog
