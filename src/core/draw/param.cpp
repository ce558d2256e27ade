#include "core/draw/param.h"

#include "device/d3d/quality.h"
#include "foundation/util/numeric.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::draw {
namespace {

bool only_moves(const math::matrix_t& matrix) {
    const auto parts = decompose_transform(matrix);
    if (!parts || parts->scale != math::vec3_t{1, 1, 1}) {
        return false;
    }
    const float angle = 2 * std::acos(std::clamp(math::normalize(parts->rotation).w, -1.0f, 1.0f));
    return wrap_period(2 * std::numbers::pi_v<float>, angle) == 0;
}

} // namespace

std::int32_t root_filter() {
    return static_cast<std::int32_t>(graphic::ui_texture_filter());
}

math::matrix_t screen_matrix() {
    const math::rect_t view = settings::screen().view;
    const float across = static_cast<float>(view.width()) / settings::logical_screen.width;
    const float down = static_cast<float>(view.height()) / settings::logical_screen.height;
    return math::matrix_t::scaling({across, down, 1}) *
           make_translation_matrix(static_cast<float>(view.left), static_cast<float>(view.top));
}

draw_param_t root_param() {
    const std::int32_t filter = root_filter();
    return {.matrix = screen_matrix(), .filter = {inherit_filter, filter}, .point_sampled = filter <= point_filter};
}

state_pair_t choose_filter(std::int32_t node_filter, std::int32_t parent_filter, const math::matrix_t& composed) {
    if (node_filter != inherit_filter) {
        return {parent_filter, node_filter};
    }
    if (parent_filter > point_filter) {
        return {parent_filter, parent_filter};
    }
    return {parent_filter, only_moves(composed) ? point_filter : linear_filter};
}

std::optional<math::decomposition_t> decompose_transform(const math::matrix_t& matrix) {
    // Nearly every node is only moved, and this is asked for each of them in every frame.
    if (matrix == math::matrix_t::translation(matrix.row(3))) {
        return math::decomposition_t{.scale = {1, 1, 1}, .rotation = {}, .translation = matrix.row(3)};
    }
    return math::decompose(matrix);
}

} // namespace velmora::draw
