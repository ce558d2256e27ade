#pragma once

#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <functional>

/// The steps in which start-up fills the settings, in their order. Between them it loads single options, the message
/// font, the pad choice and the speakers' volumes.
namespace settings {

/// Whether the last run ended uncleanly. When it did so in the background, the game pauses there from now on.
[[nodiscard]] bool check_last_run();

/// Loads the message, volume, graphics, menu and battle options and the window colour, and corrects the volumes.
void load_main_options(std::uint64_t physical_memory_bytes);

/// Works sound_levels() out from volume().
void derive_sound_levels();

/// Keeps the cursor image inside a cursor table of this size, and makes the result its default.
void fit_cursor_image(std::size_t cursor_count);

/// Loads the network options and the account. At the first start it asks whether the game may connect.
void load_network_options(const std::function<bool()>& ask_consent);

/// The compressed account of the screenshot posting; empty when there is none.
[[nodiscard]] os::bytes_t& account_data();

/// Puts all settings in memory, and the screen, back to how the program starts. The registry is not touched.
void reset();

} // namespace settings
