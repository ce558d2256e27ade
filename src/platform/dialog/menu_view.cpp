/*
 * Measures menus into boxes and draws them from those boxes onto ImGui's foreground list. The
 * layout functions run first, outside a frame, because they ready the typeface for all of a menu's
 * texts; drawing and hit-testing then share the boxes they return. A box has the same index as its
 * item, separators included. Item texts go through caption_of wherever they are measured, drawn or
 * matched to a key, so the three agree on what is shown.
 */
#include "platform/dialog/menu_view.h"

#include "platform/dialog/theme.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <cmath>

namespace dialog {
namespace {

// Pixels at the usual scale.
constexpr float bar_pixels = 24;
constexpr float title_padding = 9;
constexpr float row_pixels = 24;
constexpr float separator_pixels = 7;
constexpr float popup_padding = 3;
// Kept free on both sides of a row: the left one holds the check mark, the right one the submenu
// arrow.
constexpr float side_column = 26;
constexpr float shortcut_gap = 28;

// `marked` is the index in `text` of the underlined letter, after the ampersands have been taken
// out.
struct caption_t {
    std::u16string text;
    std::u16string shortcut;
    std::size_t marked = std::u16string::npos;
};

// Splits an item's text at the first tab and resolves its ampersands. "Save &As\tF12" gives the
// text "Save As", marked at 5, and the shortcut "F12". A doubled ampersand yields one plain
// ampersand, and one at the very end stays as it is. With several marks the last counts.
caption_t caption_of(const menu_item_t& item) {
    caption_t caption;
    const std::size_t tab = std::min(item.text.find(u'\t'), item.text.size());
    for (std::size_t index = 0; index < tab; ++index) {
        if (item.text[index] == u'&' && index + 1 < tab && item.text[++index] != u'&') {
            caption.marked = caption.text.size();
        }
        caption.text += item.text[index];
    }
    // Without a tab, `tab` is the text's length. The limit keeps substr from throwing then, and
    // the shortcut comes out empty.
    caption.shortcut = item.text.substr(std::min(tab + 1, item.text.size()));
    return caption;
}

// Rounds to whole pixels, so that edges stay sharp: 7 at a scale of 1.25 is 8.75, and becomes 9.
float px(const canvas_t& canvas, float pixels) {
    return std::round(pixels * canvas.scale());
}

/// Builds the atlas once for all of a menu's texts.
typeface_t face_for(canvas_t& canvas, const menu_t& menu) {
    std::u16string all;
    for (const menu_item_t& item : menu.items) {
        all += item.text;
    }
    return canvas.typefaces().ready_face(all);
}

float width_of(typeface_t face, std::u16string_view text) {
    return std::ceil(face.width_of(os::to_utf8(text)));
}

void draw_caption(canvas_t& canvas, const menu_item_t& item, const box_t& box) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const caption_t caption = caption_of(item);
    const typeface_t face = canvas.typefaces().face(item.text);
    const ImU32 colour = item.enabled ? theme::text : theme::faded_text;
    draw_text(list, face, box, colour, os::to_utf8(caption.text));
    if (item.bold) {
        // Bold is the same text drawn again one pixel to the right. The layout needs no second
        // face for it, and does not count the extra pixel.
        draw_text(list, face, box.columns(box.min.x + 1, box.max.x + 1), colour, os::to_utf8(caption.text));
    }
    draw_text(list, face, box, theme::faded_text, os::to_utf8(caption.shortcut), align_t::right);
    if (caption.marked != caption.text.npos) {
        const float top = std::floor(box.centre().y) + px(canvas, 7);
        // The underline spans from the width of the text before the marked letter to the width
        // including it: for "Save As", from the end of "Save " to the end of "Save A".
        list.AddRectFilled(
            {box.min.x + width_of(face, caption.text.substr(0, caption.marked)), top},
            {box.min.x + width_of(face, caption.text.substr(0, caption.marked + 1)), top + px(canvas, 1)}, colour);
    }
}

void draw_row(canvas_t& canvas, const menu_item_t& item, const box_t& row, bool highlighted) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float side = px(canvas, side_column);
    const float middle = std::floor(row.centre().y);
    if (item.is_separator()) {
        list.AddRectFilled({row.min.x + side, middle}, {row.max.x, middle + px(canvas, 1)}, theme::line);
        return;
    }
    if (highlighted) {
        // A disabled row can be highlighted by the keys too, but in another colour.
        list.AddRectFilled(row.min, row.max, item.enabled ? theme::pressed : theme::background, px(canvas, 3));
    }
    const ImU32 colour = item.enabled ? theme::text : theme::faded_text;
    if (item.checked) {
        draw_check_mark(list, {row.min.x + side / 2, middle}, canvas.scale(), colour);
    }
    if (item.opens_submenu()) {
        draw_arrow(list, {row.max.x - side / 2, middle}, canvas.scale(), colour, false);
    }
    draw_caption(canvas, item, row.inset(side, 0));
}

} // namespace

// Letters are returned as capitals because the virtual key codes of letters and digits equal the
// ASCII codes of 'A' to 'Z' and '0' to '9'. Any other marked character gives 0.
std::uint8_t mnemonic_of(const menu_item_t& item) {
    const caption_t caption = caption_of(item);
    const char16_t letter = caption.marked == caption.text.npos ? 0 : caption.text[caption.marked];
    if (letter >= u'a' && letter <= u'z') {
        return static_cast<std::uint8_t>(letter - u'a' + 'A');
    }
    return (letter >= u'A' && letter <= u'Z') || (letter >= u'0' && letter <= u'9') ? static_cast<std::uint8_t>(letter)
                                                                                    : 0;
}

int index_at(const std::vector<box_t>& boxes, math::point_t point) {
    const ImVec2 at{static_cast<float>(point.x), static_cast<float>(point.y)};
    const auto found = std::ranges::find_if(boxes, [at](const box_t& box) { return box.contains(at); });
    return found == boxes.end() ? -1 : static_cast<int>(found - boxes.begin());
}

int bar_height(const canvas_t& canvas) {
    return math::to_int(px(canvas, bar_pixels));
}

std::vector<box_t> lay_out_titles(canvas_t& canvas, const menu_t& bar) {
    const typeface_t face = face_for(canvas, bar);
    std::vector<box_t> titles;
    float left = 0;
    for (const menu_item_t& item : bar.items) {
        const float right = left + width_of(face, caption_of(item).text) + 2 * px(canvas, title_padding);
        titles.push_back({{left, 0}, {right, px(canvas, bar_pixels)}});
        left = right;
    }
    return titles;
}

popup_t lay_out_popup(canvas_t& canvas, const menu_t& menu, ImVec2 corner, float else_right) {
    const typeface_t face = face_for(canvas, menu);
    const float padding = px(canvas, popup_padding);
    const auto height_of = [&](const menu_item_t& item) {
        return px(canvas, item.is_separator() ? separator_pixels : row_pixels);
    };
    // The two maxima are taken apart, as they may come from different items; the shortcuts thus
    // get a column of their own.
    float text_width = 0;
    float shortcut_width = 0;
    float height = 2 * padding;
    for (const menu_item_t& item : menu.items) {
        const caption_t caption = caption_of(item);
        text_width = std::max(text_width, width_of(face, caption.text));
        if (!caption.shortcut.empty()) {
            shortcut_width = std::max(shortcut_width, width_of(face, caption.shortcut) + px(canvas, shortcut_gap));
        }
        height += height_of(item);
    }
    const float width = text_width + shortcut_width + 2 * (px(canvas, side_column) + padding);

    const math::extent_t room = canvas.surface().size();
    // In a window 800 wide, a menu 200 wide with its corner at 700 would end at 900. With
    // `else_right` at 500 it goes to 300 instead. The outer limit keeps it from starting left of
    // the window.
    const float left =
        std::max(corner.x + width <= static_cast<float>(room.width) ? corner.x : else_right - width, 0.0f);
    // Moves the menu up until its bottom fits. The limit of 0 comes last, so a menu taller than
    // the window shows its top.
    const float top = std::max(std::min(corner.y, static_cast<float>(room.height) - height), 0.0f);
    popup_t popup{{{left, top}, {left + width, top + height}}};
    float row_top = top + padding;
    for (const menu_item_t& item : menu.items) {
        popup.rows.push_back(popup.box.inset(padding, 0).rows(row_top, row_top + height_of(item)));
        row_top += height_of(item);
    }
    return popup;
}

// `titles` must have been laid out for this same bar, since its length bounds the index into the
// bar's items.
void draw_bar(canvas_t& canvas, const menu_t& bar, const std::vector<box_t>& titles, int highlighted) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled({0, 0}, {ImGui::GetIO().DisplaySize.x, px(canvas, bar_pixels)}, theme::background);
    for (int index = 0; index < std::ssize(titles); ++index) {
        if (index == highlighted) {
            list.AddRectFilled(titles[index].min, titles[index].max, theme::pressed);
        }
        draw_caption(canvas, bar.items[index], titles[index].inset(px(canvas, title_padding), 0));
    }
}

void draw_popup(canvas_t& canvas, const menu_t& menu, const popup_t& popup) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const auto [min, max] = popup.box;
    const float offset = px(canvas, 3);
    list.AddRectFilled({min.x + offset, min.y + offset}, {max.x + offset, max.y + offset}, theme::shadow, offset);
    list.AddRectFilled(min, max, theme::field, offset);
    list.AddRect(min, max, theme::border, offset);
    // The menu may have changed since its popup was laid out, so the shorter of the two lists sets
    // the end.
    for (int index = 0; index < std::min(std::ssize(menu.items), std::ssize(popup.rows)); ++index) {
        draw_row(canvas, menu.items[index], popup.rows[index], index == popup.highlighted);
    }
}

} // namespace dialog
