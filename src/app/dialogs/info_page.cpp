/*
 * Turns a small HTML page, from the info site or from the game's own files, into plain text and a
 * list of links for a dialog. info_page_address() chooses the source, and fill_info_page() reads
 * the page, passes it through read_html() and adds a text view with the links below it. Reading
 * happens during that call, so the page is complete when it returns. A page that cannot be read
 * becomes an empty text without links.
 */
#include "app/dialogs/info_page.h"

#include "app/network/info_site.h"
#include "app/network/servers.h"
#include "data/locale/product_name.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/net/http_client.h"
#include "foundation/net/url_encoding.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/log.h"
#include "platform/net/transfer.h"
#include "platform/os/path.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace app {
namespace {

constexpr std::string_view local_scheme = "file://";
constexpr std::size_t most_address_length = 2084;
constexpr int link_height = 10;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The result is as long as the input, so a position found in it also holds in the original;
// attribute() and read_html() rely on this. The unsigned parameter matters because std::tolower()
// must not be given a negative char.
std::string lower(std::string_view text) {
    std::string folded(text);
    std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// Codes from 0x10000 to 0x10FFFF become a surrogate pair: 0x1F600 leaves 0xF600, which gives
// 0xD83D and 0xDE00. Code 0 adds nothing, and that is also what an entity without readable digits
// yields.
void append_code_point(std::string& text, std::uint32_t code) {
    std::u16string wide;
    if (code >= 0x10000 && code <= 0x10FFFF) {
        code -= 0x10000;
        wide = {static_cast<char16_t>(0xD800 + (code >> 10)), static_cast<char16_t>(0xDC00 + (code & 0x3FF))};
    } else if (code > 0 && code < 0xD800) {
        wide = {static_cast<char16_t>(code)};
    }
    text += wide_to_utf8(wide);
}

/// Decodes the entities of a run of text.
std::string decode_entities(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> named{
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
    std::string decoded;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        // An ampersand with no semicolon within the next ten characters is ordinary text and is
        // copied as it stands. For "&amp;" the semicolon is at 4, so the name is the three
        // characters between.
        if (text.front() != '&' || end == std::string_view::npos || end > 10) {
            decoded += text.front();
            text.remove_prefix(1);
            continue;
        }
        const std::string_view name = text.substr(1, end - 1);
        std::uint32_t code = 0;
        const auto found = std::ranges::find(named, name, &std::pair<std::string_view, std::string_view>::first);
        if (found != named.end()) {
            decoded += found->second;
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            // "#65" is read as decimal and "#x41" as hexadecimal; both give A.
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            append_code_point(decoded, code);
        } else {
            // An unknown name stays in the text, with its ampersand and semicolon.
            decoded += text.substr(0, end + 1);
        }
        text.remove_prefix(end + 1);
    }
    return decoded;
}

/// The value of an attribute inside a tag's text.
std::string attribute(std::string_view tag, std::string_view name) {
    // The name is searched for in the lowercase copy, but the value is cut from the original,
    // since the case of an address matters. Callers must give the name in lowercase.
    const std::string folded = lower(tag);
    for (std::size_t at = folded.find(name); at != std::string::npos; at = folded.find(name, at + 1)) {
        std::size_t pos = at + name.size();
        // Whitespace must come before the name, so "href" is not found inside "data-href".
        if (at == 0 || !is_space(folded[at - 1])) {
            continue;
        }
        while (pos < tag.size() && is_space(tag[pos])) {
            ++pos;
        }
        if (pos >= tag.size() || tag[pos] != '=') {
            continue;
        }
        ++pos;
        while (pos < tag.size() && is_space(tag[pos])) {
            ++pos;
        }
        const char quote = pos < tag.size() && (tag[pos] == '"' || tag[pos] == '\'') ? tag[pos] : '\0';
        const std::size_t start = quote ? pos + 1 : pos;
        std::size_t end = start;
        // A quoted value runs to the same quote mark, or to the tag's end if that is missing. An
        // unquoted one stops at whitespace or '>'.
        while (end < tag.size() && (quote ? tag[end] != quote : !is_space(tag[end]) && tag[end] != '>')) {
            ++end;
        }
        return decode_entities(tag.substr(start, end - start));
    }
    return {};
}

/// Spaces in a run collapse to one; a line may begin with none.
void add_text(std::string& out, std::string_view text) {
    // Whether a space is due depends on what `out` already ends with, so runs also collapse across
    // calls, for instance on the two sides of a tag.
    for (const char c : text) {
        if (is_space(c)) {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
}

// Adds no second newline and none to an empty text. Neighbouring block tags such as </p><p> thus
// make one line break, and a page never begins with a blank line.
void end_line(std::string& out) {
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    if (!out.empty() && out.back() != '\n') {
        out += '\n';
    }
}

bool is_block(std::string_view name) {
    constexpr std::array<std::string_view, 14> blocks{"br", "p",  "div", "li", "tr", "h1", "h2",
                                                      "h3", "h4", "h5",  "h6", "ul", "ol", "table"};
    return std::ranges::find(blocks, name) != blocks.end();
}

std::string read_local_page(std::u16string_view path) {
    // A game need not ship the page, and one that does may pack it.
    const std::optional<os::bytes_t> bytes = ResolveFilePath(path) ? LoadFile(path) : std::nullopt;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string read_site_page(const std::string& address) {
    // The query may carry the account, so the address is never logged.
    http_client client({.https_only = true});
    // Anything but status 200 counts as a failure. If the debug flag is set, the status is logged,
    // or the client's failure code when no status arrived.
    if (!client.http_open_url(address) || client.status_code() != 200) {
        if (debug_output_flag()) {
            DebugPrint("[Infomation Navigate error]\r\n");
            DebugPrint("Status code: %ld\r\n",
                       client.status_code() != 0 ? client.status_code() : static_cast<int>(client.failure()));
            DebugWriteLine();
        }
        return {};
    }
    // Asks for at most 1,048,576 bytes; without a result the page is empty.
    return network::read_at_most(client, 1 << 20).value_or(std::string());
}

} // namespace

// Each pass takes the text up to the next '<' and then one tag or comment. For <p>See <a
// href="x.html">Help</a></p> the link opens at position 4 of the text, its caption is "Help", and
// the page text is "See Help".
page_content_t read_html(std::string_view html) {
    page_content_t page;
    std::string text;
    std::optional<std::pair<std::string, std::size_t>> open_link; // address, start of its text
    std::vector<std::pair<std::string, std::string>> links;
    while (!html.empty()) {
        const std::size_t tag_start = html.find('<');
        add_text(text, decode_entities(html.substr(0, tag_start)));
        if (tag_start == std::string_view::npos) {
            break;
        }
        html.remove_prefix(tag_start);
        // Comments are handled before tags because they may contain '>'. One that is never closed
        // swallows the rest of the page.
        if (html.starts_with("<!--")) {
            const std::size_t end = html.find("-->");
            html.remove_prefix(end == std::string_view::npos ? html.size() : end + 3);
            continue;
        }
        const std::size_t tag_end = html.find('>');
        // A tag that is cut off ends the reading; the text and links gathered so far are kept.
        if (tag_end == std::string_view::npos) {
            break;
        }
        const std::string_view tag = html.substr(1, tag_end - 1);
        html.remove_prefix(tag_end + 1);
        const bool closing = !tag.empty() && tag.front() == '/';
        const std::string_view body = closing ? tag.substr(1) : tag;
        // The name ends at whitespace or a slash, so "br/" is still "br". Without either, the
        // minimum takes the whole body.
        const std::string name = lower(body.substr(0, std::min(body.find_first_of(" \t\r\n/"), body.size())));
        if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
            // Skips to the closing tag but does not consume it. The next pass reads it as a tag
            // that matches no branch.
            const std::size_t end = lower(html).find("</" + name);
            html.remove_prefix(end == std::string::npos ? html.size() : end);
        } else if (is_block(name)) {
            end_line(text);
        } else if (name == "a" && !closing) {
            // Remembers where the caption starts in the text. A new link replaces one that was
            // never closed, and the older one is then not listed.
            open_link.emplace(attribute(std::string(" ") + std::string(body), "href"), text.size());
        } else if (name == "a" && open_link) {
            // The start never lies beyond the end of the text: end_line() removes at most one
            // space and then puts a newline in its place. Otherwise substr() would throw.
            std::string caption = text.substr(open_link->second);
            while (!caption.empty() && is_space(caption.back())) {
                caption.pop_back();
            }
            if (!open_link->first.empty()) {
                // A link without a caption, for example around an image, shows its address
                // instead. One without an address is left out.
                links.emplace_back(caption.empty() ? open_link->first : caption, open_link->first);
            }
            open_link.reset();
        }
    }
    end_line(text);
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    page.text = utf8_to_wide(text);
    for (auto& [caption, address] : links) {
        page.links.push_back({utf8_to_wide(caption), std::move(address)});
    }
    return page;
}

std::string info_page_address() {
    const bool online = settings::network().connect;
    const std::string query = "?" + network::BuildInfoQuery(online);
    const std::string site = network::server_address(network::server_t::info_site);
    if (online && !site.empty()) {
        // The site is used only when the player allows connections and an address is known. The
        // address and its query are cut to the permitted length together.
        return (site + query).substr(0, most_address_length);
    }
    const std::u16string path = FindDataFile(CreateFileName(FILE_KIND::doc, u"index.html"));
    std::string address = std::string(local_scheme) + os::to_native_path(path) + query;
    const std::string title = "&title=" + url_encode(wide_to_acp(ProductName()));
    // The title is added whole or not at all, so its encoding is never cut in the middle.
    if (address.size() + title.size() <= most_address_length) {
        address += title;
    }
    return address;
}

void fill_info_page(dialog::panel_t& page, math::point_t origin, math::extent_t size) {
    const std::string address = info_page_address();
    std::string html;
    if (address.starts_with(local_scheme)) {
        const std::string native = address.substr(local_scheme.size(), address.find('?') - local_scheme.size());
        html = read_local_page(os::from_native_path(native));
    } else {
        html = read_site_page(address);
    }
    const page_content_t content = read_html(html);
    // Links beyond most_page_links are not shown. Three links take 30 units at the bottom, and the
    // text view gives up 32, with 2 as a gap; without links it keeps the full height.
    const std::size_t link_count = std::min(content.links.size(), most_page_links);
    const int links_height = static_cast<int>(link_count) * link_height;
    page.add(dialog::kind_t::text_view, info_page_text,
             {origin.x, origin.y, size.width, size.height - links_height - (link_count ? 2 : 0)}, content.text);
    for (std::size_t i = 0; i < link_count; ++i) {
        const page_link_t& link = content.links[i];
        const int y = origin.y + size.height - links_height + static_cast<int>(i) * link_height;
        auto& control = page.add(dialog::kind_t::link, first_page_link + static_cast<int>(i),
                                 {origin.x, y, size.width, link_height - 1}, link.text);
        // Empty marks a local page, whose links are opened as written. Links of a site page may be
        // relative and are resolved against its address when clicked.
        const std::string page_address = address.starts_with(local_scheme) ? std::string() : address;
        // The handler holds its own copies because `content` and `address` are gone by the time of
        // a click.
        control.on_click = [target = link.address, page_address] {
            const std::optional<std::string> resolved =
                page_address.empty() ? std::optional(target) : net::resolve_url(page_address, target);
            // A link that cannot be resolved does nothing when clicked.
            if (resolved) {
                network::open_web_page(utf8_to_wide(*resolved));
            }
        };
    }
}

} // namespace app
