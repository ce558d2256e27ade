#pragma once

#include <string>
#include <string_view>

/// Paths as the game spells them: UTF-16, joined by backslashes (a slash is accepted too), without regard to case.
/// An absolute path begins with a separator. Nothing here touches the disk.
namespace os {

inline constexpr std::u16string_view path_separators = u"\\/";

[[nodiscard]] constexpr bool is_separator(char16_t c) {
    return c == u'\\' || c == u'/';
}

/// False for a path that begins with a separator or a drive letter.
[[nodiscard]] bool is_relative(std::u16string_view path);

/// The last component.
[[nodiscard]] std::u16string_view file_name(std::u16string_view path);
/// All before the last component, with its closing separator; empty for a bare name.
[[nodiscard]] std::u16string_view folder_of(std::u16string_view path);
/// The last component from its last dot on; empty when there is no dot, or a blank follows it somewhere.
[[nodiscard]] std::u16string_view extension_of(std::u16string_view path);
/// The path with its extension replaced by this one, which has its dot.
[[nodiscard]] std::u16string with_extension(std::u16string_view path, std::u16string_view extension);
/// The path with a closing backslash. An empty path stays empty.
[[nodiscard]] std::u16string with_backslash(std::u16string_view path);

/// Backslashes only, none doubled, and "." and ".." worked out. A closing separator stays.
[[nodiscard]] std::u16string normalize_path(std::u16string_view path);
/// The normal form of a name below a folder, or of the name alone when it is not relative.
[[nodiscard]] std::u16string combine_path(std::u16string_view folder, std::u16string_view name);
/// Whether a path's ".." components lead, at any point, above the folder where it starts.
[[nodiscard]] bool climbs_out(std::u16string_view path);

/// The upper-case form in which names are compared. It has the length of the name.
[[nodiscard]] std::u16string fold_name(std::u16string_view name);
[[nodiscard]] bool same_name(std::u16string_view a, std::u16string_view b);

[[nodiscard]] bool has_wildcards(std::u16string_view name);
/// "*" is any run of characters and "?" any one. A name without a dot counts as ending in one, so "*.*" matches all.
[[nodiscard]] bool matches_wildcards(std::u16string_view pattern, std::u16string_view name);

/// The game's spelling of a path of this system. Any path survives the way there and back, whatever its bytes.
[[nodiscard]] std::u16string from_native_path(std::string_view path);
/// The system's spelling, with the case as given. To reach a file, use resolve_path of file.h.
[[nodiscard]] std::string to_native_path(std::u16string_view path);

} // namespace os
