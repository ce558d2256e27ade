/*
 * Converts text between code pages and UTF-16. Each conversion first resolves placeholder code
 * pages, then takes the cheapest way that fits: arithmetic for symbols, a plain copy for ASCII,
 * ICU's UTF-8 functions, or an ICU converter opened for that call. decode() and encode() return
 * strings of their own, while decode_into() and encode_into() fill the caller's field and report
 * the full length. The current code page is the one piece of changing state here.
 */
#include "platform/os/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace os {
namespace {

constexpr code_page_t mac_japanese = 10001;
constexpr char16_t replacement_character = 0xfffd;
constexpr char16_t katakana_middle_dot = 0x30fb;
/// The symbol code page has no table: its characters lie in this private-use block.
constexpr char16_t symbol_block = 0xf000;
/// No code page needs more bytes for one UTF-16 unit, shift sequences included.
constexpr std::size_t max_bytes_per_unit = 8;

// One value for the whole process: a change on one thread shows on the others.
std::atomic<code_page_t> current_code_page = ansi_code_page;

// The name under which ICU knows the code page. The ISO 8859 parts are numbered from the base, so
// 28605 gives ISO-8859-15; a number without a case of its own, such as 1252, gives windows-1252. A
// name that ICU does not know shows when the converter is opened.
std::string converter_name(code_page_t code_page) {
    constexpr code_page_t iso_8859_base = 28590;
    if (code_page > iso_8859_base && code_page <= iso_8859_base + 15) {
        return "ISO-8859-" + std::to_string(code_page - iso_8859_base);
    }
    switch (code_page) {
    case mac_japanese: return "windows-932";
    case us_ascii: return "US-ASCII";
    case 20932:
    case 51932: return "EUC-JP";
    case 50220:
    case 50221:
    case 50222: return "ISO-2022-JP";
    case 51949: return "EUC-KR";
    default: return "windows-" + std::to_string(code_page);
    }
}

bool is_shift_jis(code_page_t code_page) {
    return code_page == shift_jis || code_page == mac_japanese;
}

// ICU calls this for input that it cannot decode. The replacement must outlive the converter, as
// the constants passed by open_converter() do.
void write_replacement(const void* replacement, UConverterToUnicodeArgs* args, const char*, std::int32_t,
                       UConverterCallbackReason reason, UErrorCode* status) {
    // The reasons above this one are reset, close and clone, which are notices about the converter
    // and must write nothing. For the others, clearing the status lets the conversion go on after
    // the bad bytes.
    if (reason <= UCNV_IRREGULAR) {
        *status = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, static_cast<const char16_t*>(replacement), 1, 0, status);
    }
}

struct close_converter_t {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using converter_t = std::unique_ptr<UConverter, close_converter_t>;

/// Opening is a look-up in ICU's own cache of tables, so each conversion has a converter to itself.
converter_t open_converter(code_page_t code_page) {
    UErrorCode status = U_ZERO_ERROR;
    converter_t converter(ucnv_open(converter_name(code_page).c_str(), &status));
    if (converter) {
        // Lets ICU also use its one-way mappings, so fewer characters end as a replacement.
        ucnv_setFallback(converter.get(), true);
        // When encoding, a character that the code page lacks becomes a question mark.
        ucnv_setSubstString(converter.get(), u"?", 1, &status);
        ucnv_setToUCallBack(converter.get(), write_replacement,
                            is_shift_jis(code_page) ? &katakana_middle_dot : &replacement_character, nullptr, nullptr,
                            &status);
    }
    return converter;
}

/// ICU counts in 32 bits.
std::int32_t icu_length(std::size_t length) {
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("the text is too long to convert");
    }
    return static_cast<std::int32_t>(length);
}

/// Room beyond what ICU can count is of no use to it.
std::int32_t icu_capacity(std::size_t capacity) {
    return static_cast<std::int32_t>(std::min<std::size_t>(capacity, std::numeric_limits<std::int32_t>::max()));
}

// The unsigned cast matters where char is signed: byte E9 would be negative there and pass as less
// than 80. An empty text counts as ASCII.
template <class Char>
bool is_ascii(std::basic_string_view<Char> text) {
    return std::ranges::all_of(text, [](Char c) { return static_cast<std::make_unsigned_t<Char>>(c) < 0x80; });
}

/// Whether the code page is one of the everyday ones, in which ASCII text needs no converter.
bool extends_ascii(code_page_t code_page) {
    return code_page == shift_jis || code_page == 936 || code_page == 949 || code_page == 950 ||
           (code_page >= 1250 && code_page <= 1258);
}

/// ICU's Shift-JIS table rotates the control characters 1A, 1C and 7F, in IBM's manner. This turns them back,
/// in either direction; none of the three is ever the second byte of a character.
template <class Char>
void rotate_controls(std::span<Char> text, Char first, Char second, Char third) {
    for (Char& c : text) {
        // One chain of choices, so that each character moves a single step. Decoding passes 1C,
        // 1A, 7F and so turns 1C into 1A, 1A into 7F and 7F into 1C; encoding passes 1A, 1C, 7F,
        // which undoes exactly that.
        c = c == first ? second : c == second ? third : c == third ? first : c;
    }
}

// Control characters stay as they are, and other bytes move into the block: 41 becomes F041. The
// unsigned loop variable keeps bytes from 80 up from turning negative in the sum.
std::u16string decode_symbols(std::string_view text) {
    std::u16string wide;
    for (const unsigned char byte : text) {
        wide += static_cast<char16_t>(byte < ' ' ? byte : symbol_block + byte);
    }
    return wide;
}

std::string encode_symbols(std::u16string_view text) {
    std::string narrow;
    for (const char16_t unit : text) {
        // The cast keeps the low byte, so F041 gives 41 again. An ordinary letter such as 0041
        // lies outside the block and becomes a question mark.
        narrow += unit < ' ' || (unit & 0xff00) == symbol_block ? static_cast<char>(unit) : '?';
    }
    return narrow;
}

/// The length of a text that is made unit by unit, written into the field when it fits with a NUL.
template <class Char, class Source, class Make>
std::size_t make_into(std::basic_string_view<Source> text, std::span<Char> field, Make make) {
    // Strictly less, to leave room for the NUL: three characters need a field of four. In a field
    // of three nothing is written, but the answer is still 3, from which the caller can tell how
    // much room to make.
    if (text.size() < field.size()) {
        std::ranges::transform(text, field.begin(), make);
        field[text.size()] = Char();
    }
    return text.size();
}

/// ICU's answer for a field: the whole length, whether or not it fitted.
std::optional<std::size_t> icu_answer(std::int32_t length, UErrorCode status) {
    // An overflow is an answer here, since ICU goes on counting past the end of the field. Other
    // errors give nothing.
    if (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) {
        return static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

/// Whether a length that ICU gave was written whole.
template <class Char>
bool fitted(std::size_t length, std::span<Char> field) {
    // An equal length leaves no room for the NUL, so it counts as not fitting.
    return length < field.size();
}

} // namespace

code_page_t thread_code_page() {
    return current_code_page;
}

void set_thread_code_page(code_page_t code_page) {
    code_page = resolve_code_page(code_page);
    // Decoding an empty text is a trial: it gives nothing when the code page needs a converter
    // that cannot be opened, and the default is then kept instead. The code page is resolved
    // before this, so a placeholder is not stored.
    current_code_page = decode(code_page, {}) ? code_page : ansi_code_page;
}

code_page_t resolve_code_page(code_page_t code_page) {
    switch (code_page) {
    case CP_ACP:
    case CP_OEMCP: return ansi_code_page;
    case CP_MACCP: return mac_japanese;
    case CP_THREAD_ACP: return thread_code_page();
    default: return code_page;
    }
}

std::optional<std::u16string> decode(code_page_t code_page, std::string_view text) {
    code_page = resolve_code_page(code_page);
    if (code_page == CP_UTF8) {
        return from_utf8(text);
    }
    if (code_page == CP_SYMBOL) {
        return decode_symbols(text);
    }
    if (extends_ascii(code_page) && is_ascii(text)) {
        return std::u16string(text.begin(), text.end());
    }
    const converter_t converter = open_converter(code_page);
    if (!converter) {
        return std::nullopt;
    }
    // Two units for each byte. If that were too little, ICU would report an overflow, which counts
    // as a failure below. A buffer filled exactly is fine, as ICU only warns about the missing NUL
    // and the string has its own.
    std::u16string wide(2 * text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = ucnv_toUChars(converter.get(), wide.data(), icu_length(wide.size()), text.data(),
                                              icu_length(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    wide.resize(length);
    if (is_shift_jis(code_page)) {
        // Needed after the converter alone: the ASCII path above never meets ICU's rotated table.
        rotate_controls<char16_t>(wide, 0x1c, 0x1a, 0x7f);
    }
    return wide;
}

std::optional<std::string> encode(code_page_t code_page, std::u16string_view text) {
    code_page = resolve_code_page(code_page);
    if (code_page == CP_UTF8) {
        return to_utf8(text);
    }
    if (code_page == CP_SYMBOL) {
        return encode_symbols(text);
    }
    if (extends_ascii(code_page) && is_ascii(text)) {
        return std::string(text.begin(), text.end());
    }
    const converter_t converter = open_converter(code_page);
    if (!converter) {
        return std::nullopt;
    }
    // The extra unit's room is for a closing shift sequence, which ISO-2022-JP writes to return to
    // ASCII after the last character. An empty text gets 8 bytes, and ten units get 88.
    std::string narrow(max_bytes_per_unit * (text.size() + 1), '\0');
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = ucnv_fromUChars(converter.get(), narrow.data(), icu_length(narrow.size()), text.data(),
                                                icu_length(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    narrow.resize(length);
    // The buffer was sized for the worst case, and a result kept for long should not hold on to
    // that.
    narrow.shrink_to_fit();
    if (is_shift_jis(code_page)) {
        rotate_controls<char>(narrow, 0x1a, 0x1c, 0x7f);
    }
    return narrow;
}

// The answer is the length without the NUL, and the text is whole in the field only when that is
// less than the field's size. An empty field therefore just measures.
std::optional<std::size_t> decode_into(code_page_t code_page, std::string_view text, std::span<char16_t> field) {
    code_page = resolve_code_page(code_page);
    if (code_page == CP_SYMBOL) {
        return make_into(text, field, [](char byte) {
            const auto value = static_cast<unsigned char>(byte);
            return static_cast<char16_t>(value < ' ' ? value : symbol_block + value);
        });
    }
    if (code_page != CP_UTF8 && extends_ascii(code_page) && is_ascii(text)) {
        return make_into(text, field, [](char byte) { return static_cast<char16_t>(byte); });
    }
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    if (code_page == CP_UTF8) {
        // Malformed bytes become the replacement character rather than an error.
        u_strFromUTF8WithSub(field.data(), icu_capacity(field.size()), &length, text.data(), icu_length(text.size()),
                             replacement_character, nullptr, &status);
        return icu_answer(length, status);
    }
    const converter_t converter = open_converter(code_page);
    if (!converter) {
        return std::nullopt;
    }
    length = ucnv_toUChars(converter.get(), field.data(), icu_capacity(field.size()), text.data(),
                           icu_length(text.size()), &status);
    const std::optional<std::size_t> answer = icu_answer(length, status);
    // The length may exceed the field: with an answer of 12 and a field of 8, first(12) would
    // reach past its end. So the controls are turned back only in a text that fitted.
    if (answer && fitted(*answer, field) && is_shift_jis(code_page)) {
        rotate_controls<char16_t>(field.first(*answer), 0x1c, 0x1a, 0x7f);
    }
    return answer;
}

std::optional<std::size_t> encode_into(code_page_t code_page, std::u16string_view text, std::span<char> field) {
    code_page = resolve_code_page(code_page);
    if (code_page == CP_SYMBOL) {
        return make_into(text, field, [](char16_t unit) {
            return unit < ' ' || (unit & 0xff00) == symbol_block ? static_cast<char>(unit) : '?';
        });
    }
    // ASCII is the same in UTF-8, one byte for each unit, so it shares the copy with the everyday
    // code pages.
    if ((code_page == CP_UTF8 || extends_ascii(code_page)) && is_ascii(text)) {
        return make_into(text, field, [](char16_t unit) { return static_cast<char>(unit); });
    }
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    if (code_page == CP_UTF8) {
        u_strToUTF8WithSub(field.data(), icu_capacity(field.size()), &length, text.data(), icu_length(text.size()),
                           replacement_character, nullptr, &status);
        return icu_answer(length, status);
    }
    const converter_t converter = open_converter(code_page);
    if (!converter) {
        return std::nullopt;
    }
    length = ucnv_fromUChars(converter.get(), field.data(), icu_capacity(field.size()), text.data(),
                             icu_length(text.size()), &status);
    const std::optional<std::size_t> answer = icu_answer(length, status);
    // As in decode_into(), but in the order of the other direction.
    if (answer && fitted(*answer, field) && is_shift_jis(code_page)) {
        rotate_controls<char>(field.first(*answer), 0x1a, 0x1c, 0x7f);
    }
    return answer;
}

// An unusable code page gives an empty text, just as an empty input does. A caller that must tell
// them apart uses decode().
std::u16string to_wide(std::string_view text, code_page_t code_page) {
    return decode(code_page, text).value_or(std::u16string());
}

std::string to_narrow(std::u16string_view text, code_page_t code_page) {
    return encode(code_page, text).value_or(std::string());
}

std::u16string from_utf8(std::string_view text) {
    // A unit for each byte is enough: ASCII makes one from one, and the longest sequence makes two
    // from four.
    std::u16string wide(text.size(), u'\0');
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(wide.data(), icu_length(wide.size()), &length, text.data(), icu_length(text.size()),
                         replacement_character, nullptr, &status);
    wide.resize(length);
    return wide;
}

std::string to_utf8(std::u16string_view text) {
    if (is_ascii(text)) {
        return {text.begin(), text.end()};
    }
    // Three bytes for each unit are enough: 20AC takes three, and a surrogate pair takes four for
    // its two units. The replacement for a lone surrogate takes three as well.
    std::string narrow(3 * text.size(), '\0');
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(narrow.data(), icu_length(narrow.size()), &length, text.data(), icu_length(text.size()),
                       replacement_character, nullptr, &status);
    narrow.resize(length);
    return narrow;
}

// Tells whether the byte begins a two-byte character, for code that steps through a text. It must
// be asked at the start of a character, because a second byte can have the same values.
bool is_lead_byte(char byte, code_page_t code_page) {
    const auto value = static_cast<unsigned char>(byte);
    switch (resolve_code_page(code_page)) {
    case shift_jis:
    // The gap from A0 to DF holds the single-byte katakana, such as B1.
    case mac_japanese: return (value >= 0x81 && value <= 0x9f) || (value >= 0xe0 && value <= 0xfc);
    case 936:
    case 949:
    case 950: return value >= 0x81 && value <= 0xfe;
    default: return false;
    }
}

} // namespace os
