/*
 * Draws the edit and text view controls of a dialog. An edit that can take focus is handed to
 * ImGui's text input, and what the user does there is queued in actions_ as calls on a user_t, so
 * drawing itself leaves the controls unchanged. edit_texts_ remembers the text last shown under a
 * control's id and so tells a change by the game from one by typing. A text view keeps its wrapped
 * lines in wrapped_ until the text, the width or the atlas generation changes.
 */
#include "platform/dialog/dialog_view.h"
#include "platform/dialog/theme.h"
#include "platform/os/code_page.h"

#include <imgui_internal.h>

#include <cmath>
#include <utility>

namespace dialog {
namespace {

constexpr float padding_pixels = 5;
/// Room for what one frame can add to an edit's text by typing or pasting.
constexpr std::size_t growth_bytes = 0x10000;

/// While ImGui edits a text it ignores the caller's buffer, so a text that the game changed is put in from here.
int replace_text(ImGuiInputTextCallbackData* data) {
    const std::string& text = *static_cast<const std::string*>(data->UserData);
    // These two calls, unlike writing to the buffer directly, keep ImGui's length, cursor and
    // dirty flag in step; the cursor ends up behind the new text.
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, text.c_str());
    return 0;
}

} // namespace

void dialog_view_t::draw_edit(const control_t& control, const box_t& box) {
    field(control, box);
    if (!control.takes_focus()) {
        const std::u16string masked(control.text.size(), u'*');
        control.multiline ? draw_label(control, box.inset(px(padding_pixels), px(padding_pixels)))
                          : text(control, box.inset(px(padding_pixels), 0), control.password ? masked : control.text);
        return;
    }
    if (has_focus(control)) {
        focused_edit_ = box;
    }
    const typeface_t face = canvas_.typefaces().face(control.text, control.font);
    // ImGui places the text by its frame padding, so a single line is centred through it: a box 30
    // high and a line of 17 give floor(6.5) = 6 above.
    const float above = control.multiline ? px(padding_pixels) : std::floor((box.height() - face.line_height()) / 2);
    ImGui::PushFont(face.font);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {px(padding_pixels), above});
    run_text_input(control, box);
    ImGui::PopStyleVar();
    ImGui::PopFont();
}

void dialog_view_t::run_text_input(const control_t& control, const box_t& box) {
    constexpr const char* name = "##text";
    const bool active = ImGui::GetActiveID() == ImGui::GetID(name);
    if (focus_moved_ && active && !has_focus(control)) {
        ImGui::ClearActiveID();
    }
    // While a mouse button is down the user may be activating something else, and taking the
    // keyboard then would interfere with that click.
    if (has_focus(control) && !active && !ImGui::IsAnyMouseDown()) {
        ImGui::SetKeyboardFocusHere();
    }

    std::u16string& shown = edit_texts_[control.id];
    // Say the edit takes digits only and the user types 12a: shown becomes 12a, but user_t::type
    // stores 12. The next frame finds the two unequal, and the callback puts 12 into ImGui's own
    // copy.
    const bool replaced = std::exchange(shown, control.text) != control.text;
    std::string current = os::to_utf8(control.text);
    std::string buffer = current;
    // The added bytes are zero, so the text stays terminated, and replace_text has room for all of
    // current.
    buffer.resize(buffer.size() + growth_bytes);

    const ImGuiInputTextFlags flags =
        (control.password ? ImGuiInputTextFlags_Password : 0) | (replaced ? ImGuiInputTextFlags_CallbackAlways : 0);
    ImGui::SetCursorScreenPos(box.min);
    ImGui::SetNextItemWidth(box.width());
    const bool edited =
        control.multiline
            ? ImGui::InputTextMultiline(name, buffer.data(), buffer.size(), box.size(), flags, replace_text, &current)
            : ImGui::InputText(name, buffer.data(), buffer.size(), flags, replace_text, &current);
    // Focus that came through SetKeyboardFocusHere is already known to the dialog; a click has to
    // be reported to it.
    if (ImGui::IsItemActivated() && ImGui::IsAnyMouseDown()) {
        actions_.push_back([id = control.id](user_t& user) { user.dialog().focus(id); });
    }
    // The callback's replacement can count as an edit too; the comparison keeps it from being sent
    // back as typing.
    if (edited && buffer.c_str() != current) {
        shown = os::from_utf8(buffer.c_str());
        actions_.push_back([id = control.id, typed = shown](user_t& user) { user.type(id, typed); });
    }
}

void dialog_view_t::draw_text_view(const control_t& control, const box_t& box) {
    field(control, box);
    const box_t inner = box.inset(px(padding_pixels), px(3));
    const box_t scrolled = inner.columns(inner.min.x, box.max.x - px(1));
    const typeface_t face = canvas_.typefaces().face(control.text, control.font);
    // Room for the scroll bar is kept even when none shows, so that its coming and going does not
    // change the line breaks.
    const float width = scrolled.width() - ImGui::GetStyle().ScrollbarSize;

    wrapped_t& wrapped = wrapped_[control.id];
    const int generation = canvas_.typefaces().generation();
    // The generation counts because glyphs missing from the old atlas were measured with a
    // substitute's advance.
    if (wrapped.text != control.text || wrapped.width != width || wrapped.generation != generation) {
        wrapped = {control.text, width, generation, face.wrap(control.text, width)};
    }

    ImGui::SetCursorScreenPos(scrolled.min);
    if (ImGui::BeginChild("text", scrolled.size())) {
        const ImU32 colour = control.text_colour ? theme::colour(*control.text_colour) : theme::text;
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(wrapped.lines.size()), face.line_height());
        while (clipper.Step()) {
            for (int line = clipper.DisplayStart; line < clipper.DisplayEnd; ++line) {
                const ImVec2 at = ImGui::GetCursorScreenPos();
                draw_text(*ImGui::GetWindowDrawList(), face, {at, {at.x + width, at.y + face.line_height()}}, colour,
                          wrapped.lines[line]);
                // Drawing on the list moves no cursor, so an empty item claims the line's height
                // for scrolling.
                ImGui::Dummy({1, face.line_height()});
            }
        }
        if (has_focus(control) && scroll_lines_ != 0) {
            ImGui::SetScrollY(ImGui::GetScrollY() + static_cast<float>(scroll_lines_) * face.line_height());
        }
    }
    ImGui::EndChild();
}

} // namespace dialog
