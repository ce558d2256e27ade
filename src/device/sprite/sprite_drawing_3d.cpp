// Drawing a sprite in a 3D scene. Its pieces face the screen undistorted; only their depths come from the world.

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/sprite/piece_layout.h"
#include "device/sprite/sprite.h"
#include "device/sprite/sprite_normal.h"
#include "platform/math/plane.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using math::vec3_t;
using screen_vertex_t = gfx::textured_screen_vertex_t;

/// In z for each unit of height, so that a sprite leans back.
constexpr float lean = 0.15f;
/// In z, from one piece of a cell to the next.
constexpr float layer_distance = 1.75f;

// The members must keep the order that the fvf implies: position, normal, then one pair of texture
// coordinates. The static constant takes no room in the vertex.
struct lit_vertex_t {
    static constexpr std::uint32_t fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

    vec3_t position;
    vec3_t normal;
    math::vec2_t uv;
};

struct projected_t {
    math::vec2_t pixel;
    float depth;
    float rhw;

    // Divides by w by way of its reciprocal, which is kept for the vertices. A transformed point
    // (200, 100, 1, 2) gives an rhw of 0.5, the pixel (100, 50) and the depth 0.5. The point must
    // not have a w of 0.
    explicit projected_t(vec3_t point) {
        const math::vec4_t moved = math::transform(point, D3D_App().view_data.world_to_screen);
        rhw = 1 / moved.w;
        pixel = {moved.x * rhw, moved.y * rhw};
        depth = moved.z * rhw;
    }

    [[nodiscard]] bool in_depth_range() const {
        const math::viewport_t& viewport = D3D_App().kept.viewport;
        return depth >= viewport.min_z && depth <= viewport.max_z;
    }
};

/// Two or three rows of two vertices.
class strip_t {
public:
    static constexpr std::size_t capacity = 6;

    // All vertices share one rhw. That makes the texture run evenly over the strip, as on a flat
    // picture, even where the rows differ in depth.
    strip_t(const math::rectf_t& uv, float rhw, gfx::color_t color) : uv_(uv), rhw_(rhw), color_(color) {}

    /// `fraction` is how far down the picture the row is.
    void add_row(math::vec2_t left, math::vec2_t right, float depth, float fraction) {
        // Also right for a mirrored piece, whose top coordinate is the greater one. Rows have to
        // be added in order from one end of the picture to the other, since each pair continues
        // the strip.
        const float v = std::lerp(uv_.top, uv_.bottom, fraction);
        vertices_[count_++] = {left.x, left.y, depth, rhw_, color_, uv_.left, v};
        vertices_[count_++] = {right.x, right.y, depth, rhw_, color_, uv_.right, v};
    }

    // The span points into this strip and must not outlive it.
    [[nodiscard]] std::span<const screen_vertex_t> vertices() const { return {vertices_.data(), count_}; }

private:
    math::rectf_t uv_;
    float rhw_;
    gfx::color_t color_;
    std::array<screen_vertex_t, capacity> vertices_;
    std::size_t count_ = 0;
};

bool has_own_scale(const SpritePiece& piece) {
    return piece.scale.x != 1 || piece.scale.y != 1;
}

/// Where one sprite stands in the current view, and the shapes of its pieces there.
class placement_t {
public:
    // The members are set in the order of their declaration, and each builds on those before it.
    // The origin is projected from the place before the pull, so scale.z changes depths but not
    // where the sprite appears or how large. With an rhw of 0.1, a focal scale of 640 and 64
    // pixels a unit, the zoom is 1.
    explicit placement_t(const sprite_properties_t& sprite)
        : sprite_(sprite), place_(sprite.position + sprite.offset),
          pulled_(place_ - D3D_App().view_data.forward * sprite.scale.z), origin_(place_),
          zoom_(origin_.rhw * D3D_App().view_data.focal_scale / sprite.pixels_per_unit),
          turner_(sprite, origin_.pixel, zoom_ * sprite.scale.y) {}

    [[nodiscard]] vec3_t place() const { return place_; }
    [[nodiscard]] const projected_t& origin() const { return origin_; }
    [[nodiscard]] bool shows(const projected_t& point) const {
        return has(sprite_flags::any_depth) || point.in_depth_range();
    }

    /// Before it is turned.
    [[nodiscard]] math::rectf_t screen_rect(const SpritePiece& piece) const {
        math::rectf_t area = piece_layout_t(piece, sprite_.flags).area;
        if (has_own_scale(piece)) {
            // The piece grows about its own middle. An area from 20 to 30 with a scale of 2 has a
            // half width of 10 and becomes 15 to 35.
            const math::vec2_t half{area.width() / 2 * piece.scale.x, area.height() / 2 * piece.scale.y};
            area = math::rectf_t{-half.x, -half.y, half.x, half.y}.moved(area.center());
        }
        const math::vec2_t zoom{zoom_ * sprite_.scale.x, zoom_ * sprite_.scale.y};
        return math::rectf_t{area.left * zoom.x, area.top * zoom.y, area.right * zoom.x, area.bottom * zoom.y}.moved(
            origin_.pixel);
    }

    /// `layer` is the piece's place in its cell. Nothing when it lies beyond the range of depths.
    [[nodiscard]] std::optional<strip_t> strip(const SpritePiece& piece, std::size_t layer) {
        const piece_layout_t layout(piece, sprite_.flags);
        // World units for one pixel of the sheet, the sprite's scale included.
        const math::vec2_t unit = math::vec2_t{sprite_.scale.x, sprite_.scale.y} / sprite_.pixels_per_unit;
        const shape_t shape{
            .piece = piece,
            .layer = static_cast<float>(layer),
            .uv = piece.texture->coordinates_of(layout.source),
            .top = pulled_.y - layout.area.top * unit.y,
            .bottom = pulled_.y - layout.area.bottom * unit.y,
            .centre = {pulled_.x + layout.area.center().x * unit.x, pulled_.y + layout.area.center().y * unit.y}};
        // Either flag is enough, as has() asks whether any of the given bits is set.
        return has(sprite_flags::upright | sprite_flags::exact) ? upright(shape) : billboard(shape);
    }

private:
    /// A piece, and its heights in the world.
    struct shape_t {
        const SpritePiece& piece;
        float layer;
        math::rectf_t uv;
        float top;
        float bottom;
        /// What the piece's own scale stretches its rows' points from.
        math::vec2_t centre;
    };

    [[nodiscard]] bool has(std::uint32_t flags) const { return (sprite_.flags & flags) != 0; }

    // Height adds to z and each further layer takes away from it. At height 2, layer 1 and a layer
    // step of 1 this is 0.3 - 1.75 = -1.45.
    [[nodiscard]] float tilt(const shape_t& shape, float height) const {
        return (height * lean - layer_distance * shape.layer) * sprite_.layer_step;
    }

    // Where the corners lie on the screen comes from screen_rect() and the turner alone. The two
    // projected points lend only their depths, and the top one its rhw.
    strip_t quad(const shape_t& shape, const projected_t& top, const projected_t& bottom) {
        const corners_t at = turner_.corners(shape.piece, screen_rect(shape.piece));
        strip_t strip(shape.uv, top.rhw, sprite_.color);
        strip.add_row(at[0], at[1], top.depth, 0);
        strip.add_row(at[2], at[3], bottom.depth, 1);
        return strip;
    }

    std::optional<strip_t> billboard(const shape_t& shape) {
        const projected_t top(pulled_ + vec3_t{0, shape.top, tilt(shape, shape.top)});
        const projected_t bottom(pulled_ + vec3_t{0, shape.bottom, tilt(shape, shape.bottom)});
        // One row beyond the range drops the whole piece; it is not cut.
        return shows(top) && shows(bottom) ? std::optional(quad(shape, top, bottom)) : std::nullopt;
    }

    [[nodiscard]] projected_t upright_row(const shape_t& shape, float height, float forward = 0) const {
        vec3_t point{pulled_.x, height, pulled_.z - forward};
        if (has_own_scale(shape.piece)) {
            point.x = shape.centre.x + (point.x - shape.centre.x) * shape.piece.scale.x;
            point.y = shape.centre.y + (point.y - shape.centre.y) * shape.piece.scale.y;
        }
        // The tilt comes after the piece's own scale, since it depends on the height that the
        // scale has changed.
        point.z += tilt(shape, point.y);
        return projected_t(point);
    }

    strip_t upright(const shape_t& shape) {
        const projected_t top = upright_row(shape, shape.top);
        const projected_t base = upright_row(shape, pulled_.y);
        // The share of the picture above the sprite's foot. With the top at 3, the bottom at -1
        // and the foot at 0 it is -3 / -4 = 0.75. At 1 or more nothing hangs below, and below 0
        // the whole piece does.
        const float above_base = (pulled_.y - shape.top) / (shape.bottom - shape.top);
        // Written as a negation so that a NaN, from a piece without height right at the foot, also
        // takes the simple path. Scaled and turned pieces take it too, because the folded strip
        // below is built from an upright, unturned rectangle.
        if (!(above_base < 1) || has_own_scale(shape.piece) || turner_.turns(shape.piece)) {
            return quad(shape, top, base);
        }
        const math::rectf_t rect = screen_rect(shape.piece);
        // How far the hanging part reaches along the ground. It shrinks as the view gets steeper
        // and is 0 when forward.y is 1 or -1. With forward.y at -0.5 and one unit hanging down, it
        // is about 1.57.
        const float laid_length = (1 - std::abs(D3D_App().view_data.forward.y)) * math::pi * (pulled_.y - shape.bottom);
        // The depth of a point at foot height that lies that far toward lesser z.
        const float foot = upright_row(shape, pulled_.y, laid_length).depth;
        // A piece that lies wholly below the base line folds at its own top.
        const float fold = above_base > 0 ? origin_.pixel.y : rect.top;

        strip_t strip(shape.uv, base.rhw, sprite_.color);
        strip.add_row({rect.left, rect.top}, {rect.right, rect.top}, top.depth, 0);
        // The texture is split at the same share as the picture, so it runs on across the fold.
        // For a piece wholly below the foot the share is held at 0; this row then coincides with
        // the first on the screen, and the upper part has no area.
        strip.add_row({rect.left, fold}, {rect.right, fold}, base.depth, std::max(above_base, 0.0f));
        strip.add_row({rect.left, rect.bottom}, {rect.right, rect.bottom},
                      has(sprite_flags::exact) ? above_ground(rect, foot) : foot, 1);
        return strip;
    }

    /// The depth of the rectangle's bottom edge, brought forward to the ground where that is nearer.
    [[nodiscard]] float above_ground(const math::rectf_t& rect, float depth) const {
        const D3DApp& app = D3D_App();
        // Without an inverse matrix no corner can be taken back to the world. With the eye level
        // with the ground or under it, the depth stands as it is.
        if (!app.view_data.screen_to_world || app.kept.eye.y <= place_.y) {
            return depth;
        }
        const auto ground = math::plane_t::from_point_normal(place_, {0, 1, 0});
        float nearest = depth;
        // Follows the line from the eye through each bottom corner to the ground, and keeps the
        // least depth. A line that does not meet the plane changes nothing, so the result is never
        // greater than the depth passed in.
        for (const float x : {rect.left, rect.right}) {
            const vec3_t corner = math::transform_coord(vec3_t{x, rect.bottom, depth}, *app.view_data.screen_to_world);
            if (const std::optional<vec3_t> cut = math::intersect_line(ground, app.kept.eye, corner)) {
                nearest = std::min(nearest, projected_t(*cut).depth);
            }
        }
        return nearest;
    }

    const sprite_properties_t& sprite_;
    vec3_t place_;
    vec3_t pulled_;
    projected_t origin_;
    /// Screen pixels for one pixel of the sheet.
    float zoom_;
    // Settles its centre at the first piece it turns, which is why strip() and its helpers are not
    // const. It also keeps a reference to the sprite, which must outlive the placement.
    cell_turner_t turner_;
};

/// While it lives the device's material is the sprite's colour, and it draws strips as lit geometry.
class lit_painter_t : velmora::graphic::guard_t {
public:
    // The transforms, the lights and the normal are taken once, here, so the device's matrices and
    // lights must stay as they are while strips are drawn. device_ has to be declared ahead of the
    // others, since even enabled_lights() reads through it.
    lit_painter_t(const sprite_properties_t& sprite, vec3_t place)
        : device_(D3D_Device()), saved_(device_.material()),
          to_clip_(device_.transform(D3DTS_WORLD) * device_.transform(D3DTS_VIEW) *
                   device_.transform(D3DTS_PROJECTION)),
          normal_(sprite_normal(place, D3D_App().kept.eye, enabled_lights())) {
        const auto plain = gfx::color_value_t::from(sprite.color);
        gfx::color_value_t color = plain * sprite.brightness;
        // Brightness must not alter the transparency: an alpha of 0.5 at a brightness of 2 would
        // otherwise become 1.
        color.a = plain.a;
        device_.set_material({.diffuse = color, .ambient = color});
    }

    ~lit_painter_t() { device_.set_material(saved_); }

    void draw(const strip_t& strip) const {
        std::array<lit_vertex_t, strip_t::capacity> vertices;
        std::ranges::transform(strip.vertices(), vertices.begin(), [this](const screen_vertex_t& v) {
            // Takes each screen vertex back through the device's own matrices. The device then
            // lights it as geometry and projects it to the same pixel. The vertex colour is left
            // behind, as the material carries it.
            return lit_vertex_t{math::unproject({v.x, v.y, v.z}, device_.viewport(), to_clip_), normal_, {v.u, v.v}};
        });
        device_.set_fvf(lit_vertex_t::fvf);
        // A quad fills only four of the six places, and the rest are uninitialised.
        device_.draw(D3DPT_TRIANGLESTRIP, std::span(vertices).first(strip.vertices().size()));
    }

private:
    [[nodiscard]] std::vector<gfx::light_t> enabled_lights() const {
        std::vector<gfx::light_t> lights;
        for (unsigned i = 0; i < gfx::light_count; ++i) {
            if (device_.light_enabled(i)) {
                // A light that is enabled but has no value to read counts as a default one, so it
                // is not dropped from the list.
                lights.push_back(device_.light(i).value_or(gfx::light_t{}));
            }
        }
        return lights;
    }

    gfx::device_t& device_;
    gfx::material_t saved_;
    math::matrix_t to_clip_;
    vec3_t normal_;
};

// The by_texture pass goes by the piece's own mode and does not ask the sprite's. Any other pass
// takes the pieces whose effective mode equals it.
bool belongs_to_pass(const sprite_properties_t& sprite, const SpritePiece& piece, std::uint32_t pass) {
    return pass == sprite_blend::by_texture ? piece.blend_mode < sprite_blend::by_texture
                                            : effective_blend_mode(sprite, piece) == pass;
}

} // namespace

void ISprite::DrawTransformed(std::uint32_t pass) {
    if (!sheet_) {
        return;
    }
    // Set before the tests below, so that DrawAll() does not draw flat a sprite that proved
    // transparent or out of range here.
    drawn_ = true;
    placement_t placement(*this);
    if (gfx::alpha_of(color) == 0 || !placement.shows(placement.origin())) {
        return;
    }
    gfx::device_t& device = D3D_Device();
    // Declared ahead of the saved states, so it ends after them: the states go back first, then
    // the material.
    std::optional<lit_painter_t> lit;
    if ((flags & sprite_flags::lit) != 0) {
        lit.emplace(*this, placement.place());
    }
    velmora::graphic::saved_states_t states;
    // Goes by the minification filter that the caller has set on the device, not by the sprite's
    // own, which belongs to the flat draw.
    states.sampler(0, D3DSAMP_MIPFILTER, sprite_mip_filter(device.sampler_state(0, D3DSAMP_MINFILTER), flags));
    // A piece turned about x or y can show its back, which culling would remove.
    states.render(D3DRS_CULLMODE, D3DCULL_NONE);

    const std::span<const SpritePiece> pieces = sheet_->cell(cell);
    // The layer counts the pieces that this pass leaves out as well, so a piece has the same depth
    // in whichever pass it is drawn.
    for (std::size_t layer = 0; layer < pieces.size(); ++layer) {
        const SpritePiece& piece = pieces[layer];
        const auto strip = belongs_to_pass(*this, piece, pass) ? placement.strip(piece, layer) : std::nullopt;
        if (!strip) {
            continue;
        }
        D3D_SetTexture(0, piece.texture.get());
        if (lit) {
            lit->draw(*strip);
        } else {
            device.set_fvf(screen_vertex_t::fvf);
            device.draw(D3DPT_TRIANGLESTRIP, strip->vertices());
        }
    }
}

float ISprite::GetCellScreenRects(std::uint32_t mode, std::vector<math::rectf_t>& rects) const {
    if (!sheet_) {
        return 0;
    }
    const placement_t placement(*this);
    float depth = 0;
    for (const SpritePiece& piece : sheet_->cell(cell)) {
        if (effective_blend_mode(*this, piece) == mode && placement.origin().in_depth_range()) {
            // Appends, so what the caller already had in the list stays. The rectangles are those
            // before any turn.
            rects.push_back(placement.screen_rect(piece));
            // The depth is that of the sprite's origin, so it is the same for each piece. It stays
            // 0 when no piece matches.
            depth = placement.origin().depth;
        }
    }
    return depth;
}
