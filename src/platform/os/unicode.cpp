#include "platform/os/unicode.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace os {
namespace {

/// Every break that the iterator finds in the text, after the first position; none when ICU fails. Closes the text.
std::optional<std::vector<int>> break_positions(UBreakIterator* iterator, UText& text, UErrorCode status) {
    if (U_SUCCESS(status)) {
        ubrk_setUText(iterator, &text, &status);
    }
    std::optional<std::vector<int>> positions;
    if (U_SUCCESS(status)) {
        positions.emplace();
        ubrk_first(iterator);
        for (int at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
            positions->push_back(at);
        }
    }
    utext_close(&text);
    return positions;
}

std::optional<std::vector<int>> find_grapheme_ends(UText& text, UErrorCode status) {
    // Opening an iterator costs far more than walking a line of text, so each thread keeps one.
    thread_local icu::LocalUBreakIteratorPointer iterator;
    if (iterator.isNull()) {
        iterator.adoptInstead(ubrk_open(UBRK_CHARACTER, uloc_getDefault(), nullptr, 0, &status));
    }
    return break_positions(iterator.getAlias(), text, status);
}

bool is_japanese(std::string_view locale) {
    return locale == "ja" || locale.starts_with("ja_");
}

/// ICU's locale for a language tag. Japanese breaks between phrases, not between any two of its characters.
std::string line_break_locale(std::string_view language) {
    std::string locale(language);
    std::ranges::replace(locale, '-', '_');
    if (is_japanese(locale)) {
        locale += "@lw=phrase";
    }
    return locale;
}

bool is_hiragana(char16_t unit) {
    return unit >= u'\u3041' && unit <= u'\u309F';
}

/// ICU's phrases still part a verb from its endings ("揺れ|ていました", "しま|いました") and a word from its last
/// kana ("くだ|さい"): between two hiragana a Japanese reader expects no break, so the phrase goes on to the next
/// kanji, katakana or mark.
void join_kana_runs(std::u16string_view text, std::vector<int>& positions) {
    std::erase_if(positions, [&](int position) {
        const auto at = static_cast<std::size_t>(position);
        return at > 0 && at < text.size() && is_hiragana(text[at - 1]) && is_hiragana(text[at]);
    });
}

/// Opening an iterator reads its rules and dictionaries, which costs far more than breaking a line: each thread
/// keeps the last one that it opened.
UBreakIterator* line_iterator(const std::string& locale, UErrorCode& status) {
    thread_local icu::LocalUBreakIteratorPointer iterator;
    thread_local std::string opened_for;
    if (iterator.isNull() || opened_for != locale) {
        iterator.adoptInstead(ubrk_open(UBRK_LINE, locale.c_str(), nullptr, 0, &status));
        opened_for = U_SUCCESS(status) ? locale : std::string();
    }
    return iterator.getAlias();
}

std::u16string map_code_points(std::u16string_view text, char32_t (*map)(char32_t)) {
    std::u16string mapped;
    mapped.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        append_code_point(mapped, map(next_code_point(text, position)));
    }
    return mapped;
}

} // namespace

std::optional<std::vector<int>> line_break_positions(std::u16string_view text, std::string_view language) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string locale = line_break_locale(language);
    UBreakIterator* const iterator = line_iterator(locale, status);
    UText wrapped = UTEXT_INITIALIZER;
    utext_openUChars(&wrapped, text.data(), static_cast<std::int64_t>(text.size()), &status);
    std::optional<std::vector<int>> positions = break_positions(iterator, wrapped, status);
    if (positions && is_japanese(locale)) {
        join_kana_runs(text, *positions);
    }
    return positions;
}

char32_t next_code_point(std::u16string_view text, std::size_t& position) {
    const char16_t unit = text[position++];
    if (U16_IS_LEAD(unit) && position < text.size() && U16_IS_TRAIL(text[position])) {
        return U16_GET_SUPPLEMENTARY(unit, text[position++]);
    }
    return unit;
}

void append_code_point(std::u16string& text, char32_t code_point) {
    if (code_point <= 0xffff) {
        text += static_cast<char16_t>(code_point);
    } else {
        text += {U16_LEAD(code_point), U16_TRAIL(code_point)};
    }
}

std::optional<std::vector<int>> grapheme_ends(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    UText source = UTEXT_INITIALIZER;
    utext_openUChars(&source, text.data(), std::ssize(text), &status);
    return find_grapheme_ends(source, status);
}

std::optional<std::vector<int>> grapheme_ends_utf8(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    UText source = UTEXT_INITIALIZER;
    utext_openUTF8(&source, text.data(), std::ssize(text), &status);
    return find_grapheme_ends(source, status);
}

bool is_in_class(char32_t code_point, char_class_t char_class) {
    const auto c = static_cast<UChar32>(code_point);
    switch (char_class) {
    case char_class_t::lower: return u_islower(c);
    case char_class_t::upper: return u_isupper(c);
    case char_class_t::title: return u_istitle(c);
    case char_class_t::digit: return u_isdigit(c);
    case char_class_t::alpha: return u_isalpha(c);
    case char_class_t::alnum: return u_isalnum(c);
    case char_class_t::xdigit: return u_isxdigit(c);
    case char_class_t::punct: return u_ispunct(c);
    case char_class_t::graph: return u_isgraph(c);
    case char_class_t::blank: return u_isblank(c);
    case char_class_t::space: return u_isspace(c);
    case char_class_t::cntrl: return u_iscntrl(c);
    case char_class_t::print: return u_isprint(c);
    }
    return false;
}

char32_t to_upper(char32_t code_point) {
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(code_point)));
}

char32_t to_lower(char32_t code_point) {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(code_point)));
}

std::u16string to_upper(std::u16string_view text) {
    return map_code_points(text, to_upper);
}

std::u16string to_lower(std::u16string_view text) {
    return map_code_points(text, to_lower);
}

int compare_ignoring_case(std::u16string_view a, std::u16string_view b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const int difference = a[i] == b[i] ? 0 : u_tolower(a[i]) - u_tolower(b[i])) {
            return difference;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && compare_ignoring_case(a, b) == 0;
}

} // namespace os
