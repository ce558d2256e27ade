/*
 * Expands printf formats into narrow or wide text with one template, formatter_t. Its run() copies
 * plain text and hands each conversion to convert_next(), which parses it into a conversion_t,
 * takes an argument and writes the result. The argument's own type picks the path together with
 * the letter: characters, texts and numbers each have a writer, and all of them end in
 * write_padded(). Numbers are first built as narrow ASCII by integer_text() and real_text(), then
 * widened. The parser moves through the format and the argument list as it reads, so the order of
 * its calls matters.
 */
#include "platform/os/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace os {
namespace {

/// A damaged format must not ask for gigabytes of padding.
constexpr int max_field = 0x8000;
constexpr int default_real_precision = 6;
constexpr std::string_view known_conversions = "diuoxXpcCsSfFeEgGaA";

// One parsed conversion. The letter stays 0 when none was recognised. A precision that was not
// given differs from a precision of 0, which prints no digits for the integer 0.
struct conversion_t {
    bool left = false;
    bool plus = false;
    bool blank = false;
    bool alternate = false;
    bool zeros = false;
    int width = 0;
    std::optional<int> precision;
    int bits = 32;
    char letter = 0;

    [[nodiscard]] bool is_one_of(std::string_view letters) const { return letters.find(letter) != letters.npos; }
};

/// A number in two pieces, between which the zeros of a padded field go.
struct number_text_t {
    std::string prefix;
    std::string digits;
    bool takes_zeros = true;
};

// A plus flag wins over a blank flag, as in printf.
std::string sign_of(bool negative, const conversion_t& conversion) {
    return negative ? "-" : conversion.plus ? "+" : conversion.blank ? " " : "";
}

// Touches ASCII letters only, so no locale plays a part.
void make_upper(std::string& text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
}

/// The argument as an integer's 64 bits; nothing for a text.
std::optional<std::uint64_t> integer_bits(const format_arg_t& arg) {
    return std::visit(
        []<class T>(T value) -> std::optional<std::uint64_t> {
            if constexpr (std::is_floating_point_v<T>) {
                // Converting a real that does not fit is undefined, so such values become 0, and
                // so does NaN, which fails the comparison. 3.9 becomes 3.
                return std::abs(value) < 0x1p63 ? static_cast<std::int64_t>(value) : 0;
            } else if constexpr (std::is_integral_v<T>) {
                return static_cast<std::uint64_t>(value);
            } else {
                return std::nullopt;
            }
        },
        arg.value());
}

// Shifting up and down again cuts the value to the conversion's size. For %hhd the shift is 56,
// and 200 comes back as -56, because the signed shift copies the top bit; %hhu keeps 200.
number_text_t integer_text(std::uint64_t bits, const conversion_t& conversion) {
    const int unused_bits = 64 - conversion.bits;
    std::uint64_t magnitude = bits << unused_bits >> unused_bits;
    // A given precision turns off the padding with zeros, as in printf.
    number_text_t text{.takes_zeros = !conversion.precision};
    if (conversion.is_one_of("di")) {
        const std::int64_t value = static_cast<std::int64_t>(bits << unused_bits) >> unused_bits;
        // Negating as unsigned also works for the lowest 64-bit value, which has no positive
        // counterpart.
        magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        text.prefix = sign_of(value < 0, conversion);
    }
    // Zero gets no digits here. The least number of digits below turns it into "0", or into
    // nothing under a precision of 0. It also goes without the 0x.
    if (magnitude != 0) {
        const int base = conversion.is_one_of("xX") ? 16 : conversion.letter == 'o' ? 8 : 10;
        // The longest case, 64 bits in octal, takes 22 digits.
        std::array<char, 24> digits;
        text.digits.assign(digits.data(), std::to_chars(digits.begin(), digits.end(), magnitude, base).ptr);
        if (conversion.alternate && base == 16) {
            text.prefix = "0x";
        }
    }
    auto least_digits = static_cast<std::size_t>(conversion.precision.value_or(1));
    if (conversion.alternate && conversion.letter == 'o') {
        // Asking for one digit more makes the octal mark a leading zero: 8 under %#o is "10", then
        // "010". Zero has no digits yet, so it becomes a single "0".
        least_digits = std::max(least_digits, text.digits.size() + 1);
    }
    text.digits.insert(0, least_digits - std::min(least_digits, text.digits.size()), '0');
    return text;
}

/// Written with to_chars, which no locale can give a decimal comma.
number_text_t real_text(double value, const conversion_t& conversion) {
    const std::chars_format style = conversion.is_one_of("fF")   ? std::chars_format::fixed
                                    : conversion.is_one_of("eE") ? std::chars_format::scientific
                                    : conversion.is_one_of("aA") ? std::chars_format::hex
                                                                 : std::chars_format::general;
    const int precision = conversion.precision.value_or(default_real_precision);
    // The sign bit is read rather than compared with 0, so that -0.0 keeps its minus. Infinity and
    // NaN are padded with blanks, not zeros.
    number_text_t text{.prefix = sign_of(std::signbit(value), conversion), .takes_zeros = std::isfinite(value)};
    // The largest double has 309 digits before the point, so the fixed style needs at most
    // precision + 310 characters. This reserves precision + 316, and to_chars cannot run out of
    // room.
    text.digits.resize(precision + std::numeric_limits<double>::max_exponent10 + 8);
    char* const first = text.digits.data();
    text.digits.resize(std::to_chars(first, first + text.digits.size(), std::abs(value), style, precision).ptr - first);
    // to_chars leaves out the 0x. It belongs to the prefix, so that padding zeros go after it.
    if (style == std::chars_format::hex && std::isfinite(value)) {
        text.prefix += "0x";
    }
    return text;
}

/// One run over one format.
template <class Char>
class formatter_t {
public:
    using string_t = std::basic_string<Char>;
    using view_t = std::basic_string_view<Char>;

    formatter_t(view_t format, format_args_t args, code_page_t code_page)
        : rest_(format), args_(args), code_page_(code_page) {}

    // Each round uses up at least the '%' it stops at, so the loop ends for every format. The
    // result is moved out, which makes a formatter good for one run.
    string_t run() {
        while (!rest_.empty()) {
            const std::size_t plain = std::min(rest_.find(Char('%')), rest_.size());
            out_ += rest_.substr(0, plain);
            rest_.remove_prefix(plain);
            if (accept("%%")) {
                out_ += Char('%');
            } else if (!rest_.empty()) {
                convert_next();
            }
        }
        return std::move(out_);
    }

private:
    static constexpr bool wide = std::is_same_v<Char, char16_t>;

    // Parses first and decides afterwards. On failure the text read so far is printed and the
    // arguments that a '*' took are given back. With "%*d" and a single argument, the width takes
    // it and none is left for the d, so "%*d" is printed and the next conversion can still use the
    // argument.
    void convert_next() {
        const view_t start = rest_;
        const format_args_t args = args_;
        rest_.remove_prefix(1);
        const conversion_t conversion = read_conversion();
        if (conversion.letter != 0 && !args_.empty()) {
            write(conversion, take_arg());
        } else {
            out_ += start.substr(0, start.size() - rest_.size());
            args_ = args;
        }
    }

    // Moves past the mark only when all of it matches, so callers can try one mark after another.
    bool accept(std::string_view mark) {
        if (rest_.size() < mark.size() || !std::equal(mark.begin(), mark.end(), rest_.begin())) {
            return false;
        }
        rest_.remove_prefix(mark.size());
        return true;
    }

    // The list must not be empty; callers check that first.
    const format_arg_t& take_arg() {
        const format_arg_t& arg = args_.front();
        args_ = args_.subspan(1);
        return arg;
    }

    conversion_t read_conversion() {
        conversion_t conversion;
        while (read_flag(conversion)) {
        }
        const int width = read_count();
        // A negative width can come only from a '*' and means left alignment: -5 is a field of 5,
        // aligned left.
        conversion.left |= width < 0;
        conversion.width = std::abs(width);
        if (accept(".")) {
            // A negative precision counts as not given, while a point without digits gives 0.
            if (const int precision = read_count(); precision >= 0) {
                conversion.precision = precision;
            }
        }
        conversion.bits = read_integer_size();
        for (const char& letter : known_conversions) {
            if (accept({&letter, 1})) {
                conversion.letter = letter;
                break;
            }
        }
        return conversion;
    }

    // Flags may come in any order and repeat. Leading zeros are all taken here, so "%-08d" gives
    // two flags and then the width 8.
    bool read_flag(conversion_t& conversion) {
        bool* const flag = accept("-")   ? &conversion.left
                           : accept("+") ? &conversion.plus
                           : accept(" ") ? &conversion.blank
                           : accept("#") ? &conversion.alternate
                           : accept("0") ? &conversion.zeros
                                         : nullptr;
        if (flag) {
            *flag = true;
        }
        return flag != nullptr;
    }

    /// A width or precision: digits, or '*' for the next argument.
    int read_count() {
        if (accept("*")) {
            // A missing argument or a text counts as 0. Only the low 32 bits of a number are used,
            // then limited to max_field either way.
            const std::uint64_t bits = args_.empty() ? 0 : integer_bits(take_arg()).value_or(0);
            return std::clamp(static_cast<int>(bits), -max_field, max_field);
        }
        int count = 0;
        for (; !rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9'; rest_.remove_prefix(1)) {
            // Limiting at every digit keeps the product from overflowing, while the surplus digits
            // are still read: 99999 ends as 32768.
            count = std::min(count * 10 + (rest_.front() - '0'), max_field);
        }
        return count;
    }

    int read_integer_size() {
        // A longer mark must stand before its own beginning. With "l" ahead of "ll", %lld would
        // stop at the second l and find no letter.
        static constexpr std::pair<std::string_view, int> sizes[] = {{"hh", 8},   {"h", 16},   {"ll", 64}, {"l", 32},
                                                                     {"I32", 32}, {"I64", 64}, {"I", 64},  {"z", 64},
                                                                     {"j", 64},   {"t", 64},   {"w", 32},  {"L", 32}};
        for (const auto& [mark, bits] : sizes) {
            if (accept(mark)) {
                return bits;
            }
        }
        return 32;
    }

    // The letter c takes anything with an integer value as a character. Texts go to write_text()
    // whatever the letter, and so does a char under %s; under %d a char prints its number.
    void write(conversion_t conversion, const format_arg_t& arg) {
        const std::optional<std::uint64_t> bits = integer_bits(arg);
        if (conversion.is_one_of("cC") && bits) {
            write_padded(conversion, character(arg, *bits));
        } else if (!bits || (conversion.is_one_of("sS") && std::holds_alternative<char>(arg.value()))) {
            write_text(conversion, arg);
        } else {
            write_number(conversion, arg, *bits);
        }
    }

    string_t character(const format_arg_t& arg, std::uint64_t bits) const {
        if (const char* narrow = std::get_if<char>(&arg.value())) {
            return converted(std::string_view(narrow, 1));
        }
        // In a narrow format a number up to 0xff is a byte of the output and is not converted. A
        // larger one is taken as a UTF-16 unit and converted to the code page.
        if (!wide && bits <= 0xff) {
            return string_t(1, static_cast<Char>(bits));
        }
        const auto unit = static_cast<char16_t>(bits);
        return converted(std::u16string_view(&unit, 1));
    }

    void write_text(const conversion_t& conversion, const format_arg_t& arg) {
        string_t text = std::visit(
            [&]<class T>(T value) {
                if constexpr (std::is_arithmetic_v<T>) {
                    // Only a char gets here, as write() sends the numbers elsewhere. character()
                    // reads it from the argument and ignores the 0.
                    return character(arg, 0);
                } else {
                    return converted(value);
                }
            },
            arg.value());
        // The precision counts bytes or UTF-16 units of the converted text, not of the argument.
        if (conversion.precision && conversion.is_one_of("sS")) {
            text.resize(std::min<std::size_t>(text.size(), *conversion.precision));
        }
        write_padded(conversion, text);
    }

    void write_number(conversion_t conversion, const format_arg_t& arg, std::uint64_t bits) {
        const double* const real = std::get_if<double>(&arg.value());
        const bool is_unsigned = std::holds_alternative<std::uint64_t>(arg.value());
        // A number under %s picks its letter by its type and drops the precision, which was meant
        // for cutting a text. All 64 bits are shown.
        if (conversion.is_one_of("sS")) {
            conversion.letter = real ? 'g' : is_unsigned ? 'u' : 'd';
            conversion.precision.reset();
            conversion.bits = 64;
        } else if (conversion.letter == 'p') {
            // Pointers print as at least eight upper-case hexadecimal digits: 0x1234 gives
            // 00001234.
            conversion.letter = 'X';
            conversion.precision = 8;
            conversion.bits = 64;
        }
        // An integer under %f or its kin is converted by value, so 3 prints as 3.000000. The bits
        // alone do not tell -1 from the largest unsigned number, hence the two casts.
        const double value = real          ? *real
                             : is_unsigned ? static_cast<double>(bits)
                                           : static_cast<double>(static_cast<std::int64_t>(bits));
        const number_text_t number =
            conversion.is_one_of("diuoxX") ? integer_text(bits, conversion) : real_text(value, conversion);

        std::string text = number.prefix + number.digits;
        // Zeros go between prefix and digits: -3.14159 under %08.2f is "-3.14", lacks three
        // characters and becomes "-0003.14".
        if (conversion.zeros && !conversion.left && number.takes_zeros) {
            text.insert(number.prefix.size(), padding(conversion, text.size()), '0');
        }
        if (conversion.is_one_of("XFEGA")) {
            make_upper(text);
        }
        // Zeros that were due are in place by now, so what is left of the field must be blank: 7
        // under %05.2d is "07" after three blanks.
        conversion.zeros = false;
        write_padded(conversion, string_t(text.begin(), text.end()));
    }

    static std::size_t padding(const conversion_t& conversion, std::size_t length) {
        // Taking the larger value first keeps the unsigned difference from wrapping when the text
        // is wider than its field.
        return std::max<std::size_t>(conversion.width, length) - length;
    }

    void write_padded(const conversion_t& conversion, view_t text) {
        const std::size_t count = padding(conversion, text.size());
        if (conversion.left) {
            out_.append(text).append(count, Char(' '));
        } else {
            // The zero flag still counts for texts and characters: "ab" under %05s gives "000ab".
            out_.append(count, Char(conversion.zeros ? '0' : ' ')).append(text);
        }
    }

    string_t converted(std::string_view text) const {
        if constexpr (wide) {
            return to_wide(text, code_page_);
        } else {
            return string_t(text);
        }
    }

    string_t converted(std::u16string_view text) const {
        if constexpr (wide) {
            return string_t(text);
        } else {
            return to_narrow(text, code_page_);
        }
    }

    // UTF-8 goes through UTF-16 even for a narrow format, so that it ends up in the code page.
    string_t converted(std::u8string_view text) const { return converted(std::u16string_view(from_utf8(text))); }

    view_t rest_;
    // A view of the caller's arguments, which must live until run() returns.
    format_args_t args_;
    code_page_t code_page_;
    string_t out_;
};

} // namespace

// The code page serves only to widen narrow arguments here.
std::u16string vformat(std::u16string_view format, format_args_t args) {
    return formatter_t<char16_t>(format, args, CP_THREAD_ACP).run();
}

std::string vformat(std::string_view format, format_args_t args, code_page_t code_page) {
    return formatter_t<char>(format, args, code_page).run();
}

} // namespace os
