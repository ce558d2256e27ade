#pragma once

#include "platform/dialog/dialog.h"

// The pages of the settings dialog. Each fills an empty page and keeps its state in the page's handlers.
namespace app {

void open_volume_page(dialog::panel_t& page);
void open_message_page(dialog::panel_t& page);
void open_voice_page(dialog::panel_t& page);
void open_graphics_page(dialog::panel_t& page);

} // namespace app
