/*
 * Builds the marks laid over the floor (grid lines, cell outlines, pulsing boxes, rays and a
 * textured frame) and draws them in the 3D view. The geometry functions turn cells into world
 * points. Line and box overlays project these in transform, when the view has changed, and keep
 * what is in sight; their two drawers then read that shared result, one with the depth test and
 * one fainter without it. The frame projects its corners at each draw instead. overlays_t hands
 * the overlays out and remembers them by weak pointers only, so a mark lasts no longer than
 * somebody else holds it.
 */
#include "stratum/overlays.h"

#include "device/d3d/app.h"
#include "device/d3d/blend.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "foundation/files/file_kinds.h"
#include "foundation/util/directions.h"
#include "foundation/util/grid.h"
#include "foundation/util/numeric.h"
#include "platform/graphics/line.h"
#include "settings/screen.h"
#include "stratum/stratum.h"

#include <cmath>
#include <limits>

namespace velmora::stratum {
namespace {

using graphic::raw_blend_t;
using graphic::saved_states_t;
using graphic::texture_guard_t;

// Heights above the floor in world units. Boxes lie a little lower than lines, so an outline of
// the same cell is not buried in its box.
constexpr float line_height = 0.2f;
constexpr float box_height = 0.175f;
// Distances from the middle of a cell. cell_reach goes to the edge shared with the next cell,
// while mark_reach stops 0.5 short of it and keeps marks of adjacent cells apart.
constexpr float cell_reach = 2.5f;
constexpr float mark_reach = 2.0f;

// Overlays in sight are drawn with the 3D world's depth; their faint copies come after it, over the walls.
constexpr std::int32_t in_sight_order = static_cast<std::int32_t>(0x80000005u);
constexpr std::int32_t through_walls_order = 6;
// As a signed number this is -2147483633, ten above in_sight_order, so the low part of the frame
// still sorts far below the small positive orders.
constexpr std::int32_t frame_low_order = static_cast<std::int32_t>(0x8000000fu);
constexpr std::int32_t frame_high_order = 0x10;

// Shares of 255 for with_alpha_share: about three quarters for the copy in sight and one quarter
// for the copy over the walls.
constexpr std::uint32_t in_sight_alpha = 191;
constexpr int frame_blend = raw_blend_t::additive;
constexpr std::uint32_t through_walls_alpha = 64;

constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();

gfx::color_t with_alpha_share(gfx::color_t color, std::uint32_t share) {
    // Scales the alpha the colour already has, rounding down: an alpha of 128 with a share of 64
    // gives 8192 / 255 = 32. The product stays below 65026, so it can't overflow.
    const std::uint32_t alpha = (color >> 24) * share / 255;
    return (color & 0x00ffffff) | alpha << 24;
}

float coordinate(std::int32_t value) {
    // The smallest integer stands for no position. As NaN it spoils the whole point, and a mark
    // made from it is dropped when it is tested against the screen.
    return value == std::numeric_limits<std::int32_t>::min() ? not_a_number : static_cast<float>(value);
}

math::vec3_t corner(math::point_t cell, float dx, float dz, float height) {
    math::vec3_t at = grid_point_to_world_at_height({coordinate(cell.x), coordinate(cell.y)}, height);
    at.x += dx;
    at.z += dz;
    return at;
}

/// Nothing at all is one element of NaN, which projects nowhere.
std::vector<math::vec3_t> or_nothing(std::vector<math::vec3_t> points, std::size_t per_element) {
    // Afterwards the list holds at least one element of per_element points, so an empty mark goes
    // through the same steps as a full one and is dropped by inside.
    if (points.empty()) {
        points.assign(per_element, math::vec3_t{not_a_number, not_a_number, not_a_number});
    }
    return points;
}

bool inside(const math::vec3_t& p, const math::rect_t& area) {
    // Left and top belong to the area, right and bottom do not. Each comparison with NaN is false,
    // so a NaN in x or y is outside; z is not looked at.
    return p.x >= static_cast<float>(area.left) && p.x < static_cast<float>(area.right) &&
           p.y >= static_cast<float>(area.top) && p.y < static_cast<float>(area.bottom);
}

math::rect_t drawing_area() {
    return settings::screen().view;
}

std::optional<std::pair<math::matrix_t, math::viewport_t>> current_view() {
    // Without a device there is no view, and the transform methods leave their last result as it
    // was.
    if (!D3D_HasDevice()) {
        return std::nullopt;
    }
    const D3DApp& app = D3D_App();
    return std::pair{app.view_data.view_projection, app.kept.viewport};
}

/// The depth states of a drawer, put back afterwards.
void set_depth(saved_states_t& states, bool tested) {
    // Depth is never written here, so the two copies of a mark and marks at the same place don't
    // hide one another. The flag only chooses whether walls in front cover the mark.
    states.render(D3DRS_ZWRITEENABLE, 0).render(D3DRS_ZENABLE, tested ? 1 : 0);
}

} // namespace

// Lines.

class line_overlay_t::drawer_t : public draw::node_t {
public:
    // Holds a plain reference to its overlay and reads line_, kept_ and per_strip_ from it at each
    // draw, so the overlay has to be alive whenever this is drawn.
    drawer_t(line_overlay_t& owner, std::int32_t order, gfx::color_t color, bool depth_tested)
        : draw::node_t(order), owner_(owner), color_(color), depth_tested_(depth_tested) {}

    void draw(const draw::draw_param_t& /*param*/) override {
        // line_ is null when the overlay was built without a device.
        if (!owner_.line_ || owner_.kept_.empty() || !D3D_HasDevice()) {
            return;
        }
        saved_states_t states;
        set_depth(states, depth_tested_);
        const math::matrix_t& to_clip = D3D_App().view_data.view_projection;
        owner_.line_->begin();
        // Strips are drawn one by one, since a single call would join the end of one to the start
        // of the next. With 5 points a strip, 10 points make two calls, at 0 and 5.
        for (std::size_t at = 0; at + owner_.per_strip_ <= owner_.kept_.size(); at += owner_.per_strip_) {
            owner_.line_->draw_transform(std::span(owner_.kept_).subspan(at, owner_.per_strip_), to_clip, color_);
        }
        owner_.line_->end();
    }

private:
    line_overlay_t& owner_;
    gfx::color_t color_;
    bool depth_tested_;
};

line_overlay_t::line_overlay_t(std::vector<math::vec3_t> points, std::size_t points_per_strip, gfx::color_t color,
                               std::int32_t layer, float width)
    : draw::node_t(layer + in_sight_order), points_(or_nothing(std::move(points), points_per_strip)),
      per_strip_(points_per_strip), color_(color), width_(width) {
    // The line object needs the device. Without one the overlay still exists and can be cached,
    // but its drawers return at once.
    if (D3D_HasDevice()) {
        line_ = std::make_unique<gfx::line_t>(D3D_Device());
        line_->set_antialias(true);
        line_->set_width(width);
    }
    // kept_ is never longer than points_, so refilling it in clip needs no new memory.
    kept_.reserve(points_.size());
    // Both copies share the geometry and differ in order, alpha and depth test. An opaque colour
    // gives alpha 191 in sight and 64 through walls.
    drawers_[0] =
        std::make_shared<drawer_t>(*this, layer + in_sight_order, with_alpha_share(color, in_sight_alpha), true);
    drawers_[1] = std::make_shared<drawer_t>(*this, layer + through_walls_order,
                                             with_alpha_share(color, through_walls_alpha), false);
}

line_overlay_t::~line_overlay_t() = default;

// Inserts the drawers only. The overlay is a node of its own and has to be inserted as well, as
// overlays_t does, for its transform to fill kept_.
void line_overlay_t::register_in(draw::container_t& container) {
    for (const auto& drawer : drawers_) {
        container.insert(drawer);
    }
}

// A strip is kept whole as soon as one of its points lands in the area, and dropped if none does,
// even where the line between them would cross it. Points stay in world space, because the drawer
// hands them over together with the matrix.
void line_overlay_t::clip(const math::matrix_t& to_clip, const math::viewport_t& viewport, const math::rect_t& area) {
    kept_.clear();
    for (std::size_t at = 0; at + per_strip_ <= points_.size(); at += per_strip_) {
        bool seen = false;
        for (std::size_t i = at; i < at + per_strip_ && !seen; ++i) {
            seen = inside(math::project(points_[i], viewport, to_clip), area);
        }
        if (seen) {
            kept_.insert(kept_.end(), points_.begin() + static_cast<std::ptrdiff_t>(at),
                         points_.begin() + static_cast<std::ptrdiff_t>(at + per_strip_));
        }
    }
}

void line_overlay_t::transform(const draw::draw_param_t& /*param*/) {
    const auto view = current_view();
    // The points don't change after construction, so the last result holds while matrix and
    // viewport stay equal.
    if (!view || view == seen_view_) {
        return;
    }
    seen_view_ = view;
    clip(view->first, view->second, drawing_area());
}

// Boxes.

class box_overlay_t::drawer_t : public draw::node_t, public advancer::node_t {
public:
    // One object is both drawn and advanced. It reads the projected corners from its overlay,
    // which must outlive each draw.
    drawer_t(box_overlay_t& owner, std::int32_t order, gfx::color_t color, bool depth_tested)
        : draw::node_t(order), owner_(owner), color_(color), depth_tested_(depth_tested) {}

    void advance(const inputter::state_t& state) override {
        // Time counts only while the state runs; otherwise the box keeps its present brightness.
        // The phase grows by 2 a second and |cos| repeats after pi, so one pulse takes about 1.57
        // seconds, starting at full strength.
        if (state.runs) {
            phase_ += 2 * state.seconds;
            multiplier_ = static_cast<float>(std::abs(std::cos(phase_)));
        }
    }

    void draw(const draw::draw_param_t& /*param*/) override {
        if (owner_.screen_.empty() || !D3D_HasDevice()) {
            return;
        }
        // The pulse scales this copy's own alpha: 191 at a multiplier of 0.5 is 95.5, rounded to
        // 96.
        const double alpha = round_half_even(static_cast<double>(color_ >> 24) * multiplier_);
        const auto a = static_cast<gfx::color_t>(std::clamp(alpha, 0.0, 255.0));
        // A copy, because both drawers use the same screen_ and each needs its own colour in it.
        std::vector<gfx::screen_vertex_t> vertices = owner_.screen_;
        for (gfx::screen_vertex_t& vertex : vertices) {
            vertex.color = (color_ & 0x00ffffff) | a << 24;
        }
        std::vector<std::uint16_t> indices;
        // Two triangles for each four corners: the first quad uses 0, 1, 2 and 2, 3, 0, the second
        // 4, 5, 6 and 6, 7, 4. Indices of 16 bits reach 65536 vertices, which is 16384 quads.
        for (std::uint16_t quad = 0; quad * 4u < vertices.size(); ++quad) {
            const auto base = static_cast<std::uint16_t>(quad * 4);
            for (const std::uint16_t i : {0, 1, 2, 2, 3, 0}) {
                indices.push_back(static_cast<std::uint16_t>(base + i));
            }
        }
        gfx::device_t& device = D3D_Device();
        saved_states_t states;
        set_depth(states, depth_tested_);
        // The pulse brings alpha down to 0, so an alpha test left on by others could cut the box
        // off early. Culling is off so that the winding of the corners doesn't matter.
        states.render(D3DRS_ALPHATESTENABLE, 0).render(D3DRS_CULLMODE, D3DCULL_NONE).render(D3DRS_LIGHTING, 0);
        states.render(D3DRS_ALPHABLENDENABLE, 1).render(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        states.render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA).fvf(gfx::screen_vertex_t::fvf);
        // The guard needs a name: an unnamed one would end before the draw call below.
        const texture_guard_t no_texture;
        device.draw_indexed(D3DPT_TRIANGLELIST, vertices, indices);
    }

    double phase_ = 0;
    // Full strength until the first advance. pulse() reads this from outside the drawer.
    float multiplier_ = 1;

private:
    box_overlay_t& owner_;
    gfx::color_t color_;
    bool depth_tested_;
};

// Corners come in groups of four, one group a cell, in the order box_points gives them.
box_overlay_t::box_overlay_t(std::vector<math::vec3_t> corners, gfx::color_t color)
    : draw::node_t(in_sight_order), corners_(or_nothing(std::move(corners), 4)), color_(color) {
    drawers_[0] = std::make_shared<drawer_t>(*this, in_sight_order, with_alpha_share(color, in_sight_alpha), true);
    drawers_[1] =
        std::make_shared<drawer_t>(*this, through_walls_order, with_alpha_share(color, through_walls_alpha), false);
}

box_overlay_t::~box_overlay_t() = default;

float box_overlay_t::pulse() const {
    // Either drawer would do: register_in puts both in the same advancers, so their phases move
    // together.
    return drawers_[0]->multiplier_;
}

void box_overlay_t::register_in(draw::container_t& draws, advancer::container_t& advancers) {
    for (const auto& drawer : drawers_) {
        // The same drawer goes into both containers under its two bases, so the phase that is
        // advanced is the one that is drawn.
        draws.insert(std::static_pointer_cast<draw::node_t>(drawer));
        advancers.insert(std::static_pointer_cast<advancer::node_t>(drawer));
    }
}

void box_overlay_t::transform(const draw::draw_param_t& /*param*/) {
    const auto view = current_view();
    if (!view || view == seen_view_) {
        return;
    }
    seen_view_ = view;
    const math::rect_t area = drawing_area();
    screen_.clear();
    for (std::size_t at = 0; at + 4 <= corners_.size(); at += 4) {
        std::array<math::vec3_t, 4> projected;
        bool seen = false;
        // Unlike clip, this doesn't stop at the first corner in sight, because all four projected
        // positions are needed for the quad.
        for (std::size_t i = 0; i < 4; ++i) {
            projected[i] = math::project(corners_[at + i], view->second, view->first);
            seen = seen || inside(projected[i], area);
        }
        if (seen) {
            for (const math::vec3_t& p : projected) {
                // The points are already in screen space, hence the 1 for w. The colour stays 0
                // here, as each drawer fills in its own.
                screen_.push_back({p.x, p.y, p.z, 1, 0});
            }
        }
    }
}

// The frame.

class frame_overlay_t::drawer_t : public draw::node_t {
public:
    // The low drawer takes quads 0 and 1 with the depth test, the other one quad 2 without it.
    drawer_t(frame_overlay_t& owner, std::int32_t order, bool low) : draw::node_t(order), owner_(owner), low_(low) {}

    void draw(const draw::draw_param_t& /*param*/) override {
        if (!D3D_HasDevice()) {
            return;
        }
        const D3DApp& app = D3D_App();
        saved_states_t states;
        states.render(D3DRS_CULLMODE, D3DCULL_NONE).render(D3DRS_LIGHTING, 0);
        // The blend is not part of states, so it is read here and applied again at the end.
        const raw_blend_t previous = raw_blend_t::current();
        raw_blend_t::preset(frame_blend).apply();
        if (low_) {
            // The quads are drawn twice with opposite alpha tests, so a pixel passes in exactly
            // one of the two. Alpha above 0x60 writes depth; the softer rest is added without it
            // and doesn't block what is drawn behind it later. An alpha of 0x80 goes into the
            // first pass, 0x40 into the second.
            states.render(D3DRS_ZENABLE, 1).render(D3DRS_ALPHATESTENABLE, 1).render(D3DRS_ALPHAREF, 0x60);
            states.render(D3DRS_ALPHAFUNC, D3DCMP_GREATER).render(D3DRS_ZWRITEENABLE, 1);
            draw_quads(app, {0, 1});
            states.render(D3DRS_ALPHAFUNC, D3DCMP_LESSEQUAL).render(D3DRS_ZWRITEENABLE, 0);
            draw_quads(app, {0, 1});
        } else {
            // Quad 2 lies exactly where quad 1 does but is weaker, so walls in front of the frame
            // leave a faint copy visible.
            states.render(D3DRS_ZENABLE, 0).render(D3DRS_ZWRITEENABLE, 0);
            draw_quads(app, {2});
        }
        previous.apply();
    }

private:
    void draw_quads(const D3DApp& app, std::initializer_list<int> which) const {
        // Follows the order of quad_t's corners: top left, bottom left, bottom right, top right. A
        // change in one needs the same change in the other and in strip_order.
        constexpr std::array<math::vec2_t, 4> uv{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
        for (const int index : which) {
            const quad_t& quad = owner_.quads_[static_cast<std::size_t>(index)];
            gfx::textured_screen_vertex_t corners[4];
            // The strip runs top left, top right, bottom left, bottom right.
            constexpr int strip_order[4] = {0, 3, 1, 2};
            for (int i = 0; i < 4; ++i) {
                const int c = strip_order[i];
                const math::vec3_t p = math::project(quad.corners[c], app.kept.viewport, app.view_data.view_projection);
                corners[i] = {p.x, p.y, p.z, 1, quad.color, uv[c].x, uv[c].y};
            }
            D3DTexture::DrawStrip(owner_.texture_.get(), gfx::textured_screen_vertex_t::fvf, corners);
        }
    }

    frame_overlay_t& owner_;
    bool low_;
};

frame_overlay_t::frame_overlay_t(const math::rect_t& area, std::shared_ptr<D3DTexture> texture)
    : texture_(std::move(texture)) {
    // Margins are added in grid units before the change to world units. Right and bottom of the
    // area are exclusive, hence the - 1. An area from 2 to 6 across with a margin of 0.7 spans 1.3
    // to 5.7, around the middles of cells 2 to 5.
    const auto quad = [&](float margin, float height, gfx::color_t color) {
        const math::vec3_t low_left = grid_point_to_world_at_height(
            {static_cast<float>(area.left) - margin, static_cast<float>(area.bottom - 1) + margin}, height);
        const math::vec3_t high_right = grid_point_to_world_at_height(
            {static_cast<float>(area.right - 1) + margin, static_cast<float>(area.top) - margin}, height);
        return quad_t{{math::vec3_t{low_left.x, height, high_right.z}, low_left,
                       math::vec3_t{high_right.x, height, low_left.z}, high_right},
                      color};
    };
    // The first quad lies just above the floor. The other two share one place higher up and differ
    // only in alpha, 0xc0 for the tested copy and 0x40 for the one over the walls.
    quads_ = {quad(0.575f, 0.2f, 0x80000000), quad(0.7f, 2.0f, 0xc0ffffff), quad(0.7f, 2.0f, 0x40ffffff)};
    drawers_[0] = std::make_shared<drawer_t>(*this, frame_low_order, true);
    drawers_[1] = std::make_shared<drawer_t>(*this, frame_high_order, false);
}

frame_overlay_t::~frame_overlay_t() = default;

void frame_overlay_t::register_in(draw::container_t& container) {
    for (const auto& drawer : drawers_) {
        container.insert(drawer);
    }
}

// Geometry.

std::vector<math::vec3_t> grid_line_points(const stratum_t& floor) {
    std::vector<math::vec3_t> points;
    const auto ground = [&](std::int32_t x, std::int32_t y) { return floor.cell(math::point_t{x, y}).ground != 0; };
    const auto edge = [&](math::point_t cell, float ax, float az, float bx, float bz) {
        points.push_back(corner(cell, ax, az, line_height));
        points.push_back(corner(cell, bx, bz, line_height));
    };
    // Starting at width + 1, the cell (1, 1), leaves out row 0, so the row above is there to be
    // asked. In a floor 10 wide, number 23 is the cell (3, 2).
    for (std::int32_t number = floor.width() + 1; number < floor.cell_count(); ++number) {
        const math::point_t c{number % floor.width(), number / floor.width()};
        if (!ground(c.x, c.y)) {
            continue;
        }
        // World z grows upward on the screen, so the lower edge lies at -2.5.
        edge(c, cell_reach, cell_reach, cell_reach, -cell_reach);
        edge(c, -cell_reach, -cell_reach, cell_reach, -cell_reach);
        // A ground cell to the left has this edge already as its right one, and the same goes for
        // the lower edge of the cell above. Two lone neighbours in a row thus give 4 + 3 = 7
        // edges, or 14 points, with no line drawn twice.
        if (!ground(c.x - 1, c.y)) {
            edge(c, -cell_reach, cell_reach, -cell_reach, -cell_reach);
        }
        if (!ground(c.x, c.y - 1)) {
            edge(c, -cell_reach, cell_reach, cell_reach, cell_reach);
        }
    }
    return points;
}

std::vector<math::vec3_t> outline_points(const cell_list_t& cells) {
    // Five points a cell, the last repeating the first to close the square. Callers have to pass 5
    // as the points for each strip.
    std::vector<math::vec3_t> points;
    for (const math::point_t cell : cells) {
        for (const auto& [dx, dz] :
             {std::pair{-mark_reach, mark_reach}, std::pair{mark_reach, mark_reach}, std::pair{mark_reach, -mark_reach},
              std::pair{-mark_reach, -mark_reach}, std::pair{-mark_reach, mark_reach}}) {
            points.push_back(corner(cell, dx, dz, line_height));
        }
    }
    return points;
}

std::vector<math::vec3_t> box_points(const cell_list_t& cells) {
    // Four points a cell, going round the square. The box drawer's indices rely on this: in
    // another order its two triangles would not fill the square.
    std::vector<math::vec3_t> points;
    for (const math::point_t cell : cells) {
        for (const auto& [dx, dz] : {std::pair{-mark_reach, mark_reach}, std::pair{mark_reach, mark_reach},
                                     std::pair{mark_reach, -mark_reach}, std::pair{-mark_reach, -mark_reach}}) {
            points.push_back(corner(cell, dx, dz, box_height));
        }
    }
    return points;
}

cell_list_t ray_cells(const stratum_t& floor, math::point_t start, std::int32_t direction) {
    // The start itself is not included, and the list ends before the first cell without ground. A
    // start right in front of a wall gives an empty list, which later becomes a mark that shows
    // nothing.
    cell_list_t cells;
    const math::point_t step = direction_offset(direction);
    // Without a step the loop below would stay on one cell and never end.
    if (step == math::point_t{}) {
        return cells;
    }
    for (math::point_t at = start + step; floor.cell(at).ground != 0 && grid_cell_index(at) >= 0; at = at + step) {
        cells.push_back(at);
    }
    return cells;
}

std::vector<std::pair<math::point_t, std::int32_t>> facing_rays(const math::rect_t& area, std::int32_t direction) {
    // Even directions start a ray from each cell along the side that faces that way, odd ones a
    // single ray from the corner. For columns 2 to 4 and rows 3 to 5, direction 2 starts at (4,
    // 3), (4, 4) and (4, 5), and direction 1 at (4, 3) only. Other numbers give no rays.
    std::vector<std::pair<math::point_t, std::int32_t>> rays;
    const auto along_row = [&](std::int32_t y) {
        for (std::int32_t x = area.left; x < area.right; ++x) {
            rays.push_back({{x, y}, direction});
        }
    };
    const auto along_column = [&](std::int32_t x) {
        for (std::int32_t y = area.top; y < area.bottom; ++y) {
            rays.push_back({{x, y}, direction});
        }
    };
    switch (direction) {
    case 0: along_row(area.top); break;
    case 2: along_column(area.right - 1); break;
    case 4: along_row(area.bottom - 1); break;
    case 6: along_column(area.left); break;
    case 1: rays.push_back({{area.right - 1, area.top}, 1}); break;
    case 3: rays.push_back({{area.right - 1, area.bottom - 1}, 3}); break;
    case 5: rays.push_back({{area.left, area.bottom - 1}, 5}); break;
    case 7: rays.push_back({{area.left, area.top}, 7}); break;
    default: break;
    }
    return rays;
}

// The floor's caches.

float overlays_t::display_scale() const {
    const settings::screen_t& screen = settings::screen();
    const math::extent_t size = screen.size;
    // The smaller ratio wins, so lines are not too thick on a stretched screen: ratios of 2.4 and
    // 1.8 give 1.8.
    return static_cast<float>(std::min(static_cast<double>(size.width) / settings::logical_screen.width,
                                       static_cast<double>(size.height) / settings::logical_screen.height));
}

// Returns the live overlay for an equal key or makes one. The cache holds it weakly, so the caller
// has to keep the result; once dropped, its entry goes at the next call. The search is linear and
// asks only for == on the key.
template <class Key, class Value, class Make>
std::shared_ptr<Value> overlays_t::cached(cache_t<Key, Value>& cache, const Key& key, Make&& make) {
    // Expired entries go first, so a match found below still has an overlay behind it.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [held, overlay] : cache) {
        if (held == key) {
            return overlay.lock();
        }
    }
    std::shared_ptr<Value> made = make();
    cache.emplace_back(key, made);
    return made;
}

std::shared_ptr<line_overlay_t> overlays_t::grid_lines() {
    if (std::shared_ptr<line_overlay_t> live = grid_lines_.lock()) {
        return live;
    }
    // The points are kept after the overlay is gone, so showing the grid again doesn't walk the
    // floor a second time.
    if (!grid_segments_) {
        grid_segments_ = std::make_shared<const std::vector<math::vec3_t>>(grid_line_points(floor_));
    }
    auto made = std::make_shared<line_overlay_t>(*grid_segments_, 2, grid_color, 0, display_scale());
    if (floor_.draws()) {
        // The overlay goes in for its transform, its drawers for the drawing. Without a container
        // it is still made and returned, but nothing is registered.
        floor_.draws()->insert(made);
        made->register_in(*floor_.draws());
    }
    grid_lines_ = made;
    return made;
}

std::shared_ptr<line_overlay_t> overlays_t::cell_outlines(const cell_list_t& cells, gfx::color_t color) {
    // The colour is part of the key, so the same cells in two colours are two overlays.
    return cached(outlines_, std::pair{color, cells}, [&] {
        auto made = std::make_shared<line_overlay_t>(outline_points(cells), 5, color, 0, 3 * display_scale());
        if (floor_.draws()) {
            floor_.draws()->insert(made);
            made->register_in(*floor_.draws());
        }
        return made;
    });
}

std::shared_ptr<box_overlay_t> overlays_t::cell_boxes(const cell_list_t& cells) {
    return cached(boxes_, cells, [&] {
        auto made = std::make_shared<box_overlay_t>(box_points(cells), box_color);
        // Both containers are required, because the drawers have to be advanced as well as drawn.
        if (floor_.draws() && floor_.advancers()) {
            floor_.draws()->insert(made);
            made->register_in(*floor_.draws(), *floor_.advancers());
        }
        return made;
    });
}

std::shared_ptr<line_overlay_t> overlays_t::ray(math::point_t start, std::int32_t direction, gfx::color_t color) {
    return cached(rays_, std::tuple{start.x, start.y, direction, color}, [&] {
        // Layer 1 puts rays one step after grid and outlines in both copies: the one over the
        // walls gets order 7 instead of 6.
        auto made = std::make_shared<line_overlay_t>(outline_points(ray_cells(floor_, start, direction)), 5, color, 1,
                                                     3 * display_scale());
        if (floor_.draws()) {
            floor_.draws()->insert(made);
            made->register_in(*floor_.draws());
        }
        return made;
    });
}

std::shared_ptr<ray_set_t> overlays_t::facing(const math::rect_t& area, std::int32_t direction) {
    return cached(facings_, std::tuple{direction, area.left, area.top, area.right, area.bottom}, [&] {
        auto made = std::make_shared<ray_set_t>();
        for (const auto& [start, toward] : facing_rays(area, direction)) {
            // The set owns its rays, while rays_ only remembers them. Sets that need the same ray
            // in the same colour share it, and it goes with the last of them.
            made->rays.push_back(ray(start, toward, facing_color));
        }
        return made;
    });
}

std::shared_ptr<ray_set_t> overlays_t::diagonals(const math::rect_t& area) {
    return cached(diagonals_, std::tuple{area.left, area.top, area.right, area.bottom}, [&] {
        auto made = std::make_shared<ray_set_t>();
        // Each odd direction yields one corner ray, so a set holds four, even for an area of a
        // single cell.
        for (const std::int32_t direction : {1, 3, 5, 7}) {
            for (const auto& [start, toward] : facing_rays(area, direction)) {
                made->rays.push_back(ray(start, toward, diagonal_color));
            }
        }
        return made;
    });
}

std::shared_ptr<frame_overlay_t> overlays_t::frame(const math::rect_t& area) {
    const auto key = std::tuple{area.left, area.top, area.right, area.bottom};
    // An entry may be found whose frame is already gone; then a new frame is built and takes over
    // the same key below.
    if (const auto found = frames_.find(key); found != frames_.end()) {
        if (std::shared_ptr<frame_overlay_t> live = found->second.lock()) {
            return live;
        }
    }
    std::shared_ptr<D3DTexture> texture;
    if (D3D_HasDevice()) {
        texture = D3D_LoadTexture(CreateFileName(FILE_KIND::image, u"battle\\waku02b")).object;
    }
    // Only the drawers are registered, since the frame has nothing to prepare between draws.
    // Without a device the texture is null.
    auto made = std::make_shared<frame_overlay_t>(area, std::move(texture));
    if (floor_.draws()) {
        made->register_in(*floor_.draws());
    }
    frames_[key] = made;
    // Done after the new entry is stored; made still holds the frame, so its own entry survives
    // the sweep.
    std::erase_if(frames_, [](const auto& entry) { return entry.second.expired(); });
    return made;
}

} // namespace velmora::stratum
