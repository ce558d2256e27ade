#pragma once

#include "foundation/net/http_form.h"

#include <optional>
#include <string>
#include <string_view>

class http_client;

/// Requests to the maker's information site. Every one names the product, its version and the language; those that
/// need the player's account carry it too, and so go over HTTPS only.
namespace app::network {

inline constexpr std::size_t info_answer_size = 4096;
inline constexpr std::string_view regulation_path = "../ss_regulation.php";
inline constexpr std::string_view upload_path = "../ss_upload.php";
inline constexpr std::string_view login_path = "../login.html";

/// "product=...&type=release&major=...", then the locale, the encoding and the account when there are any.
[[nodiscard]] std::string BuildInfoQuery(bool with_account, std::optional<std::string_view> encoding = std::nullopt);

/// Nothing, and no connection, without consent, without an account, or without the site's address. Otherwise the
/// first info_answer_size bytes of the answer, or nothing when the request fails.
[[nodiscard]] std::optional<std::string> InfoSiteGet(std::optional<std::string_view> path,
                                                     std::string_view extra_query = {},
                                                     std::optional<std::string_view> encoding = std::nullopt);
/// InfoSiteGet in two steps, so that a thread can make the request: the address, which reads the settings, and the
/// request.
[[nodiscard]] std::optional<std::string> info_site_address(std::optional<std::string_view> path,
                                                           std::string_view extra_query = {},
                                                           std::optional<std::string_view> encoding = std::nullopt);
[[nodiscard]] std::optional<std::string> fetch_info_page(const std::string& address);

/// Posts the form to the upload page, under the same conditions; the answer holds at most info_answer_size - 1 bytes.
[[nodiscard]] std::optional<std::string> InfoSitePost(const http_form& form);

/// Reads the rest of the reply, or as much of it as the limit allows; nothing when it breaks off.
[[nodiscard]] std::optional<std::string> read_at_most(http_client& client, std::size_t limit);

} // namespace app::network
