#pragma once

#include "platform/dialog/control.h"

#include <memory>

namespace app {

/// For the main window and the dialogs: a golden gem on a dark tile.
[[nodiscard]] std::shared_ptr<const dialog::image_t> make_program_icon();

} // namespace app
