#pragma once

#include "platform/math/matrix.h"

#include <cstdint>
#include <optional>

namespace velmora::draw {

/// Filters are numbered as the device's texture filters, and blends as graphic::raw_blend_t's presets.
inline constexpr std::int32_t inherit_filter = 0;
inline constexpr std::int32_t point_filter = 1;
inline constexpr std::int32_t linear_filter = 2;
inline constexpr std::int32_t inherit_blend = -1;
inline constexpr std::int32_t alpha_blend = 1;

/// A drawing state as the parent has it and as the node wants it.
struct state_pair_t {
    std::int32_t previous;
    std::int32_t current;

    friend constexpr bool operator==(state_pair_t, state_pair_t) = default;
};

/// What a draw node inherits from those above it.
struct draw_param_t {
    /// From the node's own coordinates to the pixels of the screen.
    math::matrix_t matrix;
    state_pair_t filter{inherit_filter, point_filter};
    state_pair_t blend{inherit_blend, alpha_blend};
    /// Textures are not interpolated, so positions should be rounded to whole pixels.
    bool point_sampled = true;
    double alpha = 1;
};

/// Point sampling when the view is shown at its own size, else linear.
[[nodiscard]] std::int32_t root_filter();
/// From the logical screen to the view.
[[nodiscard]] math::matrix_t screen_matrix();
/// What the nodes at the top of a scene are drawn with.
[[nodiscard]] draw_param_t root_param();

/// The node's own filter if it has one. Otherwise the parent's, except that point sampling lasts only while the matrix
/// neither scales nor rotates.
[[nodiscard]] state_pair_t choose_filter(std::int32_t node_filter, std::int32_t parent_filter,
                                         const math::matrix_t& composed);

/// Nothing for a matrix that flattens an axis.
[[nodiscard]] std::optional<math::decomposition_t> decompose_transform(const math::matrix_t& matrix);

[[nodiscard]] constexpr math::matrix_t make_translation_matrix(float x, float y) {
    return math::matrix_t::translation({x, y, 0});
}

[[nodiscard]] constexpr math::matrix_t make_translation_matrix(math::vec2_t by) {
    return make_translation_matrix(by.x, by.y);
}

} // namespace velmora::draw
