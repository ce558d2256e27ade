/*
 * Works on paths purely as text, in the game's UTF-16 form, and converts them to and from the
 * system's bytes. Joining, normalizing and the climbing test share one splitter that yields the
 * meaningful components, while name comparison and wildcards share one folding of single UTF-16
 * units. The two conversions at the end are a pair: bytes that are no valid UTF-8, and real
 * backslashes in a name, travel as lone surrogates and come back unchanged.
 */
#include "platform/os/path.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace os {
namespace {

/// A byte that a game path cannot hold as a character travels as a lone surrogate: this plus the byte.
constexpr char16_t escaped_byte_base = 0xdc00;

// Below 0x80 only the backslash is ever escaped, as 0xdc5c, because a plain one would be read as a
// separator.
bool is_escaped_byte(UChar32 c) {
    return c == escaped_byte_base + '\\' || (c >= escaped_byte_base + 0x80 && c <= escaped_byte_base + 0xff);
}

char16_t fold(char16_t c) {
    if (c < 0x80) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    // Maps one unit to one unit, so a folded name keeps its length. Surrogates have no upper case,
    // so characters outside the BMP and escaped bytes compare exactly.
    return static_cast<char16_t>(u_toupper(c));
}

/// The components that lead somewhere: all but the empty ones and ".".
std::vector<std::u16string_view> steps_of(std::u16string_view path) {
    // The views point into the path, which must outlive them. "a\.\\b" gives "a" and "b".
    std::vector<std::u16string_view> steps;
    while (!path.empty()) {
        const std::u16string_view step = path.substr(0, path.find_first_of(path_separators));
        if (!step.empty() && step != u".") {
            steps.push_back(step);
        }
        // The last step has no separator after it, hence the limit: removing more than is left
        // would be undefined.
        path.remove_prefix(std::min(step.size() + 1, path.size()));
    }
    return steps;
}

bool matches_whole(std::u16string_view pattern, std::u16string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    // Only the latest star is ever worth going back to, which keeps hostile patterns cheap.
    std::size_t after_star = 0;
    std::size_t star_end = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // The star takes nothing at first. after_star is at least 1 from here on, so 0 can
            // mean that no star has been met.
            after_star = ++p;
            star_end = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (after_star != 0) {
            // The star takes one more unit and matching resumes behind it. For "a*bc" and "abbc",
            // the star first takes nothing and c fails against the second b; then it takes one b
            // and "bc" fits.
            p = after_star;
            n = ++star_end;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever remains of the pattern must be stars, which can match
    // nothing.
    return pattern.find_first_not_of(u'*', p) == pattern.npos;
}

} // namespace

bool is_relative(std::u16string_view path) {
    const bool has_drive = path.size() >= 2 && path[1] == u':';
    return path.empty() || !(is_separator(path.front()) || has_drive);
}

std::u16string_view folder_of(std::u16string_view path) {
    // Without a separator the search gives npos, and npos + 1 wraps to 0, so the folder is empty.
    return path.substr(0, path.find_last_of(path_separators) + 1);
}

std::u16string_view file_name(std::u16string_view path) {
    return path.substr(folder_of(path).size());
}

std::u16string_view extension_of(std::u16string_view path) {
    // Whichever of these characters comes last decides: "a.tar.gz" gives ".gz", while "v1.2 old"
    // and "a.b\c" give nothing.
    const std::size_t mark = path.find_last_of(u"\\/ .");
    return mark != path.npos && path[mark] == u'.' ? path.substr(mark) : std::u16string_view{};
}

std::u16string with_extension(std::u16string_view path, std::u16string_view extension) {
    path.remove_suffix(extension_of(path).size());
    return std::u16string(path).append(extension);
}

std::u16string with_backslash(std::u16string_view path) {
    std::u16string folder(path);
    if (!folder.empty() && !is_separator(folder.back())) {
        folder += u'\\';
    }
    return folder;
}

std::u16string normalize_path(std::u16string_view path) {
    const bool absolute = !path.empty() && is_separator(path.front());
    std::vector<std::u16string_view> kept;
    for (const std::u16string_view step : steps_of(path)) {
        // A ".." cancels the component before it, unless that is itself a ".." that was kept.
        // "a\..\..\b" becomes "..\b".
        if (step == u".." && !kept.empty() && kept.back() != u"..") {
            // A ".." that has nothing to cancel stays in a relative path and is dropped from an
            // absolute one, so "\..\a" becomes "\a".
            kept.pop_back();
        } else if (step != u".." || !absolute) {
            kept.push_back(step);
        }
    }
    std::u16string normal = absolute ? u"\\" : u"";
    for (const std::u16string_view step : kept) {
        normal.append(step).push_back(u'\\');
    }
    // Each component was given a backslash, and the last one keeps it only if the path had a
    // closing separator. With no components left, the root's own backslash must stay.
    if (!kept.empty() && !is_separator(path.back())) {
        normal.pop_back();
    }
    return normal;
}

std::u16string combine_path(std::u16string_view folder, std::u16string_view name) {
    return is_relative(name) ? normalize_path(with_backslash(folder).append(name)) : normalize_path(name);
}

bool climbs_out(std::u16string_view path) {
    int depth = 0;
    // "a\..\b" goes through depths 1, 0, 1 and stays inside; "a\..\..\b" reaches -1. The final
    // depth alone would miss a path that leaves and comes back.
    return std::ranges::any_of(steps_of(path), [&](std::u16string_view step) {
        depth += step == u".." ? -1 : 1;
        return depth < 0;
    });
}

std::u16string fold_name(std::u16string_view name) {
    std::u16string folded(name);
    std::ranges::transform(folded, folded.begin(), fold);
    return folded;
}

bool same_name(std::u16string_view a, std::u16string_view b) {
    return std::ranges::equal(a, b, {}, fold, fold);
}

bool has_wildcards(std::u16string_view name) {
    return std::ranges::any_of(name, [](char16_t c) { return c == u'*' || c == u'?'; });
}

bool matches_wildcards(std::u16string_view pattern, std::u16string_view name) {
    return matches_whole(pattern, name) ||
           (name.find(u'.') == name.npos && matches_whole(pattern, std::u16string(name) + u'.'));
}

std::u16string from_native_path(std::string_view path) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(path.data());
    std::u16string wide;
    for (std::size_t next = 0; next < path.size();) {
        const std::size_t start = next;
        UChar32 c = 0;
        U8_NEXT(bytes, next, path.size(), c);
        if (c < 0 || c == '\\') {
            wide += static_cast<char16_t>(escaped_byte_base + bytes[start]);
            // The decoder may have passed over several bytes of a broken sequence. Going back to
            // just after the first makes each of them get its own escape: e2 82 at the end becomes
            // 0xdce2 0xdc82.
            next = start + 1;
        } else if (U_IS_BMP(c)) {
            wide += c == '/' ? u'\\' : static_cast<char16_t>(c);
        } else {
            wide += {U16_LEAD(c), U16_TRAIL(c)};
        }
    }
    return wide;
}

std::string to_native_path(std::u16string_view path) {
    std::string native;
    native.reserve(path.size());
    for (std::size_t next = 0; next < path.size();) {
        UChar32 c = 0;
        U16_NEXT(path, next, path.size(), c);
        if (c < 0x80 || is_escaped_byte(c)) {
            // The cast keeps the low byte, so 0xdcff becomes ff again. An escaped backslash is
            // 0xdc5c, not u'\\', and so comes out as a backslash and not as a slash.
            native += c == u'\\' ? '/' : static_cast<char>(c);
        } else {
            char encoded[U8_MAX_LENGTH];
            std::size_t length = 0;
            U8_APPEND_UNSAFE(encoded, length, c);
            native.append(encoded, length);
        }
    }
    return native;
}

} // namespace os
