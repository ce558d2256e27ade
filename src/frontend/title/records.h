#pragma once

#include "platform/graphics/color.h"
#include "platform/math/geometry.h"
#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The records of the title's data files. docs/front-end.md has their bytes.
namespace frontend {

/// Of a picture's name and of a label, in bytes of UTF-8.
inline constexpr std::size_t title_name_size = 32;
inline constexpr std::size_t gallery_record_size = 64;
inline constexpr std::size_t balloon_record_size = 64;

/// A button or an ornament of the title. Later ones are drawn over earlier ones.
struct title_item_t {
    static constexpr std::size_t stored_size = 252;
    static constexpr std::size_t text_length = 38;

    // The page keys and the wheel choose the buttons with these ids.
    static constexpr std::int32_t previous_page_id = 1001;
    static constexpr std::int32_t next_page_id = 1002;

    enum flag_t : std::uint32_t {
        /// It can be chosen.
        button = 0x1,
        /// The cancel key and the right mouse button choose it.
        cancel = 0x2,
        /// The cursor starts here.
        first = 0x4,
        /// Locked while there is no saved game.
        needs_save = 0x8,
    };

    std::int32_t id = 0;
    /// What "Result" becomes.
    std::int32_t value = 0;
    std::uint32_t flags = 0;
    /// It is locked until a part of this gallery entry has been seen. Negative for none.
    std::int32_t entry = -1;
    /// In logical pixels. Without a width or a height it takes its picture's.
    math::rect_t area{};
    /// Negative for none.
    std::int32_t balloon = -1;
    gfx::color_t text_color = 0xffffffff;
    std::int32_t text_size = 28;
    std::u16string picture{};
    std::u16string hover_picture{};
    std::u16string locked_picture{};
    std::string label{};
    std::u16string text{};
    /// 0 for every page, p for the page p alone, and -p for all but that one.
    std::int32_t page = 0;

    [[nodiscard]] bool has(flag_t flag) const { return (flags & flag) != 0; }

    friend bool operator==(const title_item_t&, const title_item_t&) = default;
};

/// Replaces four fields of the items with its id, so that one layout serves many gallery pages.
struct title_content_t {
    static constexpr std::size_t stored_size = 48;

    std::int32_t id = 0;
    std::int32_t value = 0;
    std::int32_t entry = -1;
    std::int32_t balloon = -1;
    std::u16string picture{};
};

// Bytes that make no whole record are ignored.
[[nodiscard]] std::vector<title_item_t> read_title_items(os::byte_view_t bytes);
[[nodiscard]] std::vector<title_content_t> read_title_contents(os::byte_view_t bytes);

} // namespace frontend
