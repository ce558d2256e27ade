#pragma once

#include "frontend/staff/staff_line.h"
#include "frontend/title/records.h"
#include "platform/os/byte_io.h"
#include "platform/os/code_page.h"

#include <cstdint>
#include <string>
#include <vector>

// The data files of docs/front-end.md. A text that does not fit its field throws std::runtime_error.
namespace content {

[[nodiscard]] os::bytes_t write_title_items(const std::vector<frontend::title_item_t>& items);
[[nodiscard]] os::bytes_t write_title_contents(const std::vector<frontend::title_content_t>& contents);
/// Each entry is its parts, joined by "+". The code page is that of the language that reads the file.
[[nodiscard]] os::bytes_t write_gallery_names(const std::vector<std::u16string>& entries,
                                              os::code_page_t code_page = os::ansi_code_page);
[[nodiscard]] os::bytes_t write_title_balloons(const std::vector<std::u16string>& texts);
/// The last page of each mode.
[[nodiscard]] os::bytes_t write_title_pages(const std::vector<std::int32_t>& maxima);
[[nodiscard]] os::bytes_t write_scramble_code(std::uint32_t code);
[[nodiscard]] os::bytes_t write_staff_roll(const std::vector<frontend::staff_line_t>& lines);

} // namespace content
