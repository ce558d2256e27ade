/*
 * Animates textured quads and triangles and turns them into vertices for Direct3D. Update runs the
 * tracks, which derive the values in current from those in initial and the age; BuildVertices then
 * reads current and the shared CEffectView, and writes four vertices or returns 0. The caller
 * advances age before Update, which does not do so itself. A subclass changes the shape by
 * overriding BuildVertices, and GetFVF and GetStride have to match what it writes.
 */
#include "effect/billboard.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/color.h"
#include "effect/effect.h"
#include "effect/orientation.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "platform/math/convert.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::int32_t premultiplied_group = 6;

math::vec4_t as_vec4(const color4_t& c) {
    return {c.r, c.g, c.b, c.a};
}

/// The corner offsets of a quad around its anchor: left, right, top, bottom.
struct extents_t {
    float left;
    float right;
    float top;
    float bottom;
};

// The pivot slides the quad over its anchor: with sx 10, pivot.x 0 gives -10 to 10, and pivot.x 1
// gives -20 to 0, so the anchor sits on the right edge. Here y grows downward, hence the negative
// top.
extents_t screen_extents(const ParticleParam& p, float sx, float sy) {
    return {-(p.pivot.x + 1) * sx, (1 - p.pivot.x) * sx, -(p.pivot.y + 1) * sy, (1 - p.pivot.y) * sy};
}

/// The four corners in strip order: top left, top right, bottom left, bottom right.
void write_screen_quad(std::byte* out, float cx, float cy, const extents_t& e, float rotation, float depth, float rhw,
                       std::uint32_t color, std::uint32_t specular, const math::vec4_t& uv) {
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    const float xs[4] = {e.left, e.right, e.left, e.right};
    const float ys[4] = {e.top, e.top, e.bottom, e.bottom};
    const float us[4] = {uv.x, uv.z, uv.x, uv.z};
    const float vs[4] = {uv.y, uv.y, uv.w, uv.w};
    effect_screen_vertex_t vertices[4];
    for (int i = 0; i < 4; ++i) {
        float ox = xs[i];
        float oy = ys[i];
        // The turn is about the anchor, not the quad's centre. Since y grows downward, a positive
        // angle looks clockwise: at a quarter turn the offset (10, 0) becomes (0, 10).
        if (rotation != 0) {
            const float rx = c * ox - s * oy;
            oy = c * oy + s * ox;
            ox = rx;
        }
        vertices[i] = {cx + ox, cy + oy, depth, rhw, color, specular, us[i], vs[i]};
    }
    std::memcpy(out, vertices, sizeof(vertices));
}

bool draw_strip(const CBillboard& billboard, D3DPRIMITIVETYPE type, std::size_t primitives) {
    std::byte buffer[billboard_vertex_bytes];
    if (!D3D_HasDevice() || billboard.BuildVertices(buffer) == 0) {
        return false;
    }
    auto& device = D3D_Device();
    device.set_fvf(billboard.GetFVF());
    D3D_SetTexture(0, billboard.texture.get());
    const std::size_t bytes = billboard.GetStride() * (type == D3DPT_TRIANGLELIST ? 3 : 4);
    (void)device.draw_primitive_up(type, primitives, {reinterpret_cast<const std::uint8_t*>(buffer), bytes},
                                   billboard.GetStride());
    return true;
}

} // namespace

ParticleParam ParticleParam::Init(math::vec3_t position, math::vec2_t size, std::uint32_t color, math::vec4_t uv,
                                  float rotation) {
    return {position, size, {}, rotation, color, uv};
}

CBillboard::CBillboard(const ParticleParam& param, std::int32_t group_, double lifetime_)
    : group(group_), initial(param), lifetime(lifetime_), initialAlpha(static_cast<float>(param.color >> 24) / 255),
      updateMask(CEffect::StageFlag ? 2 : 1), current(param) {}

CBillboard::~CBillboard() = default;

// Takes a single keep bit and returns whether that track wants to go on. Colour and alpha tracks
// left at their default return true and leave current.color alone, so with its keep bit set such a
// track holds the billboard past its lifetime.
bool CBillboard::run_track(std::uint32_t bit) {
    switch (bit) {
    case keep_pos: return animPos.run(current.pos, initial.pos, age, lifetime);
    case keep_size: return animSize.run(current.size, initial.size, age, lifetime);
    case keep_pivot: return animPivot.run(current.pivot, initial.pivot, age, lifetime);
    case keep_rotation: return animRotation.run(current.rotation, initial.rotation, age, lifetime);
    case keep_color: {
        if (animColor.is_default()) {
            return true;
        }
        const math::vec4_t from = as_vec4(FloatsFromColor(initial.color));
        math::vec4_t value = from;
        const bool goes_on = animColor.run(value, from, age, lifetime);
        current.color = ColorFromFloats(value.x, value.y, value.z, value.w);
        return goes_on;
    }
    case keep_alpha: {
        if (animAlpha.is_default()) {
            return true;
        }
        float value = initialAlpha;
        const bool goes_on = animAlpha.run(value, initialAlpha, age, lifetime);
        // Alpha wraps at 256 like the other channels.
        const auto byte = static_cast<std::uint32_t>(math::to_int(static_cast<double>(value) * 255)) & 0xff;
        // Masked rather than clamped: a track value of 2.0 gives 510, which is stored as 254.
        current.color = (current.color & 0x00ffffff) | byte << 24;
        return goes_on;
    }
    default: return animUV.run(current.uv, initial.uv, age, lifetime);
    }
}

bool CBillboard::Update(double) {
    // Colour has to come before alpha, because the colour track writes all four channels and the
    // alpha track then replaces the top byte.
    static constexpr std::uint32_t order[] = {keep_pos,   keep_size,  keep_pivot, keep_rotation,
                                              keep_color, keep_alpha, keep_uv};
    if (age < lifetime) {
        for (const std::uint32_t bit : order) {
            (void)run_track(bit);
        }
        return true;
    }
    if (keepMask == 0) {
        return false;
    }
    // Past the lifetime only the kept tracks run, and each loses its bit for good when it
    // finishes. With keep_pos and keep_alpha set, the mask goes from 66 to 2 when alpha ends, and
    // the billboard ends when position does too.
    for (const std::uint32_t bit : order) {
        if ((keepMask & bit) != 0 && !run_track(bit)) {
            keepMask &= ~bit;
        }
    }
    return keepMask != 0;
}

std::uint32_t CBillboard::DrawColor(std::uint32_t color) const {
    return group == premultiplied_group ? PremultiplyColor(color) : color;
}

math::vec4_t CBillboard::TextureRect() const {
    math::vec4_t uv = current.uv;
    if (texture) {
        const auto image = texture->image_size();
        const auto whole = texture->texture_size();
        if (whole.width > 0 && whole.height > 0) {
            // An image 96 pixels wide in a texture 128 wide scales u by 0.75, so a right edge of 1
            // stops where the image does.
            const float su = static_cast<float>(image.width) / static_cast<float>(whole.width);
            const float sv = static_cast<float>(image.height) / static_cast<float>(whole.height);
            uv = {uv.x * su, uv.y * sv, uv.z * su, uv.w * sv};
        }
    }
    return uv;
}

std::size_t CBillboard::BuildVertices(std::byte* out) const {
    const auto& view = CEffectView::Get();
    const math::vec4_t p = transform(current.pos, view.view_projection);
    // These vertices are already projected, so the whole quad is dropped when its anchor lies
    // before the near plane. A w of 0 has no reciprocal for the screen position.
    if (p.z < 0 || p.w == 0) {
        return 0;
    }
    const std::uint32_t color = DrawColor(current.color);
    const std::uint32_t specular = view.fog_enabled ? view.FogFactor(0, p.w) : 0;
    const auto screen = view.ToScreen(p);
    // Turns world half extents into pixels: a projection scale of 800, a half size of 2 and an rhw
    // of 0.025 give 40.
    const float sx = view.projection_scale * current.size.x * screen.rhw;
    const float sy = view.projection_scale * current.size.y * screen.rhw;
    write_screen_quad(out, screen.x, screen.y, screen_extents(current, sx, sy), current.rotation, screen.z, screen.rhw,
                      color, specular, TextureRect());
    return 4;
}

bool CBillboard::DrawSelf() {
    return draw_strip(*this, D3DPT_TRIANGLESTRIP, 2);
}

// Here y grows upward, so the top is the larger value. Rotation and the camera are left out.
math::rectf_t CBillboard::ScreenRect() const {
    const auto& p = current;
    return {p.pos.x - (p.pivot.x + 1) * p.size.x, p.pos.y + (p.pivot.y + 1) * p.size.y,
            p.pos.x + (1 - p.pivot.x) * p.size.x, p.pos.y - (1 - p.pivot.y) * p.size.y};
}

// World-space quads

CPrimitive::CPrimitive(const ParticleParam& param, std::int32_t group_, double lifetime_, bool use_normal,
                       const math::vec3_t* normal_)
    : CBillboard(param, group_, lifetime_), useNormal(use_normal) {
    if (normal_) {
        normal = *normal_;
    }
}

math::matrix_t CPrimitive::WorldMatrix() const {
    constexpr math::vec3_t up{0, 1, 0};
    const auto translation = math::matrix_t::translation(current.pos);
    if (faceAxis) {
        // The turn uses the view direction, not the eye's position, so quads with the same axis
        // all face the same way. The rotation is ignored in this case.
        const math::vec3_t axis = normalize(normal);
        const math::vec3_t towards_eye = PerpendicularUnit(axis, -CEffectView::Get().look);
        // The quad's own normal is -z, towards a viewer at the origin's default camera.
        return BuildAxisFrame(up, {0, 0, -1}, axis, towards_eye) * translation;
    }
    if (current.rotation == 0) {
        return useNormal ? ArcRotation(ShortestArc(up, normalize(normal))) * translation : translation;
    }
    if (!useNormal) {
        return math::matrix_t::rotation_axis(normal, current.rotation) * translation;
    }
    // The spin comes first, while the quad's normal is still +Y; after the tilt it would turn
    // about the world's Y axis instead.
    return math::matrix_t::rotation_y(current.rotation) * ArcRotation(ShortestArc(up, normalize(normal))) * translation;
}

std::size_t CPrimitive::BuildVertices(std::byte* out) const {
    const auto& p = current;
    const float left = -(p.pivot.x + 1) * p.size.x;
    const float right = (1 - p.pivot.x) * p.size.x;
    const float top = (p.pivot.y + 1) * p.size.y;
    const float bottom = -(1 - p.pivot.y) * p.size.y;
    // An axial quad stands on its axis; the others lie flat, so that their normal is the +Y that the turns assume.
    const auto corner = [&](float x, float y) { return faceAxis ? math::vec3_t{x, y, 0} : math::vec3_t{x, 0, y}; };
    const math::vec3_t local[4] = {corner(left, top), corner(right, top), corner(left, bottom), corner(right, bottom)};
    const math::vec4_t uv = TextureRect();
    const float us[4] = {uv.x, uv.z, uv.x, uv.z};
    const float vs[4] = {uv.y, uv.y, uv.w, uv.w};
    const math::matrix_t world = WorldMatrix();
    const std::uint32_t color = DrawColor(p.color);
    effect_world_vertex_t vertices[4];
    for (int i = 0; i < 4; ++i) {
        // The corners are already in world space, so the device's own world transform, which
        // Direct3D still applies, has to be identity for them to land there.
        vertices[i] = {transform_coord(local[i], world), color, 0, us[i], vs[i]};
    }
    std::memcpy(out, vertices, sizeof(vertices));
    return 4;
}

bool CPrimitive::DrawSelf() {
    return draw_strip(*this, D3DPT_TRIANGLESTRIP, 2);
}

// Triangles

CTriangle::CTriangle(const ParticleParam& param, std::int32_t group_, double lifetime_, bool use_normal,
                     const math::vec3_t* normal_)
    : CBillboard(param, group_, lifetime_), useNormal(use_normal) {
    if (normal_) {
        normal = *normal_;
    }
}

std::size_t CTriangle::BuildVertices(std::byte* out) const {
    constexpr math::vec3_t up{0, 1, 0};
    const auto& view = CEffectView::Get();
    math::matrix_t world;
    if (current.rotation == 0) {
        world = useNormal ? ArcRotation(ShortestArc(up, normalize(normal))) : math::matrix_t{};
    } else if (!useNormal) {
        world = math::matrix_t::rotation_axis(normal, current.rotation);
    } else {
        world = math::matrix_t::rotation_y(current.rotation) * ArcRotation(ShortestArc(up, normalize(normal)));
    }
    world *= math::matrix_t::translation(current.pos);
    const math::matrix_t to_clip = world * view.view_projection;
    effect_screen_vertex_t vertices[4];
    for (int i = 0; i < 3; ++i) {
        const math::vec4_t p = transform(corners[i], to_clip);
        // One corner before the near plane drops the whole triangle. Nothing has reached the
        // output buffer yet at this point.
        if (p.z < 0 || p.w == 0) {
            return 0;
        }
        const auto screen = view.ToScreen(p);
        const std::uint32_t specular = view.fog_enabled ? view.FogFactor(0, p.w) : 0;
        // The left and top of current.uv act as a scroll offset added to each corner. Colours come
        // from the triangle's own array, so the colour and alpha tracks do not show.
        vertices[i] = {screen.x,
                       screen.y,
                       screen.z,
                       screen.rhw,
                       DrawColor(colors[i]),
                       specular,
                       uvs[i].x + current.uv.x,
                       uvs[i].y + current.uv.y};
    }
    // Repeating the last corner fills the usual four vertices; drawn as a strip, the second
    // triangle has no area.
    vertices[3] = vertices[2];
    std::memcpy(out, vertices, sizeof(vertices));
    return 4;
}

std::uint32_t CTriangle::DrawnColorBits() const {
    return DrawColor(colors[0]) | DrawColor(colors[1]) | DrawColor(colors[2]);
}

bool CTriangle::DrawSelf() {
    return draw_strip(*this, D3DPT_TRIANGLELIST, 1);
}

// Screen planes

C2DPlane::C2DPlane(const ParticleParam& param, std::int32_t group_, double lifetime_, bool project_)
    : CBillboard(param, group_, lifetime_), project(project_) {}

std::size_t C2DPlane::BuildVertices(std::byte* out) const {
    float cx = current.pos.x;
    float cy = current.pos.y;
    float depth = current.pos.z;
    // Only the anchor is projected. The size stays in pixels at any distance, and without
    // projection pos.z is the depth itself.
    if (project) {
        const auto& view = CEffectView::Get();
        const math::vec4_t p = transform(current.pos, view.view_projection);
        if (p.z < 0 || p.w == 0) {
            return 0;
        }
        const auto screen = view.ToScreen(p);
        cx = screen.x;
        cy = screen.y;
        depth = screen.z;
    }
    write_screen_quad(out, cx, cy, screen_extents(current, current.size.x, current.size.y), current.rotation, depth, 1,
                      DrawColor(current.color), 0, TextureRect());
    return 4;
}

// After-images

CBBAfter::CBBAfter(const ParticleParam& param, std::int32_t group_, double lifetime_, double after_lifetime)
    : CBillboard(param, group_, lifetime_), afterLifetime(after_lifetime) {}

bool CBBAfter::Update(double seconds) {
    if (!CBillboard::Update(seconds)) {
        return false;
    }
    // Spawns when this step crossed a multiple of the interval: with interval 0.5, going from age
    // 0.8 to 1.2 changes 1 to 2. A long step that crosses several multiples still leaves one
    // image, and an interval of 0 leaves none.
    if (afterInterval != 0 && std::trunc(age / afterInterval) != std::trunc((age - seconds) / afterInterval)) {
        return SpawnAfterImage();
    }
    return true;
}

bool CBBAfter::SpawnAfterImage() {
    // Copying only the CBillboard part means that the image leaves no images of its own. With
    // owned_elsewhere cleared, its batcher may delete it. The position is frozen, while the other
    // tracks start again over afterLifetime.
    auto* copy = new CBillboard(static_cast<const CBillboard&>(*this));
    copy->lifetime = afterLifetime;
    copy->flags &= ~(registered | owned_elsewhere);
    copy->keepMask = 0;
    copy->age = 0;
    copy->initial.pos = current.pos;
    copy->animPos = {};
    CVertexMgr::Register(copy);
    return true;
}

// Sprite sheets

bool SpriteAnim::CellRect(double age, math::vec4_t& cell) const {
    if (columns == 0 || frameCount <= 0 || duration == 0) {
        return false;
    }
    const double e = Ease(curve, age / duration);
    std::int32_t frame = 0;
    if (e <= 1) {
        // With 4 frames, e = 0.4 gives frame 2, and e = 1 gives 5, which is cut to the last frame,
        // 3. Only values above 1 reach the mode.
        frame = std::min(math::to_int((frameCount + 1) * e), frameCount - 1);
    } else if (mode == 1) {
        frame = math::to_int((e - std::floor(e)) * (frameCount - 0.5));
        if (frame >= frameCount) {
            frame = 0;
        }
    } else if (mode == 2) {
        frame = frameCount - 1;
    }
    if (frame < 0) {
        return false;
    }
    // Cells count along the rows: with 4 columns, number 6 is column 2 of row 1, so cells of 0.25
    // by 0.5 give 0.5, 0.5, 0.75, 1.
    const auto number = static_cast<std::uint32_t>(frame + firstFrame);
    const auto column = static_cast<float>(number % columns);
    const auto row = static_cast<float>(number / columns);
    cell = {column * cellWidth, row * cellHeight, (column + 1) * cellWidth, (row + 1) * cellHeight};
    return true;
}

bool ApplySpriteCell(const SpriteAnim& anim, double age, const math::vec4_t& rect, math::vec4_t& out) {
    math::vec4_t cell;
    if (!anim.CellRect(age, cell)) {
        return false;
    }
    const float w = rect.z - rect.x;
    const float h = rect.w - rect.y;
    // The sprites pass the same vector as rect and out, so all four values have to be worked out
    // before any is stored.
    out = {rect.x + w * cell.x, rect.y + h * cell.y, rect.x + w * cell.z, rect.y + h * cell.w};
    return true;
}

bool CBBSprite::Update(double seconds) {
    // The last update narrowed this rectangle to one cell. Without the reset, and with no texture
    // track to rewrite it, the next cell would be cut out of that cell.
    current.uv = initial.uv;
    if (!CBillboard::Update(seconds)) {
        return false;
    }
    // A sheet without cells has nothing to show: the billboard ends.
    return ApplySpriteCell(anim, age, current.uv, current.uv);
}

bool CPRSprite::Update(double seconds) {
    // The same steps as CBBSprite::Update, on a separate base class, so a change to one usually
    // belongs in both.
    current.uv = initial.uv;
    if (!CBillboard::Update(seconds)) {
        return false;
    }
    return ApplySpriteCell(anim, age, current.uv, current.uv);
}
