#pragma once

#include "platform/dialog/dialog.h"

#include <cstdint>
#include <string>

/// The settings dialog's page about the computer: processor, memory, system, drives, graphics and sound, and the log
/// with a button that copies it for a mail to support.
namespace app {

inline constexpr int system_info_detail_button = 1228;
inline constexpr int system_info_copy_button = 1229;
inline constexpr int system_info_log_view = 1230;
inline constexpr int system_info_drive_list = 1356;

/// Adds the page's controls with their top left corner at `origin`, in a space of 300 by 200 dialog units.
void add_system_info_page(dialog::panel_t& page, math::point_t origin);

/// The clock in hundredths of a MHz, as "999.99MHz" or "1.00GHz".
[[nodiscard]] std::u16string clock_text(std::uint32_t clock);

} // namespace app
