/*
 * Cuts a directive text into tokens and turns them into names, integers and real numbers for the
 * grammar of a derived reader. Load passes the bytes of a file to ParseBuffer, which resets the
 * reading state and calls Parse; from there the value readers pull tokens through NextToken.
 * Tokens are views into text_, so they last only until the next text is parsed, and their address
 * also gives the line for an error. A wrong argument travels as bad_token_t up to run_directive,
 * which logs it and returns false.
 */
#include "field/directives/text_loader.h"

#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// A comma counts as a blank, so "1,,2" is two tokens with no empty one between them.
bool is_delimiter(char c) {
    return std::string_view(", \t\r\n").find(c) != std::string_view::npos;
}

bool IsComment(std::string_view token) {
    return token.starts_with("//");
}

bool IsDirective(std::string_view token) {
    return token.starts_with('@');
}

// Looks at the first character only: "12abc" passes and is later read as 12.
bool IsIntegerStart(std::string_view token) {
    return token.find_first_of("0123456789+-") == 0;
}

bool IsNumberStart(std::string_view token) {
    return IsIntegerStart(token) || token.starts_with('.');
}

// std::from_chars accepts a minus but no plus. In "+-5" the plus stays, so that the token reads as
// 0 and not as -5.
std::string_view without_plus(std::string_view token) {
    return token.starts_with('+') && !token.starts_with("+-") ? token.substr(1) : token;
}

/// The integer that the token begins with; 0 when it begins with none, and nothing when it is out of range.
std::optional<std::int32_t> leading_integer(std::string_view token) {
    token = without_plus(token);
    std::int32_t value = 0;
    const bool fits =
        std::from_chars(token.data(), token.data() + token.size(), value).ec != std::errc::result_out_of_range;
    return fits ? std::optional(value) : std::nullopt;
}

/// The real number that the token begins with, decimal or with "0x" hexadecimal; 0 when it begins with none, and
/// nothing when it is beyond a double.
std::optional<double> leading_real(std::string_view token) {
    token = without_plus(token);
    const bool negative = token.starts_with('-');
    std::string_view digits = token;
    auto format = std::chars_format::general;
    // std::from_chars wants hexadecimal digits without "0x", so the prefix is cut off together
    // with the sign, which is put back at the end: "-0x1.8" is read as 1.5 and becomes -1.5. In
    // decimal the minus stays in the digits.
    if (const std::string_view rest = token.substr(negative ? 1 : 0);
        rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
        (std::isxdigit(static_cast<unsigned char>(rest[2])) != 0 || rest[2] == '.')) {
        digits = rest.substr(2);
        format = std::chars_format::hex;
    }
    const auto read = [&](auto& value) {
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, format);
        return result.ec != std::errc::result_out_of_range;
    };
    const auto sign = [&](double value) { return format == std::chars_format::hex && negative ? -value : value; };
    if (double value = 0; read(value)) {
        return sign(value);
    }
    // A number too near 0 for a double reads as 0 (or nearly), not as an error.
    if (long double wide = 0; read(wide) && std::abs(wide) <= std::numeric_limits<double>::max()) {
        return sign(static_cast<double>(wide));
    }
    return std::nullopt;
}

} // namespace

bool CTextLoader::Load(std::u16string_view path) {
    const auto bytes = LoadFile(path);
    if (!bytes || bytes->empty()) {
        return false;
    }
    file_ = path;
    return ParseBuffer(*bytes);
}

bool CTextLoader::ParseBuffer(os::byte_view_t bytes) {
    const std::string_view text = os::as_text(bytes);
    // The text ends at the first null character, if there is one. The old token pointed into the
    // former text, so it is dropped below.
    text_ = text.substr(0, text.find('\0'));
    cursor_ = 0;
    current_.reset();
    pushed_back_ = false;
    return Parse();
}

/// The first such character from a position on, or the end. The second byte of a character is never one.
std::size_t CTextLoader::find_character(std::size_t from, bool (*wanted)(char)) const {
    while (from < text_.size() && !wanted(text_[from])) {
        // A lead byte just before a delimiter counts as a single byte, so a broken character
        // cannot swallow the delimiter.
        const bool two_bytes =
            os::is_lead_byte(text_[from]) && from + 1 < text_.size() && !is_delimiter(text_[from + 1]);
        from += two_bytes ? 2 : 1;
    }
    // The start may already lie past the end: scan steps one beyond the last token, and a comment
    // without a line break after it leaves npos in the cursor.
    return std::min(from, text_.size());
}

// A quoted token loses its quotes and may hold delimiters, even line breaks; without a closing
// quote it runs to the end of the text. An empty pair of quotes gives an empty token, which is not
// the same as the end.
CTextLoader::token_t CTextLoader::scan() {
    std::size_t start = find_character(cursor_, [](char c) { return !is_delimiter(c); });
    if (start == text_.size()) {
        cursor_ = start;
        return std::nullopt;
    }
    const bool quoted = text_[start] == '"';
    const std::size_t end =
        quoted ? find_character(++start, [](char c) { return c == '"'; }) : find_character(start, is_delimiter);
    cursor_ = end + 1;
    return std::string_view(text_).substr(start, end - start);
}

CTextLoader::token_t CTextLoader::NextToken() {
    if (std::exchange(pushed_back_, false)) {
        return current_;
    }
    for (current_ = scan(); current_ && IsComment(*current_); current_ = scan()) {
        // Searches from the start of the comment, not from the cursor, which may have passed the
        // line break. In "//\n@x" the cursor is already at 3, and a search from there would skip
        // "@x" too.
        cursor_ = text_.find_first_of("\r\n", offset_of(*current_));
    }
    return current_;
}

std::string_view CTextLoader::required_token() {
    const token_t token = NextToken();
    if (!token) {
        throw bad_token_t{};
    }
    return *token;
}

std::u16string CTextLoader::name() {
    const std::string_view token = required_token();
    if (IsDirective(token)) {
        throw bad_token_t{};
    }
    return os::to_wide(token);
}

std::int32_t CTextLoader::integer(std::int32_t lowest, std::int32_t highest) {
    const std::string_view token = required_token();
    using limits = std::numeric_limits<std::int32_t>;
    // A number out of range becomes the nearest limit and then meets the range test: 99999999999
    // turns into 2147483647, which fails for 0 to 15 but passes when no range is given.
    const std::int32_t value = leading_integer(token).value_or(token.starts_with('-') ? limits::min() : limits::max());
    if (!IsIntegerStart(token) || value < lowest || value > highest) {
        throw bad_token_t{};
    }
    return value;
}

float CTextLoader::real() {
    const std::string_view token = required_token();
    const auto value = leading_real(token);
    // The comparison is negated so that a NaN, for which it is false, is refused along with
    // infinities and values too large for a float.
    if (!IsNumberStart(token) || !value || !(std::abs(*value) <= std::numeric_limits<float>::max())) {
        throw bad_token_t{};
    }
    return static_cast<float>(*value);
}

bool CTextLoader::has_argument() {
    const token_t token = NextToken();
    PushBack();
    return token && !IsDirective(*token);
}

bool CTextLoader::has_real() {
    // has_argument leaves the token in current_ even though it is pushed back, and is true only if
    // there is one.
    return has_argument() && IsNumberStart(*current_);
}

void CTextLoader::optional_real(float& target) {
    // An argument that is no number is an error, not an absent one, because real() throws for it.
    if (has_argument()) {
        target = real();
    }
}

bool CTextLoader::same_word(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// The token has to be a view into text_.
std::size_t CTextLoader::offset_of(std::string_view token) const {
    return static_cast<std::size_t>(token.data() - text_.data());
}

int CTextLoader::line_number() const {
    const std::size_t end = current_ ? offset_of(*current_) : text_.size();
    int line = 1;
    for (std::size_t i = 0; i < end; ++i) {
        // "\r\n" counts once, at its "\n", and a lone "\r" counts as well. At the last character,
        // i + 1 reaches the terminating null of the string, which may be read.
        line += text_[i] == '\n' || (text_[i] == '\r' && text_[i + 1] != '\n');
    }
    return line;
}

bool CTextLoader::Error(std::u16string_view message) const {
    DebugPrintW(u"%S: error: file(%s): line(%d): %s", reader_name_, file_.empty() ? u"*" : ShownPath(file_),
                line_number(), message);
    return false;
}

bool CTextLoader::unknown_token() const {
    return Error(os::format(u"拡張データの記述が間違ってます。%S", current_.value_or("null")));
}

bool CTextLoader::wrong_argument(std::u16string_view what) const {
    return Error(os::format(u"%sの指定が間違ってます。%S", what, current_.value_or("null")));
}
