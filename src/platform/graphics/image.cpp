/*
 * Builds, cuts, pastes, fills and rescales pixel images held in memory. Cropping and pasting both
 * run through copy_overlap, which places two images in one coordinate system and copies only where
 * they meet. Scaling works out for each column and each row which source pixels count and how
 * much, then combines the two sets of weights for each result pixel. The constructors set up a
 * rule that the rest relies on: the vector holds exactly width times height colours, or nothing
 * when the size is the default one.
 */
#include "platform/graphics/image.h"

#include <algorithm>
#include <utility>

namespace gfx {
namespace {

/// The source pixels, along one axis, that make one scaled pixel.
struct footprint_t {
    int first = 0;
    std::vector<float> weights;
};

// Weights each source pixel by the part of it between from and to, so that the weights add up to
// 1. Shrinking 3 pixels to 2 gives a step of 1.5: the first result covers 0 to 1.5 and takes 2/3
// of pixel 0 and 1/3 of pixel 1.
footprint_t averaged(double from, double to, int source_length) {
    footprint_t footprint{static_cast<int>(from)};
    for (int pixel = footprint.first; pixel < to && pixel < source_length; ++pixel) {
        const double covered = std::min<double>(pixel + 1, to) - std::max<double>(pixel, from);
        footprint.weights.push_back(static_cast<float>(covered / (to - from)));
    }
    return footprint;
}

footprint_t interpolated(double centre, int source_length) {
    const double position = std::clamp<double>(centre - 0.5, 0, source_length - 1);
    const int first = static_cast<int>(position);
    const auto share = static_cast<float>(position - first);
    // A whole position needs no neighbour. At the last pixel the share is 0, so nothing beyond the
    // row is read.
    return share > 0 ? footprint_t{first, {1 - share, share}} : footprint_t{first, {1}};
}

std::vector<footprint_t> footprints(int source_length, int length) {
    const double step = static_cast<double>(source_length) / length;
    std::vector<footprint_t> all;
    for (int pixel = 0; pixel < length; ++pixel) {
        // At equal lengths the centre falls on a whole position, so the pixels are taken over one
        // to one.
        all.push_back(step > 1 ? averaged(pixel * step, (pixel + 1) * step, source_length)
                               : interpolated((pixel + 0.5) * step, source_length));
    }
    return all;
}

color_t weighted_sum(const image_t& image, const footprint_t& columns, const footprint_t& rows) {
    color_value_t sum;
    for (std::size_t y = 0; y < rows.weights.size(); ++y) {
        const auto row = image.row(rows.first + static_cast<int>(y)).subspan(columns.first);
        for (std::size_t x = 0; x < columns.weights.size(); ++x) {
            sum = sum + color_value_t::from(row[x]) * (columns.weights[x] * rows.weights[y]);
        }
    }
    return sum.packed();
}

/// Copies the pixels where two images overlap when their corners lie at these places.
void copy_overlap(const image_t& source, math::point_t source_at, image_t& target, math::point_t target_at) {
    const math::rect_t common = source.bounds().moved(source_at).intersected(target.bounds().moved(target_at));
    for (int y = common.top; y < common.bottom; ++y) {
        std::ranges::copy(source.row(y - source_at.y).subspan(common.left - source_at.x, common.width()),
                          target.row(y - target_at.y).begin() + (common.left - target_at.x));
    }
}

} // namespace

image_t::image_t(math::extent_t size, color_t color) {
    if (size.width > 0 && size.height > 0) {
        // index multiplies by size_.width, so the size must be set first.
        size_ = size;
        pixels_.assign(index(0, size.height), color);
    }
}

image_t::image_t(math::extent_t size, std::vector<color_t> pixels) {
    if (size.width > 0 && size.height > 0) {
        size_ = size;
        pixels_ = std::move(pixels);
        pixels_.resize(index(0, size.height));
    }
}

image_t image_t::cropped(math::rect_t area) const {
    image_t part(area.size());
    copy_overlap(*this, {}, part, area.origin());
    return part;
}

image_t image_t::scaled(math::extent_t size) const {
    if (size == size_) {
        return *this;
    }
    image_t result(size);
    // An empty source leaves the result transparent; interpolated could not clamp to a length of
    // 0.
    if (empty() || result.empty()) {
        return result;
    }
    const auto columns = footprints(width(), size.width);
    const auto rows = footprints(height(), size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            result.at(x, y) = weighted_sum(*this, columns[x], rows[y]);
        }
    }
    return result;
}

void image_t::paste(const image_t& source, math::point_t at) {
    copy_overlap(source, at, *this, {});
}

void image_t::fill(math::rect_t area, color_t color) {
    area = area.intersected(bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        std::ranges::fill(row(y).subspan(area.left, area.width()), color);
    }
}

} // namespace gfx
