#pragma once

#include "platform/os/result.h"

/// Dialog-box mode lasts while a dialog or pop-up menu is open over the game: the game is paused, and draws no cursor
/// of its own. Calls nest; an inner one changes nothing, logs a warning and answers S_FALSE.
HRESULT EnableDialogBox(bool enable);

[[nodiscard]] bool in_dialog_box_mode();

/// Dialog-box mode for as long as it lives.
class dialog_box_scope_t {
public:
    dialog_box_scope_t() { EnableDialogBox(true); }
    dialog_box_scope_t(const dialog_box_scope_t&) = delete;
    dialog_box_scope_t& operator=(const dialog_box_scope_t&) = delete;
    ~dialog_box_scope_t() { EnableDialogBox(false); }
};
