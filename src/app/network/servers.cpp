#include "app/network/servers.h"

#include "foundation/strings/conversions.h"
#include "foundation/system/registry.h"
#include "platform/os/format.h"
#include "platform/os/launch.h"

#include <array>
#include <optional>

namespace app::network {
namespace {

constexpr std::u16string_view section = u"links";

std::u16string setting(std::u16string_view name) {
    return RegistryReadText(section, name).value_or(std::u16string());
}

bool starts_with_ignoring_case(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] - u'A' + u'a') : text[i];
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string server_address(server_t server) {
    constexpr std::array<std::u16string_view, 3> names{u"InfoSite", u"UpdateServer", u"SupportMail"};
    return wide_to_utf8(setting(names.at(static_cast<std::size_t>(server))));
}

bool open_web_page(std::u16string_view url) {
    const bool web = starts_with_ignoring_case(url, u"http://") || starts_with_ignoring_case(url, u"https://");
    return web && os::open_url(url);
}

} // namespace app::network
