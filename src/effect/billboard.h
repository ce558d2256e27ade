#pragma once

#include "effect/tracks.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class D3DTexture;

/// What a billboard is built from.
struct ParticleParam {
    /// World units, or pixels for a screen plane.
    math::vec3_t pos;
    /// Half extents.
    math::vec2_t size;
    /// The anchor inside the quad, -1 to 1 on each axis; 0 is the centre.
    math::vec2_t pivot;
    /// Radians, about the view axis.
    float rotation = 0;
    std::uint32_t color = 0xffffffff;
    /// Left, top, right, bottom, in 0..1 of the image.
    math::vec4_t uv{0, 0, 1, 1};

    static ParticleParam Init(math::vec3_t position, math::vec2_t size, std::uint32_t color,
                              math::vec4_t uv = {0, 0, 1, 1}, float rotation = 0);
};

/// A pre-transformed vertex, the format billboards, bolts and beams draw in.
struct effect_screen_vertex_t {
    static constexpr std::uint32_t fvf = 0x1c4;
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    std::uint32_t diffuse = 0;
    /// Its alpha is the fog factor.
    std::uint32_t specular = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(effect_screen_vertex_t) == 32);

/// A world-space vertex, the format of CPrimitive.
struct effect_world_vertex_t {
    static constexpr std::uint32_t fvf = 0x1c2;
    math::vec3_t position;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(effect_world_vertex_t) == 28);

/// The most bytes one billboard writes.
inline constexpr std::size_t billboard_vertex_bytes = 4 * sizeof(effect_screen_vertex_t);

/// A screen-facing textured quad. It is not an effect: the batcher of its group (CVertexMgr::Register) owns it,
/// ages it, runs its seven tracks and draws it with the others of its texture.
class CBillboard {
public:
    /// Flag bits.
    static constexpr std::uint32_t registered = 1;
    static constexpr std::uint32_t updated = 2;
    /// Never deleted by its batcher.
    static constexpr std::uint32_t owned_elsewhere = 4;

    /// Continue bits: which tracks go on after the lifetime.
    enum : std::uint32_t {
        keep_pos = 2,
        keep_size = 4,
        keep_pivot = 8,
        keep_rotation = 16,
        keep_color = 32,
        keep_alpha = 64,
        keep_uv = 128,
    };

    CBillboard(const ParticleParam& param, std::int32_t group, double lifetime);
    CBillboard(const CBillboard&) = default;
    CBillboard& operator=(const CBillboard&) = delete;
    virtual ~CBillboard();

    /// Runs the tracks; false once the billboard has ended. The age has been advanced already.
    virtual bool Update(double seconds);
    /// Draws this billboard alone.
    virtual bool DrawSelf();
    /// Writes its vertices; 0 when it is not to be drawn this pass.
    virtual std::size_t BuildVertices(std::byte* out) const;
    [[nodiscard]] virtual std::uint32_t GetFVF() const { return effect_screen_vertex_t::fvf; }
    [[nodiscard]] virtual std::uint32_t GetStride() const { return sizeof(effect_screen_vertex_t); }
    /// In the current position's units.
    [[nodiscard]] virtual math::rectf_t ScreenRect() const;

    /// The colour to draw: premultiplied in group 6.
    [[nodiscard]] std::uint32_t DrawColor(std::uint32_t color) const;
    /// The bits of every colour that its vertices are drawn with, or-ed together.
    [[nodiscard]] virtual std::uint32_t DrawnColorBits() const { return DrawColor(current.color); }
    /// Texture coordinates scaled to the part of the texture that holds the image.
    [[nodiscard]] math::vec4_t TextureRect() const;

    std::int32_t index = -1;
    std::int32_t group;
    ParticleParam initial;
    double lifetime;
    float initialAlpha;
    std::uint32_t flags = 0;
    std::uint32_t updateMask;
    std::uint32_t drawMask = 1;
    /// Negative while a start delay runs.
    double age = 0;
    /// Multiplies the frame time.
    double timeScale = 1.0;
    std::shared_ptr<D3DTexture> texture;
    bool depthTest = true;
    ParticleParam current;

    track_t<math::vec3_t> animPos;
    track_t<math::vec2_t> animSize;
    track_t<math::vec2_t> animPivot;
    track_t<float> animRotation;
    /// Runs on the initial colour as r, g, b, a in 0..1.
    track_t<math::vec4_t> animColor;
    /// Runs on the initial alpha in 0..1.
    track_t<float> animAlpha;
    track_t<math::vec4_t> animUV;
    std::uint32_t keepMask = 0;

protected:
    /// One track, and whether it wants to go on.
    bool run_track(std::uint32_t bit);
};

/// A world-space quad. Unless it is axial it lies in the x-z plane (its normal is +Y), and the flags turn that normal:
/// with `useNormal` onto `normal`, spun by the rotation; without it the quad spins about `normal`. An axial quad
/// keeps `normal` as its long axis and turns about it towards the viewer.
class CPrimitive : public CBillboard {
public:
    CPrimitive(const ParticleParam& param, std::int32_t group, double lifetime, bool use_normal = false,
               const math::vec3_t* normal = nullptr);

    bool DrawSelf() override;
    std::size_t BuildVertices(std::byte* out) const override;
    [[nodiscard]] std::uint32_t GetFVF() const override { return effect_world_vertex_t::fvf; }
    [[nodiscard]] std::uint32_t GetStride() const override { return sizeof(effect_world_vertex_t); }

    [[nodiscard]] math::matrix_t WorldMatrix() const;

    math::vec3_t normal{0, 1, 0};
    bool useNormal = false;
    bool faceAxis = false;
};

/// One textured triangle in the world, from a shattered mesh.
class CTriangle : public CBillboard {
public:
    CTriangle(const ParticleParam& param, std::int32_t group, double lifetime, bool use_normal = false,
              const math::vec3_t* normal = nullptr);

    bool DrawSelf() override;
    std::size_t BuildVertices(std::byte* out) const override;
    [[nodiscard]] std::uint32_t DrawnColorBits() const override;

    math::vec3_t corners[3];
    math::vec2_t uvs[3];
    std::uint32_t colors[3] = {0xffffffff, 0xffffffff, 0xffffffff};
    bool useNormal = false;
    math::vec3_t normal{0, 1, 0};
};

/// A quad in screen pixels, or at the projection of its position when `project` is set; not scaled by depth.
class C2DPlane : public CBillboard {
public:
    C2DPlane(const ParticleParam& param, std::int32_t group, double lifetime, bool project = false);
    std::size_t BuildVertices(std::byte* out) const override;

    bool project;
};

/// A billboard that leaves still copies of itself behind, one each interval.
class CBBAfter : public CBillboard {
public:
    CBBAfter(const ParticleParam& param, std::int32_t group, double lifetime, double after_lifetime);
    CBBAfter(const ParticleParam& param, std::int32_t group, double lifetime)
        : CBBAfter(param, group, lifetime, lifetime) {}
    bool Update(double seconds) override;
    virtual bool SpawnAfterImage();

    double afterInterval = static_cast<double>(0.1f);
    double afterLifetime;
};

/// Steps through the cells of a sprite sheet.
struct SpriteAnim {
    /// 1 loops, 2 holds the last frame, anything else goes back to the first.
    std::int32_t mode = 1;
    double duration = 1;
    /// Fractions of the sheet.
    float cellWidth = 1;
    float cellHeight = 1;
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    std::int32_t frameCount = 1;
    std::int32_t firstFrame = 0;
    ease_fn curve = EaseLinear;

    /// The cell at that age; false for a sheet without columns or frames, or a period of 0.
    [[nodiscard]] bool CellRect(double age, math::vec4_t& cell) const;
};

/// Maps the billboard's rectangle onto the current cell; false when the sheet has no cell to show.
[[nodiscard]] bool ApplySpriteCell(const SpriteAnim& anim, double age, const math::vec4_t& rect, math::vec4_t& out);

class CBBSprite : public CBillboard {
public:
    using CBillboard::CBillboard;
    bool Update(double seconds) override;

    SpriteAnim anim;
};

class CPRSprite : public CPrimitive {
public:
    using CPrimitive::CPrimitive;
    bool Update(double seconds) override;

    SpriteAnim anim;
};
