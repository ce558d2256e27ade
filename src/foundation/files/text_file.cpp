/*
 * Loads a file's bytes and turns them into UTF-16 text. decode_text picks the decoder from the
 * first bytes, and only when no mark matches does it turn to a code page, either the default or
 * one declared in the first line. The helpers report trouble by throwing; LoadTextFile catches,
 * logs the reason with the path and returns the empty text.
 */
#include "foundation/files/text_file.h"

#include "foundation/files/file_lookup.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/os/code_page.h"
#include "platform/os/result.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <regex>
#include <stdexcept>

namespace {

using namespace std::string_view_literals;

constexpr os::code_page_t utf7 = 65000;

// The sv suffix keeps the NULs. Built from a plain pointer, a view ends at the first NUL: this
// mark would shrink to the UTF-16 one, and the big-endian mark would be empty and match every
// file.
constexpr std::string_view utf32_little_mark = "\xff\xfe\0\0"sv;
constexpr std::string_view utf32_big_mark = "\0\0\xfe\xff"sv;
constexpr std::string_view utf8_mark = "\xef\xbb\xbf";
constexpr std::string_view utf16_little_mark = "\xff\xfe";
constexpr std::string_view utf16_big_mark = "\xfe\xff";

/// std::regex uses stack for each character that it matches, and a declaration is short.
constexpr std::size_t longest_first_line = 1024;

// The fourth character holds the last four bits of the mark and the first two of the next
// character, which leaves four possible values.
bool has_utf7_mark(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.starts_with("+/v") && "89+/"sv.find(bytes[3]) != bytes.npos;
}

std::u16string decode_utf7(std::string_view bytes) {
    std::optional<std::u16string> text = os::decode(utf7, bytes);
    if (!text) {
        throw std::runtime_error(std::string(HResultName(E_INVALIDARG)));
    }
    // The mark shares its last byte with the text, so it can only be dropped after decoding.
    return text->erase(0, 1);
}

// Units are read as little-endian and rotated by 8 bits for the other order: the bytes 00 41 read
// as 0x4100 and become 0x0041. An odd last byte is dropped, so 5 bytes give 2 units.
std::u16string decode_utf16(std::string_view bytes, std::endian order) {
    os::byte_reader_t reader(os::as_bytes(bytes));
    std::u16string text(bytes.size() / 2, u'\0');
    for (char16_t& unit : text) {
        unit = order == std::endian::little ? reader.u16() : std::rotl(reader.u16(), 8);
    }
    return text;
}

os::code_page_t declared_code_page(std::string_view bytes, std::string_view pattern) {
    // Without a line end the search gives npos, and the limit alone cuts the line.
    const std::string line(bytes.substr(0, std::min(bytes.find_first_of("\r\n"), longest_first_line)));
    std::smatch match;
    if (!std::regex_search(line, match, std::regex(pattern.begin(), pattern.end()))) {
        throw std::runtime_error("Could not get codepage from line.");
    }
    const std::string digits = match.str(1);
    os::code_page_t code_page = 0;
    // Parsing stops at the first character that is no digit, so a group holding "932x" gives 932.
    // A group that starts with no digit, or is empty, is an error.
    const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), code_page).ec;
    if (error != std::errc{}) {
        throw std::runtime_error(error == std::errc::result_out_of_range ? "stoul argument out of range"
                                                                         : "invalid stoul argument");
    }
    return code_page;
}

std::u16string decode_text(std::string_view bytes, os::code_page_t default_code_page, std::string_view pattern) {
    // This test must precede the UTF-16 ones, because FF FE 00 00 also starts with FF FE and would
    // pass as UTF-16 text with a leading NUL.
    if (bytes.starts_with(utf32_little_mark) || bytes.starts_with(utf32_big_mark)) {
        throw std::runtime_error("Unsupported UTF-XX.");
    }
    if (has_utf7_mark(bytes)) {
        return decode_utf7(bytes);
    }
    if (bytes.starts_with(utf8_mark)) {
        return os::from_utf8(bytes.substr(utf8_mark.size()));
    }
    if (bytes.starts_with(utf16_little_mark)) {
        return decode_utf16(bytes.substr(utf16_little_mark.size()), std::endian::little);
    }
    if (bytes.starts_with(utf16_big_mark)) {
        return decode_utf16(bytes.substr(utf16_big_mark.size()), std::endian::big);
    }
    // A pattern replaces the default code page altogether: when it finds nothing,
    // declared_code_page throws and the default is not tried.
    return os::to_wide(bytes, pattern.empty() ? default_code_page : declared_code_page(bytes, pattern));
}

} // namespace

std::u16string LoadTextFile(std::u16string_view path, std::uint32_t default_code_page,
                            std::string_view first_line_pattern) {
    const std::optional<os::bytes_t> bytes = LoadFile(path);
    // An empty file leaves here, before a pattern could fail on its missing first line.
    if (!bytes || bytes->empty()) {
        return {};
    }
    try {
        // A malformed pattern ends up in the handler below too, as std::regex_error is a
        // std::exception.
        return decode_text(os::as_text(*bytes), default_code_page, first_line_pattern);
    } catch (const std::exception& error) {
        DebugPrintW(u"%s \"%s\"", error.what(), ShownPath(path));
    } catch (...) {
        DebugPrintW(u"%s \"%s\"", u"Could not load text file.", ShownPath(path));
    }
    return {};
}
