/*
 * Projects a chain of world points to the screen and collects vertex pairs along it into triangle
 * strips. The builder writes into storage its caller owns, and flush must follow the last add for
 * the pairs to be drawn.
 */
#include "effect/strip.h"

#include "device/d3d/app.h"

#include <algorithm>
#include <cmath>

void ProjectStripPoints(std::span<const math::vec3_t> points, std::span<strip_point_t> out) {
    const auto& view = CEffectView::Get();
    for (std::size_t i = 0; i < points.size() && i < out.size(); ++i) {
        const math::vec4_t clip = transform(points[i], view.view_projection);
        out[i].behind = clip.z < 0 || clip.w == 0;
        // A w of 0 has no projection, so the point gets a default position and counts as behind.
        out[i].screen = clip.w != 0 ? view.ToScreen(clip) : CEffectView::screen_point_t{};
    }
}

float StripPixelWidth(float width) {
    return CEffectView::Get().projection_scale * width;
}

math::vec2_t StripDirection(std::span<const strip_point_t> points, std::size_t i) {
    // The chain must not be empty, or this wraps round. The ends use their single neighbour: of
    // three points, i = 0 takes 0 to 1, and i = 1 takes 0 to 2.
    const std::size_t last = points.size() - 1;
    const auto& from = points[i == 0 ? 0 : i - 1].screen;
    const auto& to = points[std::min(i + 1, last)].screen;
    return normalize(math::vec2_t{to.x - from.x, to.y - from.y});
}

void strip_builder_t::add(const effect_screen_vertex_t& left, const effect_screen_vertex_t& right) {
    // A pair that does not fit is dropped whole, which keeps left and right in step.
    if (count_ + 2 > storage_.size()) {
        return;
    }
    storage_[count_++] = left;
    storage_[count_++] = right;
}

void strip_builder_t::flush() {
    // Two pairs make the first two triangles; n vertices make n - 2.
    if (count_ >= 4 && D3D_HasDevice()) {
        (void)D3D_Device().draw_primitive_up(D3DPT_TRIANGLESTRIP, count_ - 2,
                                             gfx::bytes_of(storage_.subspan(0, count_)),
                                             sizeof(effect_screen_vertex_t));
    }
    count_ = 0;
}
