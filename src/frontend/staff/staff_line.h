#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace frontend {

/// One record of a staff roll. Sizes are logical pixels.
struct staff_line_t {
    static constexpr std::size_t stored_size = 265;
    static constexpr std::size_t text_length = 128;

    enum class kind_t : std::uint8_t { name, heading, picture };

    kind_t kind = kind_t::name;
    /// Of the letters or of the picture; 0 for the usual size, or the picture's own.
    std::int32_t height = 0;
    /// Extra room above it.
    std::int32_t gap = 0;
    /// Or the picture's name.
    std::u16string text{};
};

} // namespace frontend
