#pragma once

#include <string>

/// The maker's servers. Each address is a setting of section "links", empty until someone sets it; an empty
/// one means that nothing connects there.
namespace app::network {

enum class server_t {
    info_site,     ///< ends in "/"; pages, login and posting lie below it
    update_server, ///< the version list
    support_mail,  ///< an e-mail address, not a web address
};

/// UTF-8.
[[nodiscard]] std::string server_address(server_t server);

/// Only http and https addresses reach the browser; they are handed over without a shell.
bool open_web_page(std::u16string_view url);

} // namespace app::network
