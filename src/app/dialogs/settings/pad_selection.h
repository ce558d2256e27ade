#pragma once

#include "platform/dialog/dialog.h"
#include "platform/window/pads.h"

#include <cstdint>
#include <vector>

// The game pad group of the launcher's device page: pad input on or off, and either any pad or one named pad.
namespace app {

inline constexpr int pad_enable_box = 1283;
inline constexpr int pad_mode_list = 1349;
inline constexpr int pad_device_list = 1343;

struct xinput_pad_t {
    std::uint32_t user_index = 0;
    bool connected = false;
};

/// The controllers found by the last refresh, in the order in which the list shows them.
struct pad_lists_t {
    std::vector<xinput_pad_t> xinput;
    std::vector<window::joystick_info_t> joysticks;
};

[[nodiscard]] const pad_lists_t& pad_lists();

/// Fills the group's lists and shows the stored choice. Once, as the page opens.
void InitPadControls(dialog::panel_t& page);
/// Shows the stored choice and, when a pad is to be named, the controllers that are attached now.
void RefreshPadControls(dialog::panel_t& page);
/// The default, 0, creates no value.
void WritePadState(bool named);
/// Forgets the stored choice, as the page's reset does.
void ResetPadChoice(dialog::panel_t& page);

} // namespace app
