#pragma once

#include "platform/math/geometry.h"
#include "platform/os/byte_io.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int cursor_shape_count = 16;

/// One look of the mouse cursor. Its picture has a column of cells for each shape, and a row for each frame.
struct cursor_set_t {
    struct shape_t {
        math::point_t hot_spot;
        /// Animated from 2 on.
        std::int32_t frames = 0;
        std::uint32_t period_ms = 0;
    };

    /// As the settings dialog lists it.
    std::u16string name;
    std::u16string image;
    math::extent_t cell;
    std::array<shape_t, cursor_shape_count> shapes{};

    /// Whether it stands for the desktop's own arrow.
    [[nodiscard]] bool is_system() const { return image.starts_with(u'*'); }
};

/// The records of "mainCursor.dat". Bytes left over at the end are ignored.
[[nodiscard]] std::vector<cursor_set_t> read_cursor_table(os::byte_view_t file);

/// The sets that settings::input().cursor_image chooses among. With none, the desktop's arrow serves.
[[nodiscard]] std::vector<cursor_set_t>& cursor_table();
/// Reads the game's table, and keeps the chosen set inside it. Without the file the table is empty.
void load_cursor_table();
