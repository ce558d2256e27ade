#pragma once

#include "platform/dialog/dialog.h"

#include <functional>

/// The network options and the player's account, as a group of a settings page: whether the game may connect,
/// whether it looks for updates at start, the user name and password, and a test of the sign-in.
namespace app {

inline constexpr int connect_box = 1287;
inline constexpr int auto_update_box = 1288;
inline constexpr int user_edit = 1290;
inline constexpr int password_edit = 1292;
inline constexpr int clear_account_button = 1293;
inline constexpr int login_test_button = 1294;

/// Adds the group with its top left corner at `origin`. `end_dialog` ends the dialog that holds the page, after an
/// update was started.
void add_network_group(dialog::panel_t& page, math::point_t origin, std::function<void()> end_dialog);
/// Shows the settings and the stored account in the group's controls.
void RefreshAccountControls(dialog::panel_t& page);

} // namespace app
