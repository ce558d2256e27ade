#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"
#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the moves of a sheet's patterns change.
enum class sprite_family_t {
    /// The position on the screen, by whole pixels.
    spa,
    /// The offset in the world.
    spx,
};

/// The contents of a .spr file, as docs/sprites.md describes it.
struct sprite_file_t {
    static constexpr std::size_t max_textures = 256;
    static constexpr std::size_t texture_name_size = 252;
    static constexpr std::size_t pattern_name_size = 32;
    /// Ends a point list of version 3 early.
    static constexpr math::point_t no_point{0x7fff, 0x7fff};

    struct texture_t {
        /// A file beside the sheet.
        std::string name;
        std::uint32_t blend_mode = 0;

        friend bool operator==(const texture_t&, const texture_t&) = default;
    };

    struct piece_t {
        std::uint16_t texture = 0;
        std::uint16_t cell = 0;
        math::rect_t source;
        math::point_t offset{};

        friend bool operator==(const piece_t&, const piece_t&) = default;
    };

    struct transform_t {
        std::uint16_t cell = 0;
        /// Counted from the cell's first piece.
        std::uint16_t piece = 0;
        math::vec3_t rotation{};
        math::vec3_t scale{1, 1, 1};

        friend bool operator==(const transform_t&, const transform_t&) = default;
    };

    struct pattern_t {
        std::string name;
        std::string script;

        friend bool operator==(const pattern_t&, const pattern_t&) = default;
    };

    sprite_family_t family = sprite_family_t::spa;
    /// 3, 4 or 5; or the oldest, which is 2 for SPA and 0 for SPX.
    int version = 5;
    std::vector<texture_t> textures{};
    /// From version 3 on.
    std::vector<std::vector<math::point_t>> point_lists{};
    std::vector<piece_t> pieces{};
    /// Only in version 5.
    std::vector<transform_t> transforms{};
    std::vector<pattern_t> patterns{};

    friend bool operator==(const sprite_file_t&, const sprite_file_t&) = default;
};

[[nodiscard]] constexpr bool is_sprite_version(sprite_family_t family, int version) {
    return (version >= 3 && version <= 5) || version == (family == sprite_family_t::spa ? 2 : 0);
}

/// Nothing for a damaged file. Every piece of the result names one of its textures.
[[nodiscard]] std::optional<sprite_file_t> read_sprite_file(os::byte_view_t bytes);
