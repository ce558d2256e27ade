/*
 * Builds, colours, animates and draws meshes for effects. C3DModel makes a grid of rows and
 * columns, bends it into a cylinder or a sphere band, and recolours it by rewriting its vertices.
 * CEffectModel runs its tracks over such a mesh in Update, and Draw places it with matrices worked
 * out from the current values. Both can break the mesh into separate triangle particles.
 * CEffectMesh instead holds a model loaded from a file, shared through a cache, and fades it by
 * changing alpha. A C3DModel must be built before ramps, drawing or shattering have any effect.
 */
#include "effect/model.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "device/model/object.h"
#include "effect/billboard.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/savers.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "platform/graphics/buffer.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr float pi = 3.1415927f;

math::vec4_t as_vec4(const color4_t& c) {
    return {c.r, c.g, c.b, c.a};
}

// Replaces the top byte and keeps the colour below it. Alpha is clamped first, so 300 becomes 255
// and -5 becomes 0 instead of spilling into other bits.
std::uint32_t with_alpha(std::uint32_t color, std::int32_t alpha) {
    return (color & 0x00ffffff) | static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

/// A new size for a buffer, keeping what fits of its old contents. False when the new buffer cannot be made.
template <typename Buffer>
bool resize_keeping_contents(Buffer& buffer, std::size_t count) {
    if (count == buffer.count) {
        return true;
    }
    if (count == 0) {
        buffer = {};
        return true;
    }
    // Create replaces the buffer pointer, so this second owner keeps the old contents alive until
    // they are copied.
    const auto old = buffer.buffer;
    if (!buffer.Create(count)) {
        return false;
    }
    if (old) {
        const auto from = old->bytes();
        auto to = buffer.buffer->edit();
        std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
    }
    return true;
}

} // namespace

// Buffers

bool CBasicVertexBuffer::Create(std::size_t count_) {
    buffer = std::make_shared<gfx::vertex_buffer_t>(count_ * stride);
    count = count_;
    return true;
}

bool CBasicIndexBuffer::Create(std::size_t count_) {
    const std::vector<std::uint16_t> zeros(count_);
    buffer = std::make_shared<gfx::index_buffer_t>(std::span<const std::uint16_t>(zeros));
    count = count_;
    return true;
}

bool CMeshBuffers::Resize(std::size_t vertex_count, std::size_t index_count) {
    return resize_keeping_contents(vertices, vertex_count) && resize_keeping_contents(indices, index_count);
}

bool CMeshBuffers::Draw() {
    if (!vertices.buffer || !indices.buffer || !D3D_HasDevice()) {
        return false;
    }
    auto& device = D3D_Device();
    const velmora::graphic::stream_source_guard_t streams;
    device.set_indices(indices.buffer);
    device.set_stream_source({vertices.buffer, 0, vertices.stride});
    device.set_fvf(vertices.fvf);
    // Three indices make one primitive, which holds for triangle lists, the layout that
    // C3DModel::Create writes.
    return SUCCEEDED(
        device.draw_indexed_primitive(static_cast<D3DPRIMITIVETYPE>(primitiveType), 0, 0, indices.count / 3));
}

// Procedural meshes

C3DModel::C3DModel() = default;
C3DModel::~C3DModel() = default;

// Gives an empty span when nothing is built, so the colour setters can loop over it without a
// check of their own.
std::span<effect_mesh_vertex_t> C3DModel::edit_vertices() {
    return IsBuilt() ? buffers_->vertices.buffer->edit<effect_mesh_vertex_t>() : std::span<effect_mesh_vertex_t>{};
}

std::span<std::uint16_t> C3DModel::edit_indices() {
    return buffers_ && buffers_->indices.buffer ? buffers_->indices.buffer->edit<std::uint16_t>()
                                                : std::span<std::uint16_t>{};
}

std::span<const effect_mesh_vertex_t> C3DModel::Vertices() const {
    if (!IsBuilt()) {
        return {};
    }
    const auto bytes = buffers_->vertices.buffer->bytes();
    return {reinterpret_cast<const effect_mesh_vertex_t*>(bytes.data()), bytes.size() / sizeof(effect_mesh_vertex_t)};
}

std::span<const std::uint16_t> C3DModel::Indices() const {
    if (!buffers_ || !buffers_->indices.buffer) {
        return {};
    }
    const auto bytes = buffers_->indices.buffer->bytes();
    return {reinterpret_cast<const std::uint16_t*>(bytes.data()), bytes.size() / sizeof(std::uint16_t)};
}

// Makes the grid and its indices but no positions; the Build methods fill those in. A refused size
// returns before anything changes, so an earlier mesh survives it, while a failed resize drops the
// buffers.
bool C3DModel::Create(std::uint32_t segments_, std::uint32_t rings_) {
    // Each row has one vertex more than it has segments: the seam is stored twice, once with u 0
    // and once with u 1. The product is 64-bit because 65536 x 65536 would wrap to 0 in 32 bits
    // and pass the limit.
    const std::uint64_t vertex_count = (std::uint64_t{segments_} + 1) * (std::uint64_t{rings_} + 1);
    // Past 16-bit indices, or without a row or a column, there is no grid to make.
    if (segments_ == 0 || rings_ == 0 || vertex_count > max_vertices) {
        return false;
    }
    segments = segments_;
    rings = rings_;
    buffers_ = std::make_unique<CMeshBuffers>();
    if (!buffers_->Resize(static_cast<std::size_t>(vertex_count), std::size_t{6} * segments * rings)) {
        buffers_.reset();
        return false;
    }
    auto indices = edit_indices();
    std::size_t at = 0;
    for (std::uint32_t r = 0; r < rings; ++r) {
        for (std::uint32_t s = 0; s < segments; ++s) {
            // Here a is a corner in row r and b the one in the same column of the next row. With 4
            // segments the first cell has a = 0 and b = 5, giving triangles 0, 1, 5 and 1, 6, 5.
            const auto a = static_cast<std::uint16_t>(s + (segments + 1) * r);
            const auto b = static_cast<std::uint16_t>(s + (segments + 1) * (r + 1));
            for (const std::uint16_t index :
                 {a, static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(a + 1),
                  static_cast<std::uint16_t>(b + 1), b}) {
                indices[at++] = index;
            }
        }
    }
    return true;
}

// Two rows are enough for straight sides: row 0 lies at y 1 with the top radius, row 1 at y 0 with
// the bottom one. The height is one unit, so real sizes come from the world matrix. There are no
// caps.
bool C3DModel::BuildCylinder(std::uint32_t segments_, radii_t radii) {
    if (!Create(segments_, 1)) {
        return false;
    }
    auto vertices = edit_vertices();
    for (std::uint32_t r = 0; r <= 1; ++r) {
        const auto v = static_cast<float>(r);
        const float y = 1 - v;
        const float radius = radii.top + (radii.bottom - radii.top) * v;
        for (std::uint32_t s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            // The quarter turn back puts the seam, u 0, at -z; u 0.25 then falls on +x.
            const float phi = 2 * pi * u - pi / 2;
            vertices[r * (segments + 1) + s] = {{std::cos(phi) * radius, y, std::sin(phi) * radius}, color, u, v};
        }
    }
    return true;
}

// The band lies on a unit sphere, with first and last as angles in radians down from the top pole:
// 0 to pi covers it from y 1 to y -1, and pi / 2 is the equator.
bool C3DModel::BuildSphereBand(std::uint32_t segments_, std::uint32_t rings_, float first, float last) {
    if (!Create(segments_, rings_)) {
        return false;
    }
    auto vertices = edit_vertices();
    for (std::uint32_t r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float theta = first + pi / 2 + (last - first) * v;
        for (std::uint32_t s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float phi = 2 * pi * u - pi / 2;
            vertices[r * (segments + 1) + s] = {
                {std::cos(phi) * std::cos(theta), std::sin(theta), std::sin(phi) * std::cos(theta)}, color, u, v};
        }
    }
    return true;
}

// Colours change from row to row and are the same along a row: row 0 gets the first, the last row
// the last. Create refuses 0 rings, so the division by rings has a real divisor once vertices
// exist.
bool C3DModel::SetColorRamp(const color4_t& first, const color4_t& last, ease_fn ease) {
    auto vertices = edit_vertices();
    if (vertices.empty()) {
        return false;
    }
    for (std::uint32_t r = 0; r <= rings; ++r) {
        const float t = Ease(ease, static_cast<double>(r) / rings);
        const gfx::color_value_t value{first.r + (last.r - first.r) * t, first.g + (last.g - first.g) * t,
                                       first.b + (last.b - first.b) * t, first.a + (last.a - first.a) * t};
        const std::uint32_t packed = value.packed();
        for (std::uint32_t s = 0; s <= segments; ++s) {
            vertices[r * (segments + 1) + s].diffuse = packed;
        }
    }
    // The stored colour is a single value, so a ramp leaves its first colour there for later
    // builds to start from.
    color = gfx::color_value_t{first.r, first.g, first.b, first.a}.packed();
    return true;
}

// Only the alpha byte changes, and the stored colour is left alone. From 200 to 0 over 2 rings
// with a linear ease, the rows get 200, 100 and 0.
bool C3DModel::SetAlphaRamp(std::int32_t a, std::int32_t b, ease_fn ease) {
    auto vertices = edit_vertices();
    if (vertices.empty()) {
        return false;
    }
    for (std::uint32_t r = 0; r <= rings; ++r) {
        const std::int32_t alpha = math::to_int(Ease(ease, static_cast<double>(r) / rings) * (b - a)) + a;
        for (std::uint32_t s = 0; s <= segments; ++s) {
            auto& vertex = vertices[r * (segments + 1) + s];
            vertex.diffuse = with_alpha(vertex.diffuse, alpha);
        }
    }
    return true;
}

// Also works before a mesh exists: the colour is kept, and the Build methods write it into each
// new vertex.
void C3DModel::SetColor(std::uint32_t color_) {
    color = color_;
    for (auto& vertex : edit_vertices()) {
        vertex.diffuse = color_;
    }
}

void C3DModel::SetAlpha(std::int32_t alpha) {
    color = with_alpha(color, alpha);
    for (auto& vertex : edit_vertices()) {
        vertex.diffuse = with_alpha(vertex.diffuse, alpha);
    }
}

bool C3DModel::Draw() {
    if (!buffers_) {
        return false;
    }
    // The mesh has no normals: light would leave it black.
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    return buffers_->Draw();
}

// Works on a copy, so the mesh itself stays whole. Both matrices are optional; without a world
// matrix the pieces start in model space. The index list is read as triples, one particle for
// each.
bool C3DModel::Shatter(std::u16string_view texture, std::int32_t group, const math::matrix_t* world,
                       const math::matrix_t* texture_matrix, float speed, double lifetime) {
    const auto vertices = Vertices();
    const auto indices = Indices();
    if (vertices.empty() || indices.size() < 3) {
        return false;
    }
    std::vector<effect_mesh_vertex_t> placed(vertices.begin(), vertices.end());
    math::vec3_t centroid;
    for (auto& vertex : placed) {
        if (world) {
            vertex.position = transform_coord(vertex.position, *world);
        }
        if (texture_matrix) {
            const math::vec2_t uv = transform_coord(math::vec2_t{vertex.u, vertex.v}, *texture_matrix);
            vertex.u = uv.x;
            vertex.v = uv.y;
        }
        centroid += vertex.position;
    }
    // This is the mean of the stored vertices, not of the surface, so doubled seam vertices count
    // twice. The pieces fly away from this point.
    centroid /= static_cast<float>(placed.size());
    for (std::size_t face = 0; face + 2 < indices.size(); face += 3) {
        const effect_mesh_vertex_t* corner[3] = {&placed[indices[face]], &placed[indices[face + 1]],
                                                 &placed[indices[face + 2]]};
        const math::vec3_t c = (corner[0]->position + corner[1]->position + corner[2]->position) / 3;
        // Spreads the lifetimes around the one asked for, so the pieces do not all vanish
        // together: a random value of 0.5 gives exactly that lifetime, and 0 gives 0.7 of it.
        const double life = (0.7 + 0.6 * RandomUnit()) * lifetime;
        const math::vec3_t orientation = RandomDirection();
        auto* triangle = new CTriangle(ParticleParam::Init(c, {1, 1}, 0xffffffff), group, life, false, &orientation);
        // A triangle that could not be registered is not touched again; the other faces still get
        // their turn.
        if (!CVertexMgr::RegisterTextured(texture, triangle)) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            // Corners are stored relative to the triangle's own centre, which is the particle's
            // position, so the piece spins in place rather than around the world origin.
            triangle->corners[i] = corner[i]->position - c;
            triangle->uvs[i] = {corner[i]->u, corner[i]->v};
            triangle->colors[i] = corner[i]->diffuse;
        }
        const math::vec3_t velocity = normalize(c - centroid) * static_cast<float>((0.7 + 0.6 * RandomUnit()) * speed);
        triangle->animPos.set(TrackLinearMove<math::vec3_t>, EaseSqrt, velocity);
        triangle->animRotation.set(TrackSpin, EaseLinear, static_cast<float>(UniformReal(-pi, pi)));
        triangle->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
    return true;
}

// Mesh effects

CEffectModel::CEffectModel(const ModelParam& param, std::int32_t group_, double lifetime_)
    : CEffect(group_, 1, 1, 0, back_for_layered), initial(param), lifetime(lifetime_), pos(param.pos),
      scale(param.scale), angle(param.angle), colorA(param.colorA), colorB(param.colorB), uv(param.uv) {
    // The Build methods stamp this colour on their vertices, so a mesh built after construction
    // starts in the first colour.
    model.color = param.colorA;
}

// Skips the work when neither colour changed, as each change rewrites the whole vertex buffer.
// Equal ends need no ramp and are set flat.
void CEffectModel::apply_colors(std::uint32_t a, std::uint32_t b) {
    if (a == colorA && b == colorB) {
        return;
    }
    colorA = a;
    colorB = b;
    if (a == b) {
        model.SetColor(a);
    } else {
        model.SetColorRamp(FloatsFromColor(a), FloatsFromColor(b), colorEase);
    }
}

void CEffectModel::apply_alphas(std::int32_t a, std::int32_t b) {
    if (a == static_cast<std::int32_t>(colorA >> 24) && b == static_cast<std::int32_t>(colorB >> 24)) {
        return;
    }
    if (a == b) {
        model.SetAlpha(a);
    } else {
        model.SetAlphaRamp(a, b, alphaEase);
    }
    // The new alphas go into the recorded colours, so the next comparison here or in apply_colors
    // is made against what was last asked for.
    colorA = with_alpha(colorA, a);
    colorB = with_alpha(colorB, b);
}

bool CEffectModel::Update(double) {
    if (elapsed >= lifetime) {
        // At the end of the lifetime the end function decides by its result whether the effect
        // lives on; without one it ends. The tracks do not run on this path, so the values of the
        // last update remain.
        return endFunction ? endFunction(*this, endArgument) : false;
    }
    animPos.run(pos, initial.pos, elapsed, lifetime);
    animScale.run(scale, initial.scale, elapsed, lifetime);
    animAngle.run(angle, initial.angle, elapsed, lifetime);
    animUV.run(uv, initial.uv, elapsed, lifetime);
    // Both ends are worked out even when just one has a track, since the mesh is coloured from the
    // pair. An end without movement keeps its initial colour.
    if (!animColorA.is_default() || !animColorB.is_default()) {
        const math::vec4_t from_a = as_vec4(FloatsFromColor(initial.colorA));
        const math::vec4_t from_b = as_vec4(FloatsFromColor(initial.colorB));
        math::vec4_t a = from_a;
        math::vec4_t b = from_b;
        animColorA.run(a, from_a, elapsed, lifetime);
        animColorB.run(b, from_b, elapsed, lifetime);
        apply_colors(ColorFromFloats(a.x, a.y, a.z, a.w), ColorFromFloats(b.x, b.y, b.z, b.w));
    }
    // Must come after the colours: it sets alpha from the initial colours and so replaces whatever
    // alpha the colour tracks gave. An initial alpha of 128 with a factor of 0.5 becomes 64.
    if (!animAlpha.is_default()) {
        float factor = 1.0f;
        animAlpha.run(factor, 1.0f, elapsed, lifetime);
        apply_alphas(math::to_int((initial.colorA >> 24) * static_cast<double>(factor)),
                     math::to_int((initial.colorB >> 24) * static_cast<double>(factor)));
    }
    return true;
}

// With alignToAxis the mesh's y axis is turned onto the axis and the angle spins the mesh about
// its own upright. Without it, the angle turns the mesh about the axis itself, and at angle 0 the
// axis has no influence.
math::matrix_t CEffectModel::WorldMatrix() const {
    constexpr math::vec3_t up{0, 1, 0};
    math::quat_t q;
    if (alignToAxis) {
        const math::quat_t spin = angle != 0 ? math::quat_t::rotation_axis(up, angle) : math::quat_t{};
        q = spin * ArcQuaternion(ShortestArc(up, normalize(axis)));
    } else if (angle != 0) {
        q = math::quat_t::rotation_axis(axis, angle);
    }
    // Adds the turn that takes up to the reverse of the view direction, so an unrotated mesh
    // points its y axis at the viewer.
    if (faceCamera) {
        q = q * ArcQuaternion(ShortestArc(up, -CEffectView::Get().look));
    }
    return math::matrix_t::transformation(scale, q, pos);
}

// Maps the mesh's 0 to 1 coordinates onto the rectangle in uv, with x and y as one corner and z
// and w as the other. For x 0.25 and z 0.5, u 0 becomes 0.25 and u 1 becomes 0.5.
math::matrix_t CEffectModel::TextureMatrix() const {
    math::matrix_t scroll = math::matrix_t::scaling({uv.z - uv.x, uv.w - uv.y, 1});
    // Direct3D takes the offset for two-component texture coordinates from the third row, not the
    // fourth as for positions.
    scroll.m[2][0] = uv.x;
    scroll.m[2][1] = uv.y;
    return scroll;
}

// Hands Shatter the same two matrices that Draw uses, so the pieces start where the mesh was last
// seen, with the same part of the texture.
bool CEffectModel::ShatterAsDrawn(float speed, double lifetime) {
    std::u16string name;
    if (texture) {
        name = texture->name();
        // The folder goes first, so a dot in a folder name cannot be taken for the extension:
        // "a.b/fire.tga" becomes "fire". Without a texture the name stays empty.
        if (const auto slash = name.find_last_of(u"\\/"); slash != std::u16string::npos) {
            name.erase(0, slash + 1);
        }
        if (const auto dot = name.find_last_of(u'.'); dot != std::u16string::npos) {
            name.erase(dot);
        }
    }
    const math::matrix_t world = WorldMatrix();
    const math::matrix_t placement = TextureMatrix();
    return model.Shatter(name, group, &world, &placement, speed, lifetime);
}

// Having no mesh or no device still counts as success, so true does not mean that something was
// drawn.
bool CEffectModel::Draw() {
    if (!model.IsBuilt() || !D3D_HasDevice()) {
        return true;
    }
    auto& device = D3D_Device();
    D3D_SetTransform(D3DTS_WORLD, WorldMatrix());
    // The texture matrix has no saver object here, so it is kept by hand and must be put back
    // after both drawing branches, or later textured draws would be scrolled too.
    const math::matrix_t saved_texture_matrix = device.transform(D3DTS_TEXTURE0);
    TextureStageStateSaver transform_flags(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device.set_transform(D3DTS_TEXTURE0, TextureMatrix());
    D3D_SetTexture(0, texture.get());
    RenderStateSaver cull(D3DRS_CULLMODE, cullBack ? D3DCULL_CCW : D3DCULL_NONE);
    RenderStateSaver depth(D3DRS_ZENABLE, depthTest ? 1 : 0);
    // Effect meshes are see-through, like billboards: they write no depth that would hide what is drawn after them.
    RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 0);
    SamplerStateSaver address_u(D3DSAMP_ADDRESSU, addressMode);
    SamplerStateSaver address_v(D3DSAMP_ADDRESSV, addressMode);
    if (clip) {
        const math::plane_t saved_plane = device.clip_plane();
        device.set_clip_plane(clipPlane);
        {
            // The inner braces end this saver before the earlier plane is put back, so clipping is
            // never on with a plane this draw did not choose.
            RenderStateSaver clipping(D3DRS_CLIPPLANEENABLE, 1);
            model.Draw();
        }
        device.set_clip_plane(saved_plane);
    } else {
        model.Draw();
    }
    device.set_transform(D3DTS_TEXTURE0, saved_texture_matrix);
    return true;
}

// X-file models

namespace {

// Weak pointers let a model die with its last holder; the cache alone does not keep it loaded.
// Holders that get the same entry share one model, so an alpha set through one shows in the
// others.
std::map<std::u16string, std::weak_ptr<CFieldMap>>& mesh_cache() {
    static std::map<std::u16string, std::weak_ptr<CFieldMap>> cache;
    return cache;
}

float axis_value(math::vec3_t v, std::int32_t axis) {
    return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}

} // namespace

// The holder lets go of its old model first, so a false result leaves it with none. Skipping the
// cache only skips the lookup: the fresh model is still stored and can be handed to a later
// caller.
bool LoadEffectMesh(CEffectMesh& holder, std::u16string_view name, FILE_KIND kind, bool skip_cache) {
    const std::u16string path = CreateFileName(kind, name);
    holder.model.reset();
    if (path.empty()) {
        return false;
    }
    if (!skip_cache) {
        // For a new path the lookup adds an empty entry, whose lock gives null, so the first
        // request falls through to loading.
        holder.model = mesh_cache()[path].lock();
    }
    if (!holder.model) {
        auto map = CFieldMap::Create();
        if (!map || !map->Load(path, CXFileExtend::for_model(path))) {
            return false;
        }
        mesh_cache()[path] = map;
        holder.model = std::move(map);
    }
    holder.box = {};
    const auto& object = holder.model->model() ? holder.model->model()->object() : nullptr;
    if (object && object->model_bounds) {
        holder.box.add(object->model_bounds->box);
    }
    return true;
}

void SetEffectModelAnimation(CEffectMesh& holder, std::string_view animation) {
    if (holder.model && holder.model->model() && holder.model->model()->object()) {
        SetEffectModelAnimation(*holder.model->model()->object(), animation);
    }
}

void SetEffectModelAnimation(D3DObject& object, std::string_view animation) {
    (void)object.SetAnimation(animation);
}

// A null ease marks a uniform alpha and a set one marks a gradient; apply picks its branch by
// that. The early return therefore checks the ease as well as the values.
void CEffectMesh::SetAlpha(float alpha) {
    if (alpha == alphaA && alphaA == alphaB && !ease) {
        return;
    }
    alphaA = alphaB = alpha;
    ease = nullptr;
    apply();
}

// The first alpha belongs to the bottom of the box and the second to its top, as axis 1 is y.
void CEffectMesh::SetAlphaGradient(float a, float b) {
    if (a == alphaA && b == alphaB && ease) {
        return;
    }
    alphaA = a;
    alphaB = b;
    ease = EaseLinear;
    axis = 1;
    apply();
}

// Does nothing without a loaded object, though the setters have already stored their values. The
// gradient is measured along the box that LoadEffectMesh filled in, so loading has to come first.
void CEffectMesh::apply() {
    if (!model || !model->model() || !model->model()->object()) {
        return;
    }
    const float low = axis_value(box.min, axis);
    const float extent = axis_value(box.max, axis) - low;
    (void)model->model()->object()->ForEachMesh([&](D3DFrame&, D3DMesh& mesh) {
        if (!ease) {
            mesh.SetAlpha(std::clamp(math::to_int(alphaA * 255.0), 0, 255));
            return true;
        }
        // A mesh loaded without vertex colours needs the element added before the loop, or there
        // would be nowhere for the alpha to go.
        if (!mesh.mesh().declaration.has(xfile::element_t::color)) {
            mesh.AddVertexElement(D3DDECLUSAGE_COLOR);
        }
        // The result is computed from the base colours rather than from the vertices' current
        // ones, so repeated fades do not multiply into each other.
        const auto loaded = mesh.base_colors();
        auto& vertices = mesh.edit_source().vertices;
        for (std::size_t i = 0; i < vertices.size() && i < loaded.size(); ++i) {
            // A flat box has no gradient: the whole mesh takes the first alpha.
            const float t = extent > 0 ? (axis_value(vertices[i].position, axis) - low) / extent : 0;
            // Scales the loaded alpha instead of replacing it. A quarter of the way up, going from
            // 1 to 0 with a linear ease, f is 0.75, and a loaded alpha of 200 becomes 150.
            const float f = std::clamp(Ease(ease, t) * (alphaB - alphaA) + alphaA, 0.0f, 1.0f);
            const std::int32_t alpha = std::clamp(math::to_int((loaded[i] >> 24) * static_cast<double>(f)), 0, 255);
            vertices[i].color = with_alpha(loaded[i], alpha);
        }
        return true;
    });
}
