#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Where the account's password is kept: the desktop's keyring, never a file of the game. Without a keyring it is
/// kept in memory, for this run only.
namespace app::network {

enum class kept_t { in_keyring, for_this_run };

kept_t keep_password(std::string_view user, std::string_view password);
[[nodiscard]] std::optional<std::string> find_password(std::string_view user);
void forget_password(std::string_view user);

} // namespace app::network
