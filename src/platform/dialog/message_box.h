#pragma once

#include "platform/dialog/control.h"

#include <string_view>

namespace dialog {

/// What a responder sees of a message box: the dialog's id, and the control with its text.
inline constexpr int message_box_id = 0;
inline constexpr int message_text_id = 0xFFFF;

enum class buttons_t { ok, ok_cancel, yes_no, yes_no_default_no };

/// Returns IDOK, IDCANCEL, IDYES or IDNO. Closing the box counts as its last button.
int message_box(std::u16string_view text, std::u16string_view caption, icon_t icon = icon_t::none,
                buttons_t buttons = buttons_t::ok);

} // namespace dialog
