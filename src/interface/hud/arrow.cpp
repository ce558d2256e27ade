/*
 * Builds a curved, tapering ribbon with a head once, in the constructor, and afterwards only
 * replays it. The constructor fits a parabola over the run, samples it at evenly spaced stations,
 * offsets the samples sideways in screen space and unprojects them, so the stored vertices are
 * world positions that suit the camera of that moment. Front and back copies share one index list.
 * Without a parabola the buffers stay empty, which render() takes as nothing to draw.
 */
#include "interface/hud/arrow.h"

#include "core/world/has_3d.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "interface/hud/overlays.h"
#include "platform/graphics/line.h"
#include "platform/math/convert.h"

#include <cmath>
#include <deque>

namespace velmora::Interface {
namespace {

constexpr float quarter_turn = 1.5707964F;
constexpr double station_step = 0.1;
// Laid off to both sides of the arc, so this is half the shaft's full width, in pixels at display
// scale 1.
constexpr float unit_width = 10;
constexpr float head_width = 3.0F;
constexpr float outline_width = 1.5F;

// Only y follows the parabola, which takes a distance, hence t * length. t may lie slightly
// outside 0 to 1, as it does for the direction samples at both ends.
math::vec3_t mix(math::vec3_t start, math::vec3_t run, const parabola_t& height, double length, double t) {
    return {static_cast<float>(start.x + t * run.x), static_cast<float>(start.y + height(t * length)),
            static_cast<float>(start.z + t * run.z)};
}

} // namespace

// Solves by Cramer's rule. For xs 0, 1, 2 and ys 0, 1, 0 the shift is 1 and the result a = -1, b =
// 4, c = -3: at x = 1, u is 2 and -4 + 8 - 3 = 1. The coefficients hold for the shifted x only, so
// evaluate them through operator().
std::optional<parabola_t> fit_parabola(const std::array<double, 3>& xs, const std::array<double, 3>& ys) {
    // Shift by whole units until neither of the first two x is 0, then solve for x², x and 1.
    double shift = 0;
    while (xs[0] + shift == 0 || xs[1] + shift == 0) {
        shift += 1;
    }
    std::array<std::array<double, 3>, 3> m{};
    for (std::size_t row = 0; row < 3; ++row) {
        const double u = xs[row] + shift;
        m[row] = {u * u, u, 1};
    }
    const auto det = [](const std::array<std::array<double, 3>, 3>& q) {
        return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
               q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    };
    const double whole = det(m);
    // Two equal x make two equal rows and a determinant of 0, the divisor below.
    if (whole == 0 || !std::isfinite(whole)) {
        return std::nullopt;
    }
    std::array<double, 3> solved{};
    for (std::size_t column = 0; column < 3; ++column) {
        auto replaced = m;
        for (std::size_t row = 0; row < 3; ++row) {
            replaced[row][column] = ys[row];
        }
        solved[column] = det(replaced) / whole;
    }
    return parabola_t{solved[0], solved[1], solved[2], shift};
}

arrow_t::arrow_t(gfx::color_t colour, math::vec3_t start, math::vec3_t end, float height, const stage_camera_t& camera,
                 float display_scale)
    : outline_colour_(outline_of(colour)) {
    const gfx::color_t fill = fill_of(colour);
    const math::vec3_t run{end.x - start.x, end.y - start.y, end.z - start.z};
    const double length = std::sqrt(double{run.x} * run.x + double{run.y} * run.y + double{run.z} * run.z);
    const bool forward = run.z > 0;
    const bool steep = std::abs(run.z) > 3 * std::abs(run.x);
    // A start on the end has no arc and no head; such an arrow draws nothing.
    const std::optional<parabola_t> arc =
        length > 0 && std::isfinite(length)
            ? fit_parabola({0, length / 2, length}, {0, run.y / 2.0 + height, double{run.y}})
            : std::nullopt;
    if (!arc) {
        return;
    }

    const double tip = std::abs((*arc)(length * 30.1 / 30) - (*arc)(length * 29.9 / 30));
    const double steepness = std::sqrt(std::atan2(tip, 0.2));
    // A flat arrow of length 10 has steepness 0, and 2500 / 10 / 30 gives about 8 segments, so its
    // head starts near station 22. Longer or steeper arrows get fewer, but at least one: that
    // keeps n below stations, and with the clamp on the next line neither division for k meets 0.
    const std::int32_t head_segments = std::max(1, math::to_int(2500 / (1 + steepness) / length / stations));
    head_start_ = std::max(1, stations - head_segments);
    const std::int32_t n = head_start_;
    const float pixel_unit = display_scale * unit_width;

    for (std::int32_t i = 0; i <= stations; ++i) {
        const auto at = [&](double t) {
            return math::project(mix(start, run, *arc, length, t), camera.viewport, camera.view_projection);
        };
        const math::vec3_t previous = at((i - station_step) / stations);
        const math::vec3_t centre = at(static_cast<double>(i) / stations);
        const math::vec3_t next = at((i + station_step) / stations);
        const float theta = std::atan2(next.y - previous.y, next.x - previous.x);
        // A quarter turn from the direction of travel, so c and s point across the ribbon on
        // screen.
        const float phi = theta - quarter_turn;
        const float c = std::cos(phi);
        const float s = std::sin(phi);
        // With n = 22 and scale 1, station 11 reaches 5.25 pixels to each side, station 22 reaches
        // 10, station 26 reaches 15.25 and the tip 0.5.
        const float k = i <= n ? 0.95F * static_cast<float>(i) / static_cast<float>(n)
                               : 2.95F * static_cast<float>(i - stations) / static_cast<float>(n - stations);
        std::vector<float> widths{pixel_unit * (k + 0.05F)};
        // This station yields two pairs, the shaft's end and the head's base, so later pairs sit
        // one place further on: 32 pairs for 31 stations.
        if (i == n) {
            widths.push_back(pixel_unit * head_width);
        }
        for (const float w : widths) {
            const math::vec3_t left = math::unproject({centre.x + c * w, centre.y + s * w, centre.z}, camera.viewport,
                                                      camera.view_projection);
            const math::vec3_t right = math::unproject({centre.x - c * w, centre.y - s * w, centre.z}, camera.viewport,
                                                       camera.view_projection);
            bool swap = false;
            // The order within a pair sets the winding, and so which copy survives culling. On
            // runs mainly along z it is fixed by world x: the smaller first when going forward,
            // the larger first otherwise.
            if (steep && left.x != right.x) {
                swap = forward ? right.x < left.x : right.x > left.x;
            }
            const math::vec3_t& first = swap ? right : left;
            const math::vec3_t& second = swap ? left : right;
            front_.push_back({first.x, first.y, first.z, fill});
            front_.push_back({second.x, second.y, second.z, fill});
        }
    }

    back_ = front_;
    for (vertex_t& vertex : back_) {
        vertex.colour = outline_colour_;
    }
    for (std::int32_t j = 0; j <= stations; ++j) {
        if (j == n) {
            continue; // the shaft's end does not join the wide base of the head
        }
        for (const std::int32_t offset : {0, 2, 1, 1, 2, 3}) {
            indices_.push_back(static_cast<std::uint16_t>(2 * j + offset));
        }
    }
    // Vertices 0, 1, 2, 3 become 3, 1, 0, 2: down one edge from tip to start, then up the other.
    // The repeated first point closes the loop.
    std::deque<math::vec3_t> ring;
    for (std::size_t index = 0; index < front_.size(); ++index) {
        const math::vec3_t point{front_[index].x, front_[index].y, front_[index].z};
        if (index % 2 == 0) {
            ring.push_back(point);
        } else {
            ring.push_front(point);
        }
    }
    outline_.assign(ring.begin(), ring.end());
    outline_.push_back(outline_.front());

    // Without a device the geometry is still complete; only line_ stays null, and render() tests
    // for that.
    if (D3DApp::instance() && D3DApp::instance()->device()) {
        line_ = std::make_shared<gfx::line_t>(D3D_Device());
        line_->set_antialias(true);
        line_->set_width(display_scale * outline_width);
    }
}

arrow_t::~arrow_t() = default;

void arrow_t::render(const render::render_param_t& param) {
    if (param.pass != drawn_pass || indices_.empty()) {
        return;
    }
    gfx::device_t& device = D3D_Device();
    // Drawn over the scene; it only hides itself. The stencil goes with the depth: nothing after the stage's last
    // pass tests it before clearing it again, and a depth-only clear of the shared buffer is the slow masked one.
    static_cast<void>(device.clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0F));
    const graphic::stream_source_guard_t streams;
    const graphic::texture_guard_t texture;
    const graphic::blend_guard_t blend(graphic::default_blend());
    const graphic::world_transform_guard_t world;
    graphic::saved_states_t states;
    states.fvf(vertex_t::fvf);
    states.render(D3DRS_ALPHABLENDENABLE, 1).render(D3DRS_ALPHATESTENABLE, 0).render(D3DRS_ZENABLE, 1);
    states.render(D3DRS_ZWRITEENABLE, 1).render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL).render(D3DRS_FOGENABLE, 0);
    states.render(D3DRS_LIGHTING, 0).render(D3DRS_CULLMODE);

    // Both copies have the same positions and winding, so opposite cull modes show the dark one
    // where the ribbon is seen from behind.
    device.set_render_state(D3DRS_CULLMODE, D3DCULL_CW);
    device.draw_indexed(D3DPT_TRIANGLELIST, back_, indices_);
    device.set_render_state(D3DRS_CULLMODE, D3DCULL_CCW);
    device.draw_indexed(D3DPT_TRIANGLELIST, front_, indices_);

    if (line_) {
        // Depth testing goes off so that the ribbon just drawn cannot hide its own outline.
        device.set_render_state(D3DRS_ZENABLE, 0);
        const math::matrix_t view_projection = device.transform(D3DTS_VIEW) * device.transform(D3DTS_PROJECTION);
        const graphic::line_begin_guard_t begun(line_);
        line_->draw_transform(outline_, view_projection, outline_colour_);
    }
}

std::shared_ptr<arrow_t> make_arrow(core::has_3d_t& world, math::vec3_t start, math::vec3_t end, float height,
                                    const stage_camera_t& camera) {
    auto arrow = std::make_shared<arrow_t>(arrow_t::aim_colour, start, end, height, camera, current_display().scale);
    world.renders().insert(arrow);
    return arrow;
}

} // namespace velmora::Interface
