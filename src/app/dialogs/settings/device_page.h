#pragma once

#include "foundation/util/hook.h"
#include "platform/dialog/dialog.h"

#include <functional>

/// The launcher's page of the screen, the device options, the network, the game pad and the language. Every change
/// is stored at once.
namespace app {

inline constexpr int device_page_id = 173;
/// Its size in dialog units.
inline constexpr math::extent_t device_page_size{366, 214};

/// Fills an empty page. `close_launcher` is called once the game has been started anew in another language.
void OpenDevicePage(dialog::panel_t& page, std::function<void()> close_launcher);

/// The network and account controls of the page (the connection switches, name, password and the two buttons)
/// belong to their owner, who connects these. Until then they stay disabled.
struct device_page_account_hooks_t {
    /// Takes the call that ends the dialog holding the page, for after an update was started.
    hook_t<void(dialog::panel_t& page, std::function<void()> end_dialog)> attach;
    /// After the page's reset has stored the default network options.
    hook_t<void(dialog::panel_t& page)> refresh;
};

[[nodiscard]] device_page_account_hooks_t& device_page_account_hooks();

/// Starts the game anew; false when it could not be started.
[[nodiscard]] hook_t<bool()>& restart_program_hook();

} // namespace app
