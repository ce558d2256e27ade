#pragma once

#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

#include <cstddef>
#include <span>
#include <vector>

namespace gfx {

/// The longest side of a picture or texture.
inline constexpr int max_image_side = 16384;

/// The size of a mip level: halved for each level, but never below 1.
[[nodiscard]] constexpr math::extent_t level_size(math::extent_t size, int level) {
    const auto halved = [level](int side) { return level < 31 && side >> level > 1 ? side >> level : 1; };
    return {halved(size.width), halved(size.height)};
}

/// Pixels in main memory, row by row from the top.
class image_t {
public:
    image_t() = default;
    /// A size without area gives the empty image.
    explicit image_t(math::extent_t size, color_t color = 0);
    /// The pixels are cut, or padded with transparent black, to fit the size.
    image_t(math::extent_t size, std::vector<color_t> pixels);

    [[nodiscard]] math::extent_t size() const { return size_; }
    [[nodiscard]] int width() const { return size_.width; }
    [[nodiscard]] int height() const { return size_.height; }
    [[nodiscard]] math::rect_t bounds() const { return math::rect_t::at({}, size_); }
    [[nodiscard]] bool empty() const { return pixels_.empty(); }

    [[nodiscard]] std::span<color_t> pixels() { return pixels_; }
    [[nodiscard]] std::span<const color_t> pixels() const { return pixels_; }
    [[nodiscard]] std::span<color_t> row(int y) { return pixels().subspan(index(0, y), size_.width); }
    [[nodiscard]] std::span<const color_t> row(int y) const { return pixels().subspan(index(0, y), size_.width); }
    [[nodiscard]] color_t& at(int x, int y) { return row(y)[x]; }
    [[nodiscard]] color_t at(int x, int y) const { return row(y)[x]; }

    /// The pixels of an area; transparent black where it reaches outside.
    [[nodiscard]] image_t cropped(math::rect_t area) const;
    /// The whole image at another size: averaged where it shrinks, interpolated where it grows.
    [[nodiscard]] image_t scaled(math::extent_t size) const;
    /// Overwrites pixels, without blending. What does not fit is left out.
    void paste(const image_t& source, math::point_t at);
    void fill(math::rect_t area, color_t color);

    friend bool operator==(const image_t&, const image_t&) = default;

private:
    [[nodiscard]] std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * size_.width + x; }

    math::extent_t size_;
    std::vector<color_t> pixels_;
};

} // namespace gfx
