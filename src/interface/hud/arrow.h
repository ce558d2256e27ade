#pragma once

#include "core/node/render.h"
#include "interface/hud/popups.h"
#include "platform/graphics/color.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {
class line_t;
}

namespace velmora::core {
class has_3d_t;
}

namespace velmora::Interface {

/// The height of an arc over its run: the parabola through (0, 0), the middle of the run at half the rise plus the
/// height, and the end at the rise. None for a run of length 0, which has no parabola.
struct parabola_t {
    double a, b, c;
    double shift;
    [[nodiscard]] double operator()(double x) const {
        const double u = x + shift;
        return a * u * u + b * u + c;
    }
};
[[nodiscard]] std::optional<parabola_t> fit_parabola(const std::array<double, 3>& xs, const std::array<double, 3>& ys);

/// The red arc that shows where a thrown or shot action will land: a ribbon through the 3D stage, as wide on screen
/// everywhere as it was when it was made, widening into a head, with a dark back face and an outline.
class arrow_t final : public render::node_t {
public:
    static constexpr std::int32_t stations = 30;
    static constexpr std::int32_t drawn_pass = 7;
    static constexpr gfx::color_t aim_colour = 0xffff0000;

    struct vertex_t {
        static constexpr std::uint32_t fvf = 0x42; // XYZ | DIFFUSE
        float x, y, z;
        gfx::color_t colour;
    };

    /// The widths follow the camera of the moment; a start equal to the end makes an arrow that draws nothing.
    arrow_t(gfx::color_t colour, math::vec3_t start, math::vec3_t end, float height, const stage_camera_t& camera,
            float display_scale);
    ~arrow_t() override;

    void render(const render::render_param_t& param) override;

    [[nodiscard]] static gfx::color_t fill_of(gfx::color_t colour) {
        return (colour & 0xffffffU) | ((colour >> 1) & 0x7f000000U);
    }
    [[nodiscard]] static gfx::color_t outline_of(gfx::color_t colour) {
        return ((colour >> 1) & 0x7f7f7fU) | 0xff000000U;
    }

    /// The segment where the head starts.
    [[nodiscard]] std::int32_t head_start() const { return head_start_; }
    [[nodiscard]] const std::vector<vertex_t>& front() const { return front_; }
    [[nodiscard]] const std::vector<vertex_t>& back() const { return back_; }
    [[nodiscard]] const std::vector<std::uint16_t>& indices() const { return indices_; }
    [[nodiscard]] const std::vector<math::vec3_t>& outline() const { return outline_; }
    [[nodiscard]] const gfx::line_t* line() const { return line_.get(); }

private:
    std::vector<vertex_t> front_;
    std::vector<vertex_t> back_;
    std::vector<std::uint16_t> indices_;
    std::vector<math::vec3_t> outline_;
    std::shared_ptr<gfx::line_t> line_;
    gfx::color_t outline_colour_;
    std::int32_t head_start_ = 0;
};

/// An opaque red arrow in the world's render container, shown while the caller keeps it.
[[nodiscard]] std::shared_ptr<arrow_t> make_arrow(core::has_3d_t& world, math::vec3_t start, math::vec3_t end,
                                                  float height, const stage_camera_t& camera);

} // namespace velmora::Interface
