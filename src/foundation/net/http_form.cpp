/*
 * Turns a form into a request body and the content type that describes it. A form without files
 * becomes one URL-encoded string, while a single file switches the whole form to multipart, with
 * the files first and the parameters after them. Either way the body is built in memory, and a
 * failure gives nothing rather than part of a form.
 */
#include "foundation/net/http_form.h"

#include "foundation/files/file_lookup.h"
#include "foundation/net/url_encoding.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "platform/os/path.h"

#include <random>
#include <string_view>
#include <utility>

namespace {

std::optional<encoded_form_t> encode_as_query(const http_form& form) {
    std::string body;
    for (const auto& [name, value] : form.parameters) {
        // The empty body marks the first pair, which gets no separator: a = "1 2" and b = "3" give
        // "a=1%202&b=3".
        body += os::format(body.empty() ? "%s=%s" : "&%s=%s", url_encode(name), url_encode(value));
    }
    if (body.size() > max_url_length) {
        return std::nullopt;
    }
    return encoded_form_t{"application/x-www-form-urlencoded", std::move(body)};
}

/// Not from the game's engines: a request must not change what the game draws next.
std::string make_boundary() {
    std::random_device source;
    // Fifteen bits are at most 7fff, so each draw fills exactly four hex digits and the boundary
    // has a fixed length.
    const auto draw = [&] { return source() & 0x7fff; };
    return os::format("---------------------------%04x%04x%04x", draw(), draw(), draw());
}

/// Keeps a name from ending its quotes or its header line.
std::string quotable(std::string_view name) {
    std::string safe;
    for (const char c : name) {
        // A name such as a"b becomes a%22b. A percent sign is left alone, so this is not a
        // reversible encoding.
        safe += c == '"' || c == '\r' || c == '\n' ? os::format("%%%02X", int{c}) : std::string(1, c);
    }
    return safe;
}

std::optional<encoded_form_t> encode_as_multipart(const http_form& form) {
    const std::string boundary = make_boundary();
    std::string body;
    for (const auto& [field, path, bytes] : form.files) {
        // One unreadable file gives up the whole form, so the server never sees a form with a file
        // silently left out.
        const std::optional<os::bytes_t> content = bytes.empty() ? LoadFile(path) : bytes;
        if (!content) {
            return std::nullopt;
        }
        const std::string file_name = path.empty() ? field : os::to_narrow(os::file_name(path));
        // The two dashes before the boundary belong to the delimiter line, not to the boundary
        // that the content type names. The empty line ends the part's headers.
        body += os::format("--%s\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n",
                           boundary, quotable(field), quotable(file_name));
        body.append(os::as_text(*content)).append("\r\n");
    }
    for (const auto& [name, value] : form.parameters) {
        // Only the name stands inside quotes and needs escaping; the value is content and goes in
        // as it is.
        body += os::format("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n", boundary,
                           quotable(name), value);
    }
    // The two extra dashes at the end mark the last delimiter.
    body += os::format("--%s--\r\n", boundary);
    return encoded_form_t{"multipart/form-data; boundary=" + boundary, std::move(body)};
}

} // namespace

std::optional<encoded_form_t> encode_form(const http_form& form) {
    return form.files.empty() ? encode_as_query(form) : encode_as_multipart(form);
}
