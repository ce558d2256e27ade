/*
 * Converts bytes to and from the text forms used in addresses and requests: %XX escapes in both
 * directions, and Base64 in one. Each function makes a single pass over its input and keeps no
 * state between calls.
 */
#include "foundation/net/url_encoding.h"

#include "platform/os/code_page.h"
#include "platform/os/format.h"

#include <charconv>
#include <cstdint>

std::string url_encode(std::string_view text) {
    constexpr std::string_view reserved = ";/?:@&=+,$#%<>\"";
    std::string encoded;
    bool second_byte = false;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // The second byte of a double-byte character can look like plain ASCII, so it is escaped
        // whatever its value: 83 5C becomes %83%5C.
        if (second_byte || byte <= ' ' || byte >= 0x80 || reserved.find(c) != reserved.npos) {
            encoded += os::format("%%%02X", byte);
        } else {
            encoded += c;
        }
        // A second byte is not tested as a lead byte itself, which keeps the pairs in step.
        second_byte = !second_byte && os::is_lead_byte(c);
    }
    return encoded;
}

std::string url_decode(std::string_view text) {
    constexpr std::size_t escape_length = 3;
    std::string decoded;
    while (!text.empty()) {
        std::uint8_t byte = 0;
        // The parse must end exactly after two hex digits. "%41" gives "A"; in "%4G" it ends after
        // one, so the percent sign is copied and the scan goes on behind it.
        const bool escape =
            text.size() >= escape_length && text.front() == '%' &&
            std::from_chars(text.data() + 1, text.data() + escape_length, byte, 16).ptr == text.data() + escape_length;
        decoded += escape ? static_cast<char>(byte) : text.front();
        text.remove_prefix(escape ? escape_length : 1);
    }
    return decoded;
}

std::string base64_encode(os::byte_view_t bytes, bool escape) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::size_t line_length = 76;
    std::string encoded;
    std::size_t digits = 0;
    for (std::size_t bit = 0; bit < bytes.size() * 8; bit += 6, ++digits) {
        const std::size_t at = bit / 8;
        // Six bits can straddle two bytes, so they are cut from a 16-bit window, with zeros after
        // the last byte. For the single byte 4D, the shifts by 10 and 4 give 19 and 16, or "TQ",
        // and the padding makes it "TQ==".
        const unsigned two_bytes = bytes[at] << 8 | (at + 1 < bytes.size() ? bytes[at + 1] : 0);
        const char digit = alphabet[two_bytes >> (10 - bit % 8) & 0x3f];
        if (escape && (digit == '+' || digit == '/')) {
            encoded += os::format("%%%02x", int{digit});
        } else {
            encoded += digit;
        }
        if (encoded.size() % line_length == 0) {
            encoded += "\r\n";
        }
    }
    // Padding follows the count of digits, as the length of the text also includes line ends and
    // escapes.
    return encoded.append((4 - digits % 4) % 4, '=');
}
