#pragma once

#include <string>

/// The maker's servers and pages. Each address is a setting of section "main", empty until someone sets it; an empty
/// one means that nothing connects there.
namespace app::network {

enum class server_t {
    info_site,     ///< ends in "/"; pages, login and posting lie below it
    update_server, ///< the version list
    support_mail,  ///< an e-mail address, not a web address
};

/// UTF-8.
[[nodiscard]] std::string server_address(server_t server);

/// The fixed pages that scripts may open: 1 the maker's home page, 2 and 3 this game's pages, 5 and 6 the catalogue
/// at a packaged-software store, 7 and 8 the download stores, 9 the online shop. Empty for others, and when unset.
[[nodiscard]] std::u16string web_page_address(int which);

/// Only http and https addresses reach the browser; they are handed over without a shell.
bool open_web_page(std::u16string_view url);

} // namespace app::network
