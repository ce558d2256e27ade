#pragma once

#include "platform/graphics/device.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <optional>
#include <span>

namespace gfx {

/// Draws wide lines, alpha-blended in one colour. They obey the device's depth test, stencil, scissor and viewport,
/// and leave its states as they were. A reset does not concern them. The device must be there when they are drawn.
class line_t {
public:
    explicit line_t(device_t& device) : device_(&device) {}

    /// In pixels; 1 to start with. A width that is not positive is ignored.
    void set_width(float width);
    [[nodiscard]] float width() const { return width_; }
    void set_antialias(bool antialias) { antialias_ = antialias; }
    [[nodiscard]] bool antialias() const { return antialias_; }

    /// Optional: saves and sets the states once for several lines. The end puts back those found at the beginning.
    HRESULT begin();
    HRESULT end();

    /// A strip through points in pixels of the render target, at depth 0. D3DERR_INVALIDCALL for fewer than two.
    HRESULT draw(std::span<const math::vec2_t> points, color_t color);
    /// A strip through points that the matrix takes to clip space, such as world points by view times projection.
    HRESULT draw_transform(std::span<const math::vec3_t> points, const math::matrix_t& transform, color_t color);

private:
    HRESULT draw_triangles(std::span<const screen_vertex_t> vertices);

    device_t* device_;
    float width_ = 1;
    bool antialias_ = false;
    std::optional<device_state_t> saved_;
};

} // namespace gfx
