#pragma once

#include "platform/dialog/dialog.h"

#include <memory>

namespace window {
class gl_surface_t;
}

namespace dialog {

/// The window of a running dialog. While it lives it is the only one of the program that takes input.
class dialog_window_t {
public:
    /// Null when the window cannot be made.
    [[nodiscard]] static std::unique_ptr<dialog_window_t> open(dialog_t& dialog);
    virtual ~dialog_window_t() = default;

    /// Sleeps until there may be something to do.
    virtual void wait() = 0;
    /// Acts on the user's input, which runs the dialog's handlers, and draws this dialog and those beneath it.
    virtual void update() = 0;

    [[nodiscard]] virtual window::gl_surface_t& surface() = 0;
};

} // namespace dialog
