/*
 * Decides whether a box can be left out of a drawing pass, by testing its corners in clip space
 * against the planes of the current view. That view comes from a chain of scopes, whose head is a
 * global pointer, or from the device when no scope is open.
 */
#include "device/model/view_culling.h"

#include "device/d3d/app.h"

#include <algorithm>
#include <array>

namespace {

const model_view_t* innermost = nullptr;
bool culling = true;

/// Two pixels: the device moves every vertex by half a pixel, and a corner's rounding here may differ from the
/// drawing's.
constexpr float side_margin_pixels = 2;

float side_margin(std::int32_t pixels) {
    // Clip space is 2 wide across the target, so at 800 pixels the margin is 4 / 800 = 0.005. A
    // size of 0 counts as 1 to avoid dividing by zero.
    return 2 * side_margin_pixels / static_cast<float>(std::max(pixels, 1));
}

} // namespace

model_view_t model_view_t::of_device() {
    const gfx::device_t& device = D3D_Device();
    const math::viewport_t viewport = device.viewport();
    return {device.transform(D3DTS_VIEW) * device.transform(D3DTS_PROJECTION), {viewport.width, viewport.height}};
}

model_view_scope_t::model_view_scope_t(const model_view_t& view) : outer_(innermost), view_(view) {
    // Points at the scope's own copy, so the caller's view may be a temporary. Scopes must end in
    // reverse order of creation.
    innermost = &view_;
}

model_view_scope_t::~model_view_scope_t() {
    innermost = outer_;
}

model_view_t current_model_view() {
    return innermost ? *innermost : model_view_t::of_device();
}

bool lies_outside(const math::box_t& box, const math::matrix_t& to_clip, const model_view_t& view) {
    // An empty box gives nothing to judge by, so it counts as visible.
    if (box.empty()) {
        return false;
    }
    std::array<math::vec4_t, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Bits 0, 1 and 2 of i pick the maximum of x, y and z: corner 5 is max x, min y, max z.
        const math::vec3_t corner{(i & 1) != 0 ? box.max.x : box.min.x, (i & 2) != 0 ? box.max.y : box.min.y,
                                  (i & 4) != 0 ? box.max.z : box.min.z};
        corners[i] = transform(corner, to_clip);
    }
    // Each plane is a linear test, which holds for corners behind the eye too.
    const float wide = 1 + side_margin(view.target.width);
    const float high = 1 + side_margin(view.target.height);
    const auto all = [&corners](auto outside) { return std::ranges::all_of(corners, outside); };
    return all([wide](const math::vec4_t& c) { return c.x < -wide * c.w; }) ||
           all([wide](const math::vec4_t& c) { return c.x > wide * c.w; }) ||
           all([high](const math::vec4_t& c) { return c.y < -high * c.w; }) ||
           all([high](const math::vec4_t& c) { return c.y > high * c.w; }) ||
           (view.near_clips && all([](const math::vec4_t& c) { return c.z < -depth_slack * c.w; })) ||
           all([](const math::vec4_t& c) { return c.z > (1 + depth_slack) * c.w; });
}

void CModel_SetCulling(bool on) {
    culling = on;
}

bool CModel_Culling() {
    return culling;
}
