#pragma once

#include "platform/math/vector.h"

#include <cstdint>
#include <vector>

namespace velmora::widget {

enum class outline_mode_t : std::int32_t { none, shadow, thin, thick };

/// A soft outline is the text drawn faintly at each of a set of offsets.
class outline_t {
public:
    outline_t() = default;
    /// For a font of this height in pixels. An unknown mode has no offsets.
    outline_t(outline_mode_t mode, std::int32_t font_height);

    [[nodiscard]] const std::vector<math::vec2_t>& offsets() const { return offsets_; }
    /// The alpha of each copy. It fades faster than the text, or the copies would show through.
    [[nodiscard]] std::uint8_t alpha(std::uint8_t text_alpha) const;

private:
    std::vector<math::vec2_t> offsets_;
    double factor_ = 0;
    double exponent_ = 1;
};

} // namespace velmora::widget
