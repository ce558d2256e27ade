#pragma once

#include "effect/color.h"
#include "effect/effect.h"
#include "effect/tracks.h"
#include "foundation/files/file_kinds.h"
#include "platform/graphics/states.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix.h"
#include "platform/math/plane.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CFieldMap;
class D3DObject;
class D3DTexture;

namespace gfx {
class vertex_buffer_t;
class index_buffer_t;
} // namespace gfx

/// A mesh vertex: position, colour, texture coordinates.
struct effect_mesh_vertex_t {
    static constexpr std::uint32_t fvf = 0x142;
    math::vec3_t position;
    std::uint32_t diffuse = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(effect_mesh_vertex_t) == 24);

/// Vertices for the device, of one format, in main memory until they are drawn.
struct CBasicVertexBuffer {
    /// A new buffer of that many vertices, the old one let go; false when none could be made.
    bool Create(std::size_t count);

    std::shared_ptr<gfx::vertex_buffer_t> buffer;
    std::size_t count = 0;
    std::uint32_t fvf = effect_mesh_vertex_t::fvf;
    std::uint32_t stride = sizeof(effect_mesh_vertex_t);
};

/// 16-bit indices for the device.
struct CBasicIndexBuffer {
    bool Create(std::size_t count);

    std::shared_ptr<gfx::index_buffer_t> buffer;
    std::size_t count = 0;
};

/// The buffers of one procedural mesh, drawn as a list of triangles.
struct CMeshBuffers {
    /// New sizes, keeping what fits of the old contents; a count of 0 lets the buffer go.
    bool Resize(std::size_t vertex_count, std::size_t index_count);
    /// False on the first failure.
    bool Draw();

    std::int32_t primitiveType = D3DPT_TRIANGLELIST;
    CBasicVertexBuffer vertices;
    CBasicIndexBuffer indices;
};

/// A grid of rings by segments in one vertex and one 16-bit index buffer: a cylinder, cone or band of a sphere.
/// Vertex (ring r, segment s) is at r (segments + 1) + s; the last column repeats the first with u = 1.
class C3DModel {
public:
    /// The most vertices that 16-bit indices reach.
    static constexpr std::size_t max_vertices = 65536;

    C3DModel();
    C3DModel(const C3DModel&) = delete;
    C3DModel& operator=(const C3DModel&) = delete;
    virtual ~C3DModel();

    /// False, and nothing made, without segments or rings or for more vertices than 16-bit indices reach.
    bool Create(std::uint32_t segments, std::uint32_t rings);
    /// The radii of a cylinder's rows, named because callers have ordered them both ways:
    /// `BuildCylinder(16, {.top = 1, .bottom = 2})`.
    struct radii_t {
        float top = 1;
        float bottom = 1;
    };
    /// One ring of unit height from the top row (y 1, v 0) to the bottom row (y 0, v 1); equal radii give a
    /// cylinder, different ones a cone or funnel.
    bool BuildCylinder(std::uint32_t segments, radii_t radii);
    /// The band of a unit sphere between two latitudes, in radians.
    bool BuildSphereBand(std::uint32_t segments, std::uint32_t rings, float first_latitude, float last_latitude);
    /// Each ring's colour from the first to the last by the curve.
    bool SetColorRamp(const color4_t& first, const color4_t& last, ease_fn ease);
    /// Each ring's alpha from a to b (0..255) by the curve.
    bool SetAlphaRamp(std::int32_t a, std::int32_t b, ease_fn ease);
    /// Every vertex's colour, or alpha.
    void SetColor(std::uint32_t color);
    void SetAlpha(std::int32_t alpha);
    bool Draw();
    /// Breaks the mesh into one flying CTriangle a face.
    bool Shatter(std::u16string_view texture, std::int32_t group, const math::matrix_t* world,
                 const math::matrix_t* texture_matrix, float speed, double lifetime);

    [[nodiscard]] bool IsBuilt() const { return buffers_ && buffers_->vertices.buffer; }
    [[nodiscard]] std::size_t VertexCount() const { return buffers_ ? buffers_->vertices.count : 0; }
    [[nodiscard]] std::size_t IndexCount() const { return buffers_ ? buffers_->indices.count : 0; }
    [[nodiscard]] std::span<const effect_mesh_vertex_t> Vertices() const;
    [[nodiscard]] std::span<const std::uint16_t> Indices() const;

    std::uint32_t segments = 0;
    std::uint32_t rings = 0;
    /// Written into new vertices.
    std::uint32_t color = 0xffffffff;

private:
    [[nodiscard]] std::span<effect_mesh_vertex_t> edit_vertices();

    [[nodiscard]] std::span<std::uint16_t> edit_indices();

    std::unique_ptr<CMeshBuffers> buffers_;
};

/// What a CEffectModel starts from.
struct ModelParam {
    math::vec3_t pos;
    math::vec3_t scale{1, 1, 1};
    /// Radians about the model's axis.
    float angle = 0;
    /// Of the first ring and of the last.
    std::uint32_t colorA = 0xffffffff;
    std::uint32_t colorB = 0xffffffff;
    /// Left, top, right, bottom; beyond 1 the texture repeats.
    math::vec4_t uv{0, 0, 1, 1};
};

/// An effect that draws one procedural mesh with its own transform, texture scroll and seven tracks. It enters the
/// table at once; the creating effect then builds the mesh.
class CEffectModel : public CEffect {
public:
    /// Called once the lifetime is over; true keeps the effect.
    using end_fn = bool (*)(CEffectModel& model, std::int32_t argument);

    CEffectModel(const ModelParam& param, std::int32_t group, double lifetime);
    bool Update(double seconds) override;
    bool Draw() override;
    [[nodiscard]] math::matrix_t WorldMatrix() const;
    /// The texture's scroll as it is drawn: the uv rectangle's size as a scale, its corner as an offset.
    [[nodiscard]] math::matrix_t TextureMatrix() const;
    /// Breaks the mesh into flying triangles in its own group, keeping the texture placement and orientation of its
    /// drawing; the pieces take the texture by its file name without folder or extension.
    bool ShatterAsDrawn(float speed, double lifetime);

    ModelParam initial;
    double lifetime;
    C3DModel model;
    std::shared_ptr<D3DTexture> texture;
    math::vec3_t pos;
    math::vec3_t scale;
    math::vec3_t axis{0, 1, 0};
    float angle;
    std::uint32_t colorA;
    std::uint32_t colorB;
    math::vec4_t uv;
    ease_fn colorEase = EaseLinear;
    ease_fn alphaEase = EaseLinear;
    /// Turns the mesh's up axis towards the viewer.
    bool faceCamera = false;
    /// Spins about +Y, then turns +Y onto the axis.
    bool alignToAxis = false;
    bool cullBack = false;
    bool depthTest = true;
    bool clip = false;
    math::plane_t clipPlane{};
    std::uint32_t addressMode = 1;
    end_fn endFunction = nullptr;
    std::int32_t endArgument = 0;

    track_t<math::vec3_t> animPos;
    track_t<math::vec3_t> animScale;
    track_t<float> animAngle;
    track_t<math::vec4_t> animUV;
    /// Run on the initial colours as r, g, b, a in 0..1.
    track_t<math::vec4_t> animColorA;
    track_t<math::vec4_t> animColorB;
    /// Run on 1.0; it scales both colours' alpha.
    track_t<float> animAlpha;

private:
    void apply_colors(std::uint32_t a, std::uint32_t b);
    void apply_alphas(std::int32_t a, std::int32_t b);
};

/// An X-file field model loaded for an effect, with its fade.
struct CEffectMesh {
    std::shared_ptr<CFieldMap> model;
    math::box_t box;
    float alphaA = 1;
    float alphaB = 1;
    /// 0 x, 1 y, 2 z.
    std::int32_t axis = 1;
    /// Null for one alpha over the whole model.
    ease_fn ease = nullptr;

    /// One opacity for every vertex, applied when it changes.
    void SetAlpha(float alpha);
    /// An opacity that runs from a at the bottom of the box to b at its top.
    void SetAlphaGradient(float a, float b);

private:
    void apply();
};

/// "mesh\effect\NAME.x" and the like: the live copy of that file unless `skip_cache`, else a new load.
bool LoadEffectMesh(CEffectMesh& holder, std::u16string_view name, FILE_KIND kind, bool skip_cache);
/// Forwards to the model's object.
void SetEffectModelAnimation(CEffectMesh& holder, std::string_view animation);
void SetEffectModelAnimation(D3DObject& object, std::string_view animation);
