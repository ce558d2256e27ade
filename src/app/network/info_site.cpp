#include "app/network/info_site.h"

#include "app/network/servers.h"
#include "data/locale/localize_info.h"
#include "foundation/net/http_client.h"
#include "foundation/net/url_encoding.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/product.h"
#include "platform/os/format.h"
#include "settings/settings.h"
#include "settings/start_up.h"

#include <array>
#include <cstdint>

namespace app::network {
namespace {

/// The account record begins with the header of its packing, which the site does not need.
constexpr std::size_t account_header_size = 12;

bool may_send_account() {
    return settings::network().connect && settings::account_data().size() > account_header_size;
}

std::string site_address(std::optional<std::string_view> path) {
    std::string address = server_address(server_t::info_site);
    if (path) {
        address += wide_to_utf8(product_id) + "/" + std::string(*path);
    }
    return address;
}

} // namespace

std::string BuildInfoQuery(bool with_account, std::optional<std::string_view> encoding) {
    const product_version_t version = ProductVersion();
    std::string query = os::format("product=%S&type=%s&major=%d&minor=%d&revision=%d", product_id, "release",
                                   version.major, version.minor, version.revision);
    if (const std::u16string& tag = GetLocalizeInfo().tag; !tag.empty()) {
        query += "&locale=" + wide_to_acp(tag);
    }
    if (encoding) {
        query += "&encoding=" + std::string(*encoding);
    }
    if (with_account && may_send_account()) {
        const os::bytes_t& record = settings::account_data();
        query += "&account=" + base64_encode(os::byte_view_t(record).subspan(account_header_size), true);
    }
    return query;
}

std::optional<std::string> read_at_most(http_client& client, std::size_t limit) {
    std::string answer;
    std::array<std::uint8_t, 1024> piece{};
    while (answer.size() < limit) {
        const std::size_t room = std::min(piece.size(), limit - answer.size());
        const auto size = client.http_read_once(std::span(piece).first(room));
        if (!size) {
            return std::nullopt;
        }
        if (*size == 0) {
            break;
        }
        answer.append(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(*size));
    }
    return answer;
}

std::optional<std::string> info_site_address(std::optional<std::string_view> path, std::string_view extra_query,
                                             std::optional<std::string_view> encoding) {
    if (!may_send_account() || server_address(server_t::info_site).empty()) {
        return std::nullopt;
    }
    std::string address = site_address(path);
    address += address.find('?') == std::string::npos ? "?" : "&";
    address += BuildInfoQuery(true, encoding);
    if (!extra_query.empty()) {
        address += "&" + std::string(extra_query);
    }
    return address;
}

std::optional<std::string> fetch_info_page(const std::string& address) {
    // The address carries the account.
    http_client client({.https_only = true});
    if (!client.http_open_url(address)) {
        return std::nullopt;
    }
    return read_at_most(client, info_answer_size);
}

std::optional<std::string> InfoSiteGet(std::optional<std::string_view> path, std::string_view extra_query,
                                       std::optional<std::string_view> encoding) {
    const std::optional<std::string> address = info_site_address(path, extra_query, encoding);
    return address ? fetch_info_page(*address) : std::nullopt;
}

std::optional<std::string> InfoSitePost(const http_form& form) {
    if (!may_send_account() || server_address(server_t::info_site).empty()) {
        return std::nullopt;
    }
    const std::string address = site_address(upload_path) + "?" + BuildInfoQuery(true);
    http_client client({.https_only = true});
    if (!client.http_post_form(address, form)) {
        return std::nullopt;
    }
    return read_at_most(client, info_answer_size - 1);
}

} // namespace app::network
