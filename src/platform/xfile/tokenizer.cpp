/*
 * Splits either form of the file into tokens, one for each call of next(). The text form is cut at
 * separators, brackets and quotes, with comments skipped. The binary form is a row of records,
 * each led by a 16-bit code, and a list record gives one number token per item over later calls.
 * Both forms give a token of kind end once the input is used up. Errors go through fail(), which
 * puts place() first; for a caller that reads one token ahead, as the parser does, that is the
 * place just after that token.
 */
#include "platform/xfile/tokenizer.h"

#include "platform/xfile/error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace xfile {

namespace {

using enum token_t::kind_t;

bool is_separator(char c) {
    // Control characters count as blanks. The cast keeps out the bytes from 0x80 on, which are
    // negative where char is signed.
    return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == ';';
}

bool ends_word(char c) {
    // '#' is not among these, though it can start a comment, so "1.#QNAN0" stays one word.
    return is_separator(c) || c == '{' || c == '}' || c == '[' || c == ']' || c == '<' || c == '"' || c == '/';
}

/// Names are in code page 932, where the second byte of a character can look like a brace or a bracket.
bool starts_pair(std::string_view text) {
    // 0x83 0x5b is one character, though 0x5b alone is '['. A second byte below 0x40 makes no
    // pair, so a blank or a quote after a stray lead byte still counts.
    const auto lead = static_cast<unsigned char>(text[0]);
    const bool is_lead = (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc);
    return is_lead && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x40;
}

std::optional<double> parse_number(std::string_view word) {
    if (word.starts_with('+')) {
        word.remove_prefix(1);
    }
    double value = 0;
    const char* const last = word.data() + word.size();
    const auto [rest, error] = std::from_chars(word.data(), last, value);
    // A number too large for a double is not turned down: value stays 0, so 1e999 is read as 0.
    if (error == std::errc::invalid_argument) {
        return std::nullopt;
    }
    if (rest == last) {
        return value;
    }
    // Exporters print an undefined value as "-1.#IND00" or "1.#QNAN0".
    return *rest == '#' ? std::optional{0.0} : std::nullopt;
}

class text_tokenizer_t final : public tokenizer_t {
public:
    explicit text_tokenizer_t(std::string_view text) : whole_(text), rest_(text) {}

    token_t next() override {
        skip_blanks();
        if (rest_.empty()) {
            return {};
        }
        switch (rest_.front()) {
        case '{': return {open_brace, take(1)};
        case '}': return {close_brace, take(1)};
        case '[': return {open_bracket, take(1)};
        case ']': return {close_bracket, take(1)};
        case '"': return {string, enclosed('"')};
        case '<': return {guid, enclosed('>')};
        default: return word();
        }
    }

    std::string place() const override {
        const std::string_view read = whole_.substr(0, whole_.size() - rest_.size());
        return "line " + std::to_string(1 + std::ranges::count(read, '\n'));
    }

private:
    void skip_blanks() {
        while (!rest_.empty()) {
            if (is_separator(rest_.front())) {
                rest_.remove_prefix(1);
            } else if (rest_.front() == '#' || rest_.starts_with("//")) {
                // The newline stays, and goes as a separator in the next round; a comment on the
                // last line runs to the end.
                rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size()));
            } else {
                return;
            }
        }
    }

    std::string take(std::size_t length) {
        std::string text(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return text;
    }

    std::string enclosed(char closer) {
        // The opener is at 0: for "ab" with its quotes, close is 3, four characters are taken and
        // the middle two are kept. Double-byte characters need no care here, since '"' and '>' lie
        // below 0x40, where no second byte does.
        const std::size_t close = rest_.find(closer, 1);
        if (close == std::string_view::npos) {
            fail(std::string("no closing ") + closer);
        }
        return take(close + 1).substr(1, close - 1);
    }

    token_t word() {
        std::size_t length = 0;
        // Takes at least one character, so a stray '/' starts a name instead of holding next() at
        // the same spot.
        do {
            length += starts_pair(rest_.substr(length)) ? 2 : 1;
        } while (length < rest_.size() && !ends_word(rest_[length]));
        std::string text = take(length);
        const std::optional<double> value = parse_number(text);
        return {value ? number : name, std::move(text), value.value_or(0)};
    }

    std::string_view whole_;
    std::string_view rest_;
};

class binary_tokenizer_t final : public tokenizer_t {
public:
    binary_tokenizer_t(os::byte_view_t bytes, bool wide_floats) : reader_(bytes), wide_floats_(wide_floats) {}

    token_t next() override {
        std::optional<token_t> token;
        while (!token) {
            token = list_left_ > 0 ? list_item() : record();
            // Checked after each read, so a value from past the end is not handed out, and a list
            // that claims more items than there are bytes stops here.
            if (!reader_.ok()) {
                fail("the file ends too early");
            }
        }
        return std::move(*token);
    }

    std::string place() const override { return "byte " + std::to_string(reader_.position()); }

private:
    enum class code_t : std::uint16_t {
        padding = 0,
        name = 1,
        string = 2,
        integer = 3,
        guid = 5,
        integer_list = 6,
        float_list = 7,
        open_brace = 10,
        close_brace = 11,
        open_bracket = 14,
        close_bracket = 15,
        dot = 18,
        comma = 19,
        semicolon = 20,
        template_keyword = 31,
        first_keyword = 40,
    };

    token_t list_item() {
        --list_left_;
        if (!list_of_floats_) {
            // Integers are unsigned here: a stored -1 arrives as 4294967295, and the parser's cut
            // to 32 bits gives the same bits again.
            return {number, {}, static_cast<double>(reader_.u32())};
        }
        return {number, {}, wide_floats_ ? reader_.f64() : reader_.f32()};
    }

    /// Nothing for a record that is no token by itself.
    std::optional<token_t> record() {
        // The input may end between records; inside a record or a list that is an error.
        if (reader_.at_end()) {
            return token_t{};
        }
        switch (const auto code = reader_.read<code_t>()) {
        case code_t::name: return token_t{name, counted_text()};
        case code_t::string: return token_t{string, counted_text()};
        case code_t::integer: return token_t{number, {}, static_cast<double>(reader_.u32())};
        case code_t::guid: return token_t{guid, guid_text()};
        case code_t::open_brace: return token_t{open_brace};
        case code_t::close_brace: return token_t{close_brace};
        case code_t::open_bracket: return token_t{open_bracket};
        case code_t::close_bracket: return token_t{close_bracket};
        case code_t::template_keyword: return token_t{name, "template"};
        case code_t::integer_list:
        case code_t::float_list:
            list_of_floats_ = code == code_t::float_list;
            // No token yet: next() goes round again and takes the first item, or the next record
            // when the list is empty.
            list_left_ = reader_.u32();
            return std::nullopt;
        case code_t::padding:
        case code_t::dot:
        case code_t::comma:
        case code_t::semicolon: return std::nullopt;
        default: return keyword(code);
        }
    }

    token_t keyword(code_t code) const {
        static constexpr std::array words{"WORD",   "DWORD", "FLOAT",  "DOUBLE",  "CHAR",    "UCHAR", "SWORD",
                                          "SDWORD", "VOID",  "STRING", "UNICODE", "CSTRING", "array"};
        // Code 42 gives index 2, which is FLOAT. Codes below 40 wrap round to huge indexes, so one
        // comparison turns down both sides.
        const std::size_t index = static_cast<std::size_t>(code) - static_cast<std::size_t>(code_t::first_keyword);
        if (index >= words.size()) {
            fail("unknown token");
        }
        return {name, words[index]};
    }

    std::string counted_text() { return reader_.fixed_text(reader_.u32()); }

    std::string guid_text() {
        // Separate statements fix the order of the reads, which the arguments of one call would
        // not. The 36 characters and their NUL fit into 40.
        const unsigned first = reader_.u32();
        const unsigned second = reader_.u16();
        const unsigned third = reader_.u16();
        std::array<unsigned, 8> last{};
        std::ranges::generate(last, [this] { return reader_.u8(); });
        std::array<char, 40> text{};
        std::snprintf(text.data(), text.size(), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", first, second,
                      third, last[0], last[1], last[2], last[3], last[4], last[5], last[6], last[7]);
        return text.data();
    }

    os::byte_reader_t reader_;
    bool wide_floats_;
    bool list_of_floats_ = false;
    std::uint32_t list_left_ = 0;
};

} // namespace

void tokenizer_t::fail(std::string_view problem) const {
    throw error_t(D3DXFERR_PARSEERROR, place() + ": " + std::string(problem));
}

std::unique_ptr<tokenizer_t> tokenize_text(std::string_view text) {
    return std::make_unique<text_tokenizer_t>(text);
}

std::unique_ptr<tokenizer_t> tokenize_binary(os::byte_view_t bytes, bool wide_floats) {
    return std::make_unique<binary_tokenizer_t>(bytes, wide_floats);
}

} // namespace xfile
