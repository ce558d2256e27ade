#pragma once

#include "platform/dialog/dialog.h"

#include <functional>

/// The network options and the player's account on the launcher's device page: whether the game may connect, whether
/// it looks for updates at start, the user name and password, and a test of the sign-in.
namespace app {

inline constexpr int connect_box = 1287;
inline constexpr int auto_update_box = 1288;
inline constexpr int user_edit = 1290;
inline constexpr int password_edit = 1292;
inline constexpr int clear_account_button = 1293;
inline constexpr int login_test_button = 1294;

/// Makes the page's network and account controls work: each switch is stored when it changes, the account when a
/// field is left. `end_dialog` ends the dialog that holds the page, after an update was started.
void ConnectAccountControls(dialog::panel_t& page, std::function<void()> end_dialog);
/// Shows the settings and the stored account in the group's controls.
void RefreshAccountControls(dialog::panel_t& page);

} // namespace app
