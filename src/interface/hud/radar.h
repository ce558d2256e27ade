#pragma once

#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "platform/graphics/vertex_format.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::graphic {
class file_texture_t;
}

/// The floor map panel: the map of the floor in the bottom right corner or enlarged in the middle, with a blip for
/// every actor marked for it and, for some kinds, pings that expand once a second.
namespace velmora::Interface {

/// What the radar asks of an actor on the stage.
class radar_subject_t {
public:
    virtual ~radar_subject_t() = default;
    /// The kind of its presentation record, or 3 for an ally.
    [[nodiscard]] virtual std::int32_t radar_kind() const = 0;
    /// Whether it shows on the radar now.
    [[nodiscard]] virtual bool on_radar() const = 0;
    /// Its place in the world, when it has a valid one.
    [[nodiscard]] virtual std::optional<math::vec3_t> current_position() const = 0;
};

/// Where the floor map lies on the back buffer.
struct floor_map_placement_t {
    /// Back-buffer pixels a cell.
    float cell = 0;
    math::vec2_t size;
    /// The top left corner.
    math::vec2_t origin;
};

/// The floor map picture that the floor keeps. The radar draws it before its blips.
class floor_map_i {
public:
    virtual ~floor_map_i() = default;
    /// In cells.
    [[nodiscard]] virtual std::int32_t width() const = 0;
    [[nodiscard]] virtual std::int32_t height() const = 0;
    /// Draws the map, semi-transparent, at `cell_size` logical pixels a cell, and answers where it went.
    virtual floor_map_placement_t draw(float cell_size, bool full_map) = 0;
    /// Paints the map again from what the player has seen of the floor.
    virtual void redraw() = 0;
};

/// Turns a world position into a fractional column and row of a floor of that many cells: 5 world units a cell, the
/// floor centred on the origin, rows counted against the world's z.
[[nodiscard]] math::vec2_t world_to_floor_cell(math::vec3_t world, math::extent_t cells);

/// What the radar needs of the stage. The stage implements it.
class radar_host_t {
public:
    virtual ~radar_host_t() = default;
    /// Changes whenever an actor joins or leaves the stage.
    [[nodiscard]] virtual std::uint32_t actor_change_count() const = 0;
    /// Every actor on the stage.
    [[nodiscard]] virtual std::vector<std::weak_ptr<const radar_subject_t>> radar_subjects() const = 0;
    /// Null while there is no floor.
    [[nodiscard]] virtual floor_map_i* floor_map() = 0;
};

class radar_t : public draw::node_t, public advancer::node_t {
public:
    static constexpr std::int32_t draw_priority = 0x7FFF8009;
    static constexpr std::int32_t kind_count = 14;

    enum mode_t : std::int32_t { hidden = 1, corner = 2, full_map = 3 };

    /// One kind's look. A kind without a style is never drawn.
    struct style_t {
        gfx::color_t color;
        /// In cells.
        float size;
        /// Pings in all until the count is reset; 0 for none.
        std::int32_t ping_limit;
        /// The quarter of the atlas: 0 top left (the ping ring), 1 top right, 2 bottom left, 3 bottom right.
        std::int32_t quarter;
        bool blinks;
    };
    static constexpr std::int32_t unlimited_pings = 0x7FFFFFFF;

    /// Null for kinds without one, and for numbers that are not kinds at all.
    [[nodiscard]] static const style_t* style_of(std::int32_t kind);

    explicit radar_t(radar_host_t& host);
    ~radar_t() override;

    /// 0 is the corner map.
    void set_mode(std::int32_t mode);
    [[nodiscard]] std::int32_t mode() const { return mode_; }
    [[nodiscard]] float cell_size() const { return cell_size_; }
    void set_paused(bool paused) { paused_ = paused; }
    /// The kind pings again as from the start. Numbers that are not kinds are ignored.
    void reset_ping_count(std::int32_t kind);
    [[nodiscard]] std::int32_t ping_count(std::int32_t kind) const;

    void advance(const inputter::state_t& state) override;
    void draw(const draw::draw_param_t& param) override;

    /// What the last draw drew: the blips' quads first, then the pings'. Four corners a quad.
    [[nodiscard]] const std::vector<gfx::textured_screen_vertex_t>& vertices() const { return vertices_; }
    [[nodiscard]] std::size_t ping_total() const { return pings_.size(); }

private:
    struct ping_t {
        std::weak_ptr<const radar_subject_t> subject;
        double age = 0;
        math::vec3_t position;
        const style_t* style;
    };

    void rebuild_subject_list();
    void append_quad(math::rectf_t corners, std::int32_t quarter, gfx::color_t color);
    void build(const floor_map_placement_t& placement, math::extent_t cells);
    void submit();

    radar_host_t* host_;
    bool paused_ = false;
    std::int32_t mode_ = hidden;
    float cell_size_ = 0;
    double pulse_clock_ = 10;
    double blink_clock_ = 0;
    float corner_cell_size_;
    float largest_cell_size_;
    float fill_;
    std::array<std::int32_t, kind_count> ping_counts_{};
    std::shared_ptr<graphic::file_texture_t> texture_;
    std::optional<std::uint32_t> seen_change_count_;
    std::vector<std::weak_ptr<const radar_subject_t>> subjects_;
    std::deque<ping_t> pings_;
    std::vector<gfx::textured_screen_vertex_t> vertices_;
    std::vector<std::uint16_t> indices_;
};

} // namespace velmora::Interface
