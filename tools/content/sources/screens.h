#pragma once

#include "content/sources/json.h"
#include "platform/os/byte_io.h"

// Sprite sheets, title layouts and staff rolls from their sources. docs/game-folder.md lists the members.
namespace content {

[[nodiscard]] os::bytes_t build_sprite_sheet(const json_t& source);
[[nodiscard]] os::bytes_t build_title_items(const json_t& source);
[[nodiscard]] os::bytes_t build_staff_roll(const json_t& source);

} // namespace content
