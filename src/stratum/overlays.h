#pragma once

#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "platform/graphics/color.h"
#include "platform/graphics/vertex_format.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix.h"
#include "platform/math/projection.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class D3DTexture;

namespace gfx {
class line_t;
}

/// Markers drawn on the floor grid: its lines, outlines and filled squares on cells, rays of cells, and a frame
/// around an area. Each stays on screen while someone holds it; the floor keeps weak references, so that the same
/// request while one lives gets that one.
namespace velmora::stratum {

class stratum_t;

/// A pair of cell coordinates.
using cell_list_t = std::vector<math::point_t>;

/// Strips of world points, drawn as lines: firmly where they are in sight, faintly through walls.
class line_overlay_t : public draw::node_t {
public:
    /// `points_per_strip` points make each strip. The layer orders overlays among themselves.
    line_overlay_t(std::vector<math::vec3_t> points, std::size_t points_per_strip, gfx::color_t color,
                   std::int32_t layer, float width);
    ~line_overlay_t() override;

    /// Projects and keeps the strips that reach the drawing area, when the view has changed.
    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& /*param*/) override {}

    /// Puts its two drawers into a scene's container.
    void register_in(draw::container_t& container);

    [[nodiscard]] const std::vector<math::vec3_t>& points() const { return points_; }
    [[nodiscard]] std::size_t points_per_strip() const { return per_strip_; }
    /// The source points of the strips in view, after the last transform.
    [[nodiscard]] const std::vector<math::vec3_t>& kept() const { return kept_; }
    [[nodiscard]] gfx::color_t color() const { return color_; }
    [[nodiscard]] float width() const { return width_; }

    /// Keeps the strips with a point inside the area.
    void clip(const math::matrix_t& to_clip, const math::viewport_t& viewport, const math::rect_t& area);

private:
    class drawer_t;

    std::vector<math::vec3_t> points_;
    std::size_t per_strip_;
    gfx::color_t color_;
    float width_;
    std::vector<math::vec3_t> kept_;
    std::unique_ptr<gfx::line_t> line_;
    std::optional<std::pair<math::matrix_t, math::viewport_t>> seen_view_;
    std::array<std::shared_ptr<drawer_t>, 2> drawers_;
};

/// Filled squares on cells, pulsing.
class box_overlay_t : public draw::node_t {
public:
    box_overlay_t(std::vector<math::vec3_t> corners, gfx::color_t color);
    ~box_overlay_t() override;

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& /*param*/) override {}
    void register_in(draw::container_t& draws, advancer::container_t& advancers);

    [[nodiscard]] const std::vector<math::vec3_t>& corners() const { return corners_; }
    /// The multiplier of the alpha after `seconds` of running time: |cos(2 t)|.
    [[nodiscard]] float pulse() const;

private:
    class drawer_t;

    std::vector<math::vec3_t> corners_;
    gfx::color_t color_;
    std::vector<gfx::screen_vertex_t> screen_;
    std::optional<std::pair<math::matrix_t, math::viewport_t>> seen_view_;
    std::array<std::shared_ptr<drawer_t>, 2> drawers_;
};

/// Several rays held as one.
struct ray_set_t {
    std::vector<std::shared_ptr<line_overlay_t>> rays;
};

/// A textured frame around an area.
class frame_overlay_t {
public:
    frame_overlay_t(const math::rect_t& area, std::shared_ptr<D3DTexture> texture);
    ~frame_overlay_t();
    void register_in(draw::container_t& container);

    struct quad_t {
        std::array<math::vec3_t, 4> corners; ///< top left, bottom left, bottom right, top right
        gfx::color_t color;
    };
    [[nodiscard]] const std::array<quad_t, 3>& quads() const { return quads_; }

private:
    class drawer_t;

    std::array<quad_t, 3> quads_;
    std::shared_ptr<D3DTexture> texture_;
    std::array<std::shared_ptr<drawer_t>, 2> drawers_;
};

// The geometry of each overlay, in world units.

/// The edges between cells with ground and their walls; each edge between two ground cells once.
[[nodiscard]] std::vector<math::vec3_t> grid_line_points(const stratum_t& floor);
/// A closed square of five points in each cell.
[[nodiscard]] std::vector<math::vec3_t> outline_points(const cell_list_t& cells);
/// Four corners on each cell.
[[nodiscard]] std::vector<math::vec3_t> box_points(const cell_list_t& cells);
/// The cells from the step after start while they lie on the grid and have ground.
[[nodiscard]] cell_list_t ray_cells(const stratum_t& floor, math::point_t start, std::int32_t direction);
/// The rays' starts and directions in front of an area that faces a direction.
[[nodiscard]] std::vector<std::pair<math::point_t, std::int32_t>> facing_rays(const math::rect_t& area,
                                                                              std::int32_t direction);

/// The overlays that one floor has made.
class overlays_t {
public:
    explicit overlays_t(stratum_t& floor) : floor_(floor) {}

    [[nodiscard]] std::shared_ptr<line_overlay_t> grid_lines();
    [[nodiscard]] std::shared_ptr<line_overlay_t> cell_outlines(const cell_list_t& cells, gfx::color_t color);
    [[nodiscard]] std::shared_ptr<box_overlay_t> cell_boxes(const cell_list_t& cells);
    [[nodiscard]] std::shared_ptr<line_overlay_t> ray(math::point_t start, std::int32_t direction, gfx::color_t color);
    [[nodiscard]] std::shared_ptr<ray_set_t> facing(const math::rect_t& area, std::int32_t direction);
    [[nodiscard]] std::shared_ptr<ray_set_t> diagonals(const math::rect_t& area);
    [[nodiscard]] std::shared_ptr<frame_overlay_t> frame(const math::rect_t& area);

    static constexpr gfx::color_t grid_color = 0xffffffff;
    static constexpr gfx::color_t box_color = 0x80ff4000;
    static constexpr gfx::color_t facing_color = 0xffff8000;
    static constexpr gfx::color_t diagonal_color = 0xffffff00;

private:
    template <class Key, class Value>
    using cache_t = std::vector<std::pair<Key, std::weak_ptr<Value>>>;

    template <class Key, class Value, class Make>
    std::shared_ptr<Value> cached(cache_t<Key, Value>& cache, const Key& key, Make&& make);

    [[nodiscard]] float display_scale() const;

    stratum_t& floor_;
    std::shared_ptr<const std::vector<math::vec3_t>> grid_segments_;
    std::weak_ptr<line_overlay_t> grid_lines_;
    cache_t<std::pair<gfx::color_t, cell_list_t>, line_overlay_t> outlines_;
    cache_t<cell_list_t, box_overlay_t> boxes_;
    cache_t<std::tuple<std::int32_t, std::int32_t, std::int32_t, gfx::color_t>, line_overlay_t> rays_;
    cache_t<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>, ray_set_t> facings_;
    cache_t<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>, ray_set_t> diagonals_;
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>, std::weak_ptr<frame_overlay_t>>
        frames_;
};

} // namespace velmora::stratum
