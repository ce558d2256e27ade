/*
 * Answers script questions about the product and the network, and encodes text for web requests.
 * What needs the shell goes through one shared set of hooks, which must be filled in before
 * scripts call the functions that use them. The sign-in, update and game server functions look at
 * the player's connect setting first and leave the hooks alone when it is off. Functions with
 * constant answers are bound as a group.
 */
#include "bindings/online.h"

#include "bindings/families.h"
#include "data/locale/messages.h"
#include "foundation/net/url_encoding.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/product.h"
#include "platform/os/format.h"
#include "settings/settings.h"

#include <cstdint>

namespace bindings {
namespace {

constexpr int series_number = 3;
constexpr int subtitle_message = 148;
constexpr std::u16string_view default_company = u"HarbelinWorks";

// Numbers that scripts pass to query_name. They run without gaps from 1, in the order of its
// array, because the number less one is the index.
enum name_kind_t { description = 1, product = 2, company = 3 };

bool network_allowed() {
    return settings::network().connect;
}

std::string query_name(std::int32_t which) {
    // Built on the first call and kept, so a subtitle or version text that changes later does not
    // show up here.
    static const std::string names[] = {
        [] {
            std::u16string text(ProductVersionString(u"FileDescription"));
            if (const std::u16string_view subtitle = system_message(subtitle_message); !subtitle.empty()) {
                text += u" " + std::u16string(subtitle);
            }
            return wide_to_acp(text);
        }(),
        wide_to_acp(ProductVersionString(u"ProductName")),
        wide_to_acp(ProductVersionString(u"CompanyName").empty() ? default_company
                                                                 : ProductVersionString(u"CompanyName")),
    };
    // 1 gives the first name and 3 the last; 0 or 4 gives an empty text.
    return which >= description && which <= company ? names[which - description] : std::string();
}

void show_web_site(std::int32_t which, std::u16string_view url) {
    // Number 0 takes the script's own address, and any other number asks the hook for a page and
    // ignores the address. An empty result opens nothing.
    const std::u16string address = which == 0 ? std::u16string(url) : online_hooks().web_page(which);
    if (!address.empty()) {
        online_hooks().open_web_page(address);
    }
}

std::string request_game_server(std::optional<std::string_view> path, std::optional<std::string_view> query) {
    if (!network_allowed()) {
        return {};
    }
    // A missing path is handed on as missing, but a missing query becomes an empty one.
    return online_hooks().request_game_server(path, query.value_or(std::string_view()));
}

void bind_fixed_answers(script::api_t& api) {
    for (const char* name :
         {"IsDebug", "IsLeague", "IsStreaming", "IsSkipBattle", "IsSkipTrain", "IsEntryRanking", "_IsSteam"}) {
        api.bind(name, [] { return false; });
    }
    // The setter drops its value, so the getter below answers 0 whatever was set.
    api.bind("set_btlskipmode_id", [](std::int32_t) {});
    api.bind("get_btlskipmode_id", [] { return 0; });
    api.bind("get_btlskipmode_text", [](std::int32_t) { return std::string(); });
    for (const char* name : {"_GetTosnavel", "_GetPemdaro", "_GetKalvinet", "_GetDurmiva"}) {
        api.bind(name, [] { return 0; });
    }
    api.bind("_GetFolgrin", [] { return series_number; });
}

} // namespace

online_hooks_t& online_hooks() {
    static online_hooks_t hooks;
    return hooks;
}

std::string encode_base64(std::string_view bytes, bool url) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::size_t line_length = 76;
    std::string encoded;
    std::size_t digits = 0;
    // Writes the lowest six bits of the value as one digit; the mask drops the digits already
    // written above them.
    const auto put = [&](unsigned value) {
        const char digit = alphabet[value & 0x3f];
        if (url && (digit == '+' || digit == '/')) {
            encoded += os::format("%%%02x", int{digit});
        } else {
            encoded += digit;
        }
        if (++digits % line_length == 0) {
            encoded += "\r\n";
        }
    };
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        unsigned group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            // Bytes past the end count as zero, so a short last group still fills 24 bits.
            group = group << 8 | (i < count ? static_cast<std::uint8_t>(bytes[at + i]) : 0U);
        }
        // One digit more than there are bytes: three bytes give four digits, one byte gives two.
        // The single byte 0x41 becomes the group 0x410000 and the digits "QQ".
        for (std::size_t i = 0; i <= count; ++i) {
            put(group >> (18 - 6 * i));
        }
    }
    // Fills the last group up to four digits, so "QQ" ends as "QQ==". The padding is not counted
    // towards the line length.
    return encoded.append((4 - digits % 4) % 4, '=');
}

void bind_online(script::api_t& api) {
    bind_fixed_answers(api);
    api.bind("_QueryName", query_name);
    api.bind("IsLogin", [] { return network_allowed() && online_hooks().signed_in(); });
    api.bind("_RequestGameServer", request_game_server);
    api.bind("_EncodeBase64", [](std::string_view text, bool url) {
        // Encodes up to the first zero byte. Without one, find gives npos and the minimum falls
        // back to the whole size.
        return encode_base64(text.substr(0, std::min(text.find('\0'), text.size())), url);
    });
    api.bind("_UrlEncode", [](std::u16string_view text) { return url_encode(wide_to_acp(text)); });
    api.bind("_ShowWebSite", show_web_site);
    api.bind("CheckUpdate", [] { return network_allowed() && online_hooks().update_available(); });
}

} // namespace bindings
