/*
 * Runs a model that falls from the sky and lands with an impact, and provides one-shot spawners
 * for a splash, musical notes and pillars of light. CCorvoStrike derives its whole pose from
 * elapsed in each Update, through a fall, a squash and a fade, and calls SpawnStrikeImpact in the
 * update in which it lands. The spawners set up their parts once and leave them to run. Timing is
 * done by shifting clocks: a negative elapsed or age delays a part, and a positive one starts it
 * partway through its life.
 */
#include "effect/classes/falling_strike.h"

#include "device/model/model.h"
#include "effect/billboard.h"
#include "effect/classes/fire_rain.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/smoke.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"
#include "field/map/field_map.h"
#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float two_pi = 2 * pi;
constexpr std::int32_t particle_group = 5;

float r() {
    return UnitDraw();
}

// Gives null when the mesh has no model. The constructor and Update both test for that, so a
// failed load ends the strike at its first update, without an impact.
CModel* strike_model(const CEffectMesh& mesh) {
    return mesh.model ? mesh.model->model().get() : nullptr;
}

} // namespace

// The falling strike

CCorvoStrike::CCorvoStrike(const math::vec3_t& position, float scale, float angle)
    : CEffect(never_drawn_group, 1, 1, 0, back_for_layered), modelScale_(scale / 7), size_(scale), pos_(position),
      yaw_(angle + pi), placedScale_{0, 0, 0}, placedHeight_(position.y + drop_height) {
    (void)LoadEffectMesh(mesh_, u"effect\\obj033", FILE_KIND::mesh, true);
    // Invisible until its first update places it.
    if (CModel* model = strike_model(mesh_)) {
        model->SetMatrix(math::matrix_t::transformation({0, 0, 0}, math::quat_t::rotation_axis({0, 1, 0}, yaw_),
                                                        pos_ + math::vec3_t{0, drop_height, 0}));
    }
    PlaySoundEffect("ef70z", 100, 0);
}

CCorvoStrike::~CCorvoStrike() = default;

bool CCorvoStrike::Update(double seconds) {
    CModel* model = strike_model(mesh_);
    const double e = elapsed;
    if (model == nullptr || e >= fall_time + squash_time + fade_time) {
        return false;
    }
    // The fall is linear: p reaches 1 at fall_time and stays there, so the model rests at pos_.y
    // through the squash and the fade.
    const double p = std::min(1.0, e / fall_time);
    const float y = pos_.y + static_cast<float>(1 - p) * drop_height;
    const float s = modelScale_;
    math::vec3_t scale{s, s, s};
    // The squash is half a sine wave over the first 0.7 of squash_time. At its peak q is 1, which
    // makes the model twice as wide and half as high. q is 0 at both ends, so the shape joins the
    // normal scale without a jump, and the last 0.3 of squash_time is spent at rest.
    if (e >= fall_time && e < fall_time + 0.7 * squash_time) {
        const auto q = static_cast<float>(std::sin(pi * (e - fall_time) / (0.7 * squash_time)));
        scale = {s * (1 + q), s * (0.5f + 0.5f * (1 - q)), s * (1 + q)};
    }
    placedScale_ = scale;
    placedHeight_ = y;
    model->SetMatrix(
        math::matrix_t::transformation(scale, math::quat_t::rotation_axis({0, 1, 0}, yaw_), {pos_.x, y, pos_.z}));
    if (e >= fall_time + squash_time) {
        // Alpha falls from 1 to 0 over fade_time; before the squash has ended it is left
        // untouched.
        mesh_.SetAlpha(static_cast<float>(1 - (e - fall_time - squash_time) / fade_time));
    }
    // The landing is the one update whose time span contains fall_time, so the impact does not
    // repeat while the model stays on the ground. By then p is 1, so y equals pos_.y.
    if (e >= fall_time && e - seconds < fall_time) {
        SpawnStrikeImpact({pos_.x, y, pos_.z}, size_);
    }
    return true;
}

void SpawnStrikeImpact(const math::vec3_t& position, float size) {
    for (int i = 0; i < 2; ++i) {
        auto* smoke =
            new CSmoke(position + math::vec3_t{0, 0.175f * size, 0}, 0.7f * size, 0xA0F0F0F0, nullptr, 0.015, 1.0f, 0);
        // The smoke starts 0.4 s into its life, so it is already under way when the strike lands.
        smoke->elapsed = 0.4;
    }
    for (int i = 0; i < 2; ++i) {
        if (CEffectModel* ring = SpawnMeshRing2(position, 0x506464C8, 2 * size, 0x64C85032, 1.0f, 0.7)) {
            ring->elapsed = -0.07 * i;
        }
    }
    for (const char* sound : {"ef060", "ef061", "ef803"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

// The splash

void SpawnSplashImpact(const math::vec3_t& position, float size) {
    const float s = size;
    const math::vec3_t up{0, 1, 0};
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < 3; ++j) {
            // Two rounds of three give starts at 0, 0.05, 0.1, 0.2, 0.25 and 0.3 s. Burst and ring
            // of one pass share t, so they appear together.
            const double t = 0.05 * j + 0.2 * k;
            ModelParam param;
            param.pos = position;
            param.scale = {0, 1.6f * s, 0};
            param.angle = r() * two_pi;
            param.colorA = 0x3287CDEB;
            param.colorB = 0x3287CDEB;
            param.uv = {0, 0, 3, 0.8f};
            CEffectModel* burst = MakeBand(param, 0.4, 16, {.top = 1.0f, .bottom = 1.0f}, u"effect01");
            if (!burst->model.IsBuilt()) {
                // A burst without its mesh would only stand in the table; the round goes on with its ring.
                delete burst;
            } else {
                // The band starts with no width and 1.6 times the size in height, then opens
                // outwards while it sinks to 0.2 of the size.
                burst->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {0.4f * s, 0.2f * s, 0.4f * s});
                burst->animUV.set(TrackLerp<math::vec4_t>, EaseSqrt, {0, 0, 1, 1});
                burst->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.6f);
                burst->model.SetColorRamp({135 / 255.0f, 205 / 255.0f, 235 / 255.0f, 0},
                                          {200 / 255.0f, 80 / 255.0f, 50 / 255.0f, 0}, EaseLinear);
                // Both ends of the colour ramp above carry alpha 0; the band's two alphas, 50 and
                // 100, are given separately here.
                SetModelAlphas(*burst, 0x32, 0x64);
                burst->axis = up;
                burst->alignToAxis = true;
                burst->elapsed = -t;
            }
            auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
                u"circle_11",
                new CPrimitive(ParticleParam::Init(position, {0, 0}, 0x64C89664), particle_group, 0.29, true, &up)));
            if (ring != nullptr) {
                ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.5f * s, 0.5f * s});
                ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.3f);
                ring->age = -t;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (CEffectModel* ring = SpawnMeshRing2(position, 0x506464C8, 1.5f * s, 0x64C85032, 1.0f, 0.7)) {
            ring->elapsed = -0.07 * i;
        }
    }
    for (int i = 0; i < 2; ++i) {
        auto* smoke =
            new CSmoke(position + math::vec3_t{0, 0.0625f * s, 0}, 0.5f * s, 0x78F0F0F0, nullptr, 0.012, 1.0f, 0);
        smoke->elapsed = 0.2;
    }
    for (const char* sound : {"se910", "ef060", "ef073"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

// Notes and pillars

void SpawnMusicalNote(const math::vec3_t& position, std::int32_t index, float size) {
    // The remainder of a negative number is negative in C++, so 16 is added before the second
    // remainder: -1 gives 15 and 17 gives 1.
    const std::int32_t cell = ((index % 16) + 16) % 16;
    // The draw less 1 is not positive, so the target lies at or below the start, by up to one
    // size.
    const math::vec3_t target = position + math::vec3_t{0, (r() - 1) * size, 0};
    const float n = (0.8f + 0.2f * r()) * size;
    const float m = (1.1f + 0.4f * r()) * n;
    const float rotation = r() * 0.6283f - 0.3142f;
    // The texture is a grid of four by four cells, counted row by row: cell 6 is column 2 of row
    // 1, so its corner is at 0.5, 0.25.
    const float a = 0.25f * static_cast<float>(cell % 4);
    const float b = 0.25f * static_cast<float>(cell / 4);
    CBillboard* note =
        RegisterBillboard(ParticleParam::Init(position, {n, n}, 0xFFFFFFFF, {a, b, a + 0.25f, b + 0.25f}, rotation), 2,
                          static_cast<double>(0.8f), u"musical01");
    if (note == nullptr) {
        return;
    }
    note->animPos.set(TrackLerp<math::vec3_t>, EaseAbsSinFull, target);
    note->animSize.set(TrackLerp<math::vec2_t>, EaseAbsSinDouble, {m, m});
    note->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
}

CEffectModel* SpawnPillarRing(const math::vec3_t& position, std::uint32_t colour, float radius, float height,
                              float top_radius, std::int32_t group, double lifetime, double delay) {
    ModelParam param;
    param.pos = position;
    param.scale = {0, 0, 0};
    param.colorA = colour;
    param.colorB = colour;
    param.uv = {0, 0, 4, 1};
    auto* ring = new CEffectModel(param, group, lifetime);
    // The result is not null even when the cylinder cannot be built; such a ring comes back
    // without texture, tracks or delay, so a caller that relies on the shape has to check the
    // model.
    if (!ring->model.BuildCylinder(12, {.top = top_radius, .bottom = 1.0f})) {
        return ring;
    }
    ring->model.SetColorRamp(FloatsFromColor(colour), FloatsFromColor(colour), EaseLinear);
    (void)LoadEffectTexture(ring->texture, u"effect01");
    // One alpha is 0 and the other is the colour's own, so the wall fades out towards one end:
    // 0xFF5AC8FF gives 0 and 255.
    SetModelAlphas(*ring, 0, static_cast<std::int32_t>(colour >> 24));
    ring->animScale.set(TrackHump, EaseLinear, {radius, height, radius});
    ring->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
    // Group 2 rings keep their back faces, so the far inner wall shows through as well.
    ring->cullBack = group != 2;
    ring->elapsed = -delay;
    return ring;
}

void SpawnPillarBurst(const math::vec3_t& position, float size, double delay) {
    const float s = size;
    struct ring_t {
        std::uint32_t colour;
        float radius;
        float height;
        std::int32_t group;
    };
    // Two shapes, a narrow tall one and a wide low one, are each made twice: in blue for group 2
    // and in faint white for group 5. All four share the delay and so grow in step.
    for (const ring_t& ring : {ring_t{0xFF5AC8FF, 0.8f * s, 8 * s, 2}, ring_t{0xFF5AC8FF, s, 4 * s, 2},
                               ring_t{0x40FFFFFF, 0.8f * s, 8 * s, 5}, ring_t{0x40FFFFFF, s, 4 * s, 5}}) {
        (void)SpawnPillarRing(position, ring.colour, ring.radius, ring.height, 1.0f, ring.group, 0.5, delay);
    }
    (void)SpawnBallisticBurst(u"ball_03", position, 1.2f * s, 8 * s, 0.2f * s, 0x6487CDEB, particle_group, 12, false,
                              delay);
    for (int j = 0; j < 6; ++j) {
        // Each wind draws its own width factor, and both of its sizes scale with it: with w = 1
        // they are 0.5 and 2.
        const float w = (0.8f + 0.4f * r()) * s;
        if (CPrimitive* wind = SpawnWind(position + math::vec3_t{0, 0.1f, 0}, j % 2 == 1 ? 0xA087CDEB : 0xA0FFFFFF, 0.6,
                                         0.5f * w, 2 * w, particle_group)) {
            // The first wind starts 0.25 s after the rings, halfway through their 0.5 s, and the
            // sixth at 0.65 s, when the rings are over. The delay is added here too, so the whole
            // burst shifts as one.
            wind->age = -(0.25 + delay + 0.08 * j);
        }
    }
}

} // namespace efEffect
