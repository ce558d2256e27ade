/*
 * Draws the dialog's simpler controls with ImGui and takes in the pointer's work on them. Each
 * method gets a control and its box in pixels, asks the touch helpers for the pointer's state
 * where the control reacts, and picks colours from the theme by that state. Shapes are painted in
 * call order, so backgrounds come before what lies on them. The controls are read-only here: a
 * slider's movement is queued in actions_, to be carried out on a user_t.
 */
#include "platform/dialog/dialog_view.h"
#include "platform/dialog/theme.h"

#include <algorithm>
#include <cmath>

namespace dialog {
namespace {

/// How far along its range a control's value lies, from 0 to 1.
float fraction_of(const control_t& control, double value) {
    // The cast comes before the subtraction, so a range across all of int cannot overflow. The
    // lower limit of 1 avoids a division by zero when minimum and maximum are equal.
    const double range = std::max(static_cast<double>(control.maximum) - control.minimum, 1.0);
    return static_cast<float>(std::clamp((value - control.minimum) / range, 0.0, 1.0));
}

ImU32 accent_of(const control_t& control) {
    return control.enabled ? theme::accent : theme::border;
}

} // namespace

void dialog_view_t::draw_label(const control_t& control, const box_t& box) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    if (control.background) {
        list.AddRectFilled(box.min, box.max, theme::colour(*control.background));
    }
    const typeface_t face = canvas_.typefaces().face(control.text, control.font);
    // A box less than two lines high does not wrap its text; a text slightly too wide then runs on
    // instead of losing its last words to a line that is not drawn.
    const bool one_line = box.height() < 2 * face.line_height();
    const ImU32 colour = !control.enabled      ? theme::faded_text
                         : control.text_colour ? theme::colour(*control.text_colour)
                                               : theme::text;
    float top = box.min.y;
    for (const std::string& line : face.wrap(control.text, one_line ? FLT_MAX : box.width())) {
        draw_text(list, face, box.rows(top, top + face.line_height()), colour, line, control.align);
        top += face.line_height();
        if (top + face.line_height() / 2 > box.max.y) {
            break;
        }
    }
}

void dialog_view_t::draw_group(const control_t& control, const box_t& box) {
    // The frame starts 8 below the box's top, so that its upper line runs through the middle of
    // the 16 high caption. The caption's background, drawn afterwards, cuts the gap in that line.
    frame(box.rows(box.min.y + px(8), box.max.y), 0, theme::line);
    if (!control.text.empty()) {
        const float left = box.min.x + px(8);
        const box_t caption{{left, box.min.y}, {left + text_width(control, control.text) + px(8), box.min.y + px(16)}};
        ImGui::GetWindowDrawList()->AddRectFilled(caption.min, caption.max, theme::background);
        text(control, caption, control.text, align_t::centre);
    }
}

void dialog_view_t::draw_button(const control_t& control, const box_t& box) {
    // A button with items gives its right end to an arrow. The face and the arrow are touched
    // separately, so a click on the arrow does not count as a click on the button.
    const float split = control.items.empty() ? box.max.x : box.max.x - px(20);
    const box_t face = box.columns(box.min.x, split);
    const touch_t state = touch_to_click(control, face);
    // A held button rises again while the pointer is off it. A toggle button stays sunk as long as
    // it is checked.
    const bool sunk = (state.held && state.hovered) || (control.kind == kind_t::toggle_button && control.checked);
    const ImU32 fill = !control.enabled ? theme::background
                       : sunk           ? theme::pressed
                       : state.hovered  ? theme::hover
                                        : theme::field;
    frame(box, fill,
          !control.enabled                      ? theme::line
          : control.is_default || state.hovered ? theme::accent
                                                : theme::border);
    focus_ring(control, box.inset(px(2), px(2)));
    text(control, face.inset(px(2), 0), control.text, align_t::centre);

    if (!control.items.empty()) {
        ImDrawList& list = *ImGui::GetWindowDrawList();
        const box_t arrow = box.columns(split, box.max.x);
        list.AddRectFilled({split, box.min.y + px(4)}, {split + px(1), box.max.y - px(4)}, theme::line);
        draw_arrow(list, arrow.centre(), canvas_.scale(), control.enabled ? theme::text : theme::faded_text, true);
        // Called whenever the button is drawn, and told whether the arrow was clicked, rather than
        // called upon a click.
        draw_drop_down(control, box, touch(control, arrow, 1).clicked);
    }
}

void dialog_view_t::draw_check(const control_t& control, const box_t& box) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float side = px(14);
    const float top = std::floor(box.centre().y - side / 2);
    const box_t mark{{box.min.x, top}, {box.min.x + side, top + side}};
    const float left = mark.max.x + px(6);
    const box_t caption = box.columns(left, std::min(left + text_width(control, control.text) + px(3), box.max.x));
    // The part that reacts ends with the caption, not with the box, and includes the mark even if
    // the box is narrower than that.
    const box_t whole = box.columns(box.min.x, std::max(caption.max.x, mark.max.x));
    const touch_t state = touch_to_click(control, whole);

    // It may serve as the caption of a group, whose line must not run through it.
    list.AddRectFilled({whole.min.x - px(2), mark.min.y}, {whole.max.x, mark.max.y}, theme::background);
    const ImU32 border = !control.enabled ? theme::line : state.hovered ? theme::accent : theme::border;
    const ImU32 fill = control.checked ? accent_of(control) : control.enabled ? theme::field : theme::background;
    if (control.kind == kind_t::radio_button) {
        // Two discs make the circle. Unchecked, at a scale of 1, a disc of radius 6 covers one of
        // radius 7 and leaves a ring one pixel wide. Checked, a dot of radius 3 lies on the filled
        // disc.
        list.AddCircleFilled(mark.centre(), side / 2, control.checked ? fill : border);
        list.AddCircleFilled(mark.centre(), control.checked ? px(3) : side / 2 - px(1),
                             control.checked ? theme::field : fill);
    } else {
        frame(mark, fill, control.checked ? fill : border);
        if (control.checked) {
            draw_check_mark(list, mark.centre(), canvas_.scale(), theme::field);
        }
    }
    text(control, caption, control.text);
    focus_ring(control, whole.inset(-px(3), -px(1)));
}

void dialog_view_t::draw_link(const control_t& control, const box_t& box) {
    // The link reacts over its text alone, and not over the rest of a wider box.
    const box_t used = box.columns(box.min.x, std::min(box.min.x + text_width(control, control.text), box.max.x));
    if (touch_to_click(control, used).hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    text(control, used, control.text, align_t::left, theme::accent);
    const float underline = std::floor(used.centre().y) + px(7);
    ImGui::GetWindowDrawList()->AddRectFilled({used.min.x, underline}, {used.max.x, underline + px(1)},
                                              accent_of(control));
    focus_ring(control, used.inset(-px(3), -px(2)));
}

void dialog_view_t::draw_slider(const control_t& control, const box_t& box) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float radius = px(7);
    // The track is shorter than the box by the thumb's radius and a little more at both ends, so
    // the thumb stays inside. At a scale of 1, a box from 0 to 200 has its track from 9 to 191,
    // and a value halfway lies at 9 + 91 = 100. The length is at least 1 because follow_thumb
    // divides by it.
    const float start = box.min.x + radius + px(2);
    const float length = std::max(box.max.x - radius - px(2) - start, 1.0f);
    const float middle = std::floor(box.centre().y);
    const auto x_of = [&](double value) { return std::round(start + fraction_of(control, value) * length); };

    const touch_t state = touch(control, box);
    if (control.takes_focus()) {
        // Must directly follow touch: it asks ImGui about the last item, so no other item may come
        // between them.
        follow_thumb(control, start, length);
    }

    const auto mark = [&](double value) {
        list.AddRectFilled({x_of(value), middle + px(6)}, {x_of(value) + px(1), middle + px(9)}, theme::border);
    };
    // Marks are left out when they would be less than 3 apart. On a track of 182 with a range of
    // 100, a tick of 1 gives 1.82 and no marks, while a tick of 5 gives 9.1. Counting in double
    // keeps the sums from overflowing an int.
    if (control.tick > 0 &&
        fraction_of(control, static_cast<double>(control.minimum) + control.tick) * length >= px(3)) {
        for (double value = control.minimum; value < control.maximum; value += control.tick) {
            mark(value);
        }
        // The maximum gets its own mark because the ticks may miss it: from 0 to 10 by 4 they fall
        // on 0, 4 and 8.
        mark(control.maximum);
    }
    const float thumb = x_of(control.value);
    list.AddRectFilled({start, middle - px(2)}, {start + length, middle + px(2)}, theme::line, px(2));
    list.AddRectFilled({start, middle - px(2)}, {thumb, middle + px(2)}, accent_of(control), px(2));
    list.AddCircleFilled({thumb, middle}, radius, accent_of(control));
    list.AddCircleFilled({thumb, middle}, radius - px(2), state.held || state.hovered ? theme::pressed : theme::field);
    focus_ring(control, box);
}

void dialog_view_t::follow_thumb(const control_t& control, float start, float length) {
    // Comes before the test for an active item, because the item is no longer active in the frame
    // that reports its release.
    if (ImGui::IsItemDeactivated()) {
        actions_.push_back([id = control.id](user_t& user) { user.release(id); });
    }
    if (!ImGui::IsItemActive() || !ImGui::IsMousePosValid()) {
        return;
    }
    const double fraction = std::clamp((ImGui::GetMousePos().x - start) / length, 0.0f, 1.0f);
    // With a range of 0 to 10 and a track of 182 from 9, a pointer at 100 gives the fraction 0.5
    // and the value 5. A pointer beyond either end gives that end's value.
    const int value = math::to_int(std::round(std::lerp(control.minimum, control.maximum, fraction)));
    // The press itself is reported even if the value stays the same; after that, only changes are.
    // The action holds the id and the value, so it does not depend on the control's reference.
    if (ImGui::IsItemActivated() || value != control.value) {
        actions_.push_back([id = control.id, value](user_t& user) { user.drag(id, value); });
    }
}

void dialog_view_t::draw_progress(const control_t& control, const box_t& box) {
    frame(box, theme::line, theme::line);
    if (const float done = std::round(fraction_of(control, control.value) * box.width()); done >= 1) {
        frame(box.columns(box.min.x, box.min.x + done), accent_of(control), accent_of(control));
    }
}

void dialog_view_t::draw_picture(const control_t& control, const box_t& box) {
    if (control.background) {
        frame(box, theme::colour(*control.background), theme::border);
    }
    // Without an image or a texture, no more than the background is drawn. The image is stretched
    // to the box, whatever its proportions.
    if (const ImTextureID texture = control.image ? canvas_.texture_of(control.image) : nullptr) {
        ImGui::GetWindowDrawList()->AddImage(texture, box.min, box.max);
    }
}

void dialog_view_t::draw_icon(const control_t& control, const box_t& box) {
    // The control's value holds the icon as a number, as message_box stores it.
    const auto icon = static_cast<icon_t>(control.value);
    if (icon == icon_t::none) {
        return;
    }
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddCircleFilled(box.centre(), box.width() / 2,
                         icon == icon_t::error     ? theme::error
                         : icon == icon_t::warning ? theme::warning
                                                   : theme::accent);
    const font::log_font_t sign{.height = 26, .weight = FW_BOLD, .pitch_and_family = VARIABLE_PITCH | FF_SWISS};
    const char* const letter = icon == icon_t::error      ? "×"
                               : icon == icon_t::question ? "?"
                               : icon == icon_t::warning  ? "!"
                                                          : "i";
    // The face is asked for with the same character whatever the sign, so the signs share one
    // face.
    draw_text(list, canvas_.typefaces().face(u"×", sign), box, theme::field, letter, align_t::centre);
}

} // namespace dialog
