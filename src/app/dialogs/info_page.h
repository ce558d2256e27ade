#pragma once

#include "platform/dialog/dialog.h"

#include <string>
#include <string_view>
#include <vector>

/// The launcher's notices: the information site's page, or the local "index.html" without the network, shown as its
/// text with its links. A link opens in the player's browser.
namespace app {

struct page_link_t {
    std::u16string text;
    std::string address; ///< As the page gives it; see net::resolve_url.
};

struct page_content_t {
    std::u16string text;
    std::vector<page_link_t> links;
};

/// The readable text of an HTML page in UTF-8: tags dropped, blocks on lines of their own, entities decoded.
[[nodiscard]] page_content_t read_html(std::string_view html);

/// Where the page comes from: the site with the game's query, or the local file with the query and a title.
[[nodiscard]] std::string info_page_address();
/// Fills the page with what that address gives, or leaves it empty when nothing came.
void fill_info_page(dialog::panel_t& page, math::point_t origin, math::extent_t size);

inline constexpr int info_page_text = 1297;
inline constexpr int first_page_link = 1298;
inline constexpr std::size_t most_page_links = 6;

} // namespace app
