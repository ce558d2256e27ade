#pragma once

#include "foundation/util/hook.h"

#include <optional>
#include <string>
#include <string_view>

/// What the online script functions need of the shell, which owns the account, the servers and the web client.
namespace bindings {

struct online_hooks_t {
    /// Whether the account check has signed the player in.
    hook_t<bool()> signed_in;
    /// The information server's reply, at most 4096 bytes; empty when nothing came.
    hook_t<std::string(std::optional<std::string_view> path, std::string_view query)> request_game_server;
    /// Whether the update server announces an update.
    hook_t<bool()> update_available;
    /// One of the maker's fixed pages by number; empty when it has none.
    hook_t<std::u16string(int which)> web_page;
    /// Opens a web address in the player's browser; anything but http and https is refused.
    hook_t<bool(std::u16string_view url)> open_web_page;
    /// The value of the next sign-in parameter of that name, compared without regard to case; with no name, the next
    /// one under the name of the call before. Nothing when there is none.
    hook_t<std::optional<std::string>(std::optional<std::string_view> name)> login_param;
};

[[nodiscard]] online_hooks_t& online_hooks();

/// Base64 of the bytes with a CR LF after every 76 digits. With `url`, "+" and "/" become %2b and %2f, and each such
/// escape counts as one digit.
[[nodiscard]] std::string encode_base64(std::string_view bytes, bool url);

} // namespace bindings
