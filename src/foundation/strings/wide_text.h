#pragma once

#include "platform/os/format.h"

#include <cstddef>
#include <string>
#include <string_view>

/// The text without the white space at its ends.
[[nodiscard]] std::u16string trim_wide(std::u16string_view text);
/// The text with every line end (CR, LF or both) as CR LF.
[[nodiscard]] std::u16string normalize_newlines(std::u16string_view text);

/// Formats for a field of so many characters, one of which is a NUL. A text that does not fit becomes empty.
[[nodiscard]] std::u16string format_wide_bounded(std::size_t capacity, std::u16string_view format,
                                                 os::format_args_t args);

template <class... Args>
[[nodiscard]] std::u16string format_wide_64(std::u16string_view format, const Args&... args) {
    return format_wide_bounded(64, format, os::make_format_args(args...));
}

template <class... Args>
[[nodiscard]] std::u16string format_wide_256(std::u16string_view format, const Args&... args) {
    return format_wide_bounded(256, format, os::make_format_args(args...));
}

template <class... Args>
[[nodiscard]] std::u16string format_wide_1024(std::u16string_view format, const Args&... args) {
    return format_wide_bounded(1024, format, os::make_format_args(args...));
}

template <class... Args>
[[nodiscard]] std::u16string format_wide_4096(std::u16string_view format, const Args&... args) {
    return format_wide_bounded(4096, format, os::make_format_args(args...));
}

template <class... Args>
[[nodiscard]] std::u16string format_wide_32k(std::u16string_view format, const Args&... args) {
    return format_wide_bounded(0x8000, format, os::make_format_args(args...));
}
