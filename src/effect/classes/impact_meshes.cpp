/*
 * Plays directed and flat impacts by spawning short-lived meshes and ground rings from effects
 * that draw nothing themselves. On each update an effect asks emission_count how many pieces fell
 * due in the frame and builds them through the shared helpers, which set the start state and then
 * the tracks that animate it. No pointer to a spawned piece is kept, so the tracks must be
 * complete when the helper returns. In the thrust and the directed impact, a mesh that cannot be
 * built during an update ends the effect.
 */
#include "effect/classes/impact_meshes.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/cylinder_meshes.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t mesh_group = 5;

float u() {
    return velmora::random_range(0, 1);
}

// The colours of one form of the thrust. body, train and ring carry an alpha in the top byte,
// while tip, cylinder and trainTip are plain 0xRRGGBB, because the alphas of a mesh's rings are
// set separately by SetRingAlphas.
struct thrust_colours_t {
    std::uint32_t body;
    std::uint32_t tip;
    std::uint32_t cylinder;
    std::uint32_t ring;
    std::uint32_t train;
    /// The bottom of the train's cones, for the thrusts that follow their own colour there.
    std::uint32_t trainTip;
};

constexpr thrust_colours_t cool_colours{0xFF87CDEB, 0x3232C8, 0x87CDEB, 0x646464C8, 0x006464C8, 0x1E91FF};
constexpr thrust_colours_t warm_colours{0xFFFF6446, 0xC83232, 0xC85032, 0x64C89664, 0x00C86432, 0xFF6446};

// Puts one colour in both colour slots; the gradients along a mesh are set after it is built, with
// SetRingColorRamp.
ModelParam mesh_at(const math::vec3_t& at, const math::vec3_t& scale, float angle, std::uint32_t colour,
                   const math::vec4_t& uv) {
    ModelParam param;
    param.pos = at;
    param.scale = scale;
    param.angle = angle;
    param.colorA = colour;
    param.colorB = colour;
    param.uv = uv;
    return param;
}

// Turns the mesh's up axis onto the direction; a zero direction leaves it upright.
void align(CEffectModel& mesh, const math::vec3_t& direction) {
    if (length(direction) != 0) {
        mesh.alignToAxis = true;
        mesh.axis = direction;
    }
}

// A mesh whose cylinder could not be built is taken away again.
CEffectModel* cylinder_or_nothing(const ModelParam& param, double lifetime, std::uint32_t segments,
                                  C3DModel::radii_t radii, std::u16string_view texture) {
    CEffectModel* mesh = NewCylinder(param, mesh_group, lifetime, segments, radii, texture);
    if (!mesh->model.IsBuilt()) {
        // The mesh has to be deleted here, since the caller gets only a null pointer and could not
        // remove it. Callers must test for null before they add tracks.
        delete mesh;
        return nullptr;
    }
    return mesh;
}

// Spawns a disc that widens from nothing to the given size within its 0.4 s. It reports no
// failure: without a primitive there is just no ring, and the calling effect goes on.
void ground_ring(const math::vec3_t& at, const math::vec3_t& normal, std::uint32_t colour, float size) {
    // A zero direction leaves the ring flat on the ground.
    const bool turned = length(normal) != 0;
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_11", new CPrimitive(ParticleParam::Init(at, {0, 0}, colour), mesh_group, 0.4, turned, &normal)));
    if (made == nullptr) {
        return;
    }
    made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {size, size});
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.3f);
}

// The cone of the directed impacts: it shoots along the direction while it shortens.
bool impact_cone(const math::vec3_t& from, const math::vec3_t& to, const math::vec3_t& direction,
                 const math::vec3_t& scale, const math::vec3_t& end_scale, double lifetime, float bottom) {
    CEffectModel* cone = cylinder_or_nothing(mesh_at(from, scale, 0, 0xFFFF6446, {0, 0, 3, 1}), lifetime, 32,
                                             {.top = 1.2f, .bottom = bottom}, u"effect06");
    if (cone == nullptr) {
        return false;
    }
    // Position and scale run over the same lifetime with the same easing, so the cone reaches its
    // end point and its end scale together. The end scale decides whether it closes to a line, as
    // in the opening of CDirImpact, or widens, as in its waves.
    cone->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, to);
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, end_scale);
    cone->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    SetRingColorRamp(*cone, 0xFFE6B4, 0xC83232);
    SetRingAlphas(*cone, 0, 150);
    align(*cone, direction);
    return true;
}

} // namespace

CHitThrust2::CHitThrust2(const math::vec3_t& position, const math::vec3_t& direction, bool cool, float scale)
    : CHitThrust2(position, direction, cool, scale, true, cool_colours.trainTip) {}

// Lets a derived thrust leave out the sounds and choose the colour at the bottom of the train's
// cones.
CHitThrust2::CHitThrust2(const math::vec3_t& position, const math::vec3_t& direction, bool cool, float scale,
                         bool with_sound, std::uint32_t train_tip)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), dir_(direction), scale_(scale),
      cool_(cool), trainTip_(train_tip) {
    for (const char16_t* name : {u"ball_02", u"explo_00", u"circle_11", u"effect06", u"effect09"}) {
        (void)textures_.PreloadTexture(name);
    }
    if (with_sound) {
        PlaySoundEffect("ef704", 100, 0);
        PlaySoundEffect("ef933", 100, 0);
    }
}

// Both cones start 2.25 direction lengths behind the position with no width, and open to 2 * scale
// while their length stays 3 whatever the scale.
bool CHitThrust2::opening_cones() {
    const thrust_colours_t& set = cool_ ? cool_colours : warm_colours;
    const float s = scale_;
    for (int i = 0; i < 2; ++i) {
        CEffectModel* cone = cylinder_or_nothing(mesh_at(pos_ - dir_ * 2.25f, {0, 3, 0}, 0, set.body, {0, 0.01f, 2, 1}),
                                                 0.3, 16, {.top = 0.1f, .bottom = 1.4f}, u"effect06");
        if (cone == nullptr) {
            return false;
        }
        cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {2 * s, 3, 2 * s});
        // At most an eighth of a turn, drawn anew for each cone; the second turns the opposite
        // way, so the two spin against each other.
        const float turn = u() * pi / 4;
        cone->animAngle.set(TrackLerp<float>, EaseLinear, i == 0 ? turn : -turn);
        cone->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.4f);
        SetRingColorRamp(*cone, 0xFFFFFF, set.tip);
        SetRingAlphas(*cone, 100, 100);
        align(*cone, dir_);
    }
    return true;
}

bool CHitThrust2::train_cone(float g) {
    const thrust_colours_t& set = cool_ ? cool_colours : warm_colours;
    const float s = scale_;
    const math::vec3_t at = pos_ + dir_ * (3 * s * g);
    CEffectModel* cone = cylinder_or_nothing(mesh_at(at, {0, 2, 0}, 2 * pi * u(), set.train, {0, 0.01f, 6, 1}), 0.225,
                                             20, {.top = 0.4f, .bottom = 1.0f}, u"effect06");
    if (cone == nullptr) {
        return false;
    }
    // The later cones are thinner, and one from 0.35 s on would have no width.
    const float w = 2 * s * std::sqrt(std::max(0.0f, 1 - g));
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {w, 2, w});
    cone->animAlpha.set(TrackFade, EaseLinear, 0.35f, 0.4f);
    SetRingColorRamp(*cone, 0xFFFFFF, trainTip_);
    SetRingAlphas(*cone, 150, 100);
    align(*cone, dir_);
    return true;
}

bool CHitThrust2::flash_burst() {
    const thrust_colours_t& set = cool_ ? cool_colours : warm_colours;
    const float s = scale_;
    CEffectModel* flash = cylinder_or_nothing(mesh_at(pos_, {s, 0, s}, 2 * pi * u(), set.body, {0, 0.01f, 3, 0.8f}),
                                              0.2, 16, {.top = 1, .bottom = 1}, u"effect01");
    if (flash == nullptr) {
        return false;
    }
    flash->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {0, 6 * s, 0});
    flash->animUV.set(TrackLerp<math::vec4_t>, EaseSqrt, {0, 0, 1, 1});
    flash->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.6f);
    SetRingColorRamp(*flash, set.cylinder, set.cylinder);
    SetRingAlphas(*flash, 50, 100);
    align(*flash, dir_);
    ground_ring(pos_, dir_, set.ring, 1.3f * s);
    return true;
}

bool CHitThrust2::Update(double seconds) {
    const double e = elapsed;
    // The flag makes the cones open once, on the first update at or after 0.005 s.
    if (!opened_ && e >= cone_time) {
        opened_ = true;
        if (!opening_cones()) {
            return false;
        }
    }
    // Held at 1 for a frame that runs past the end, so a late cone goes no further than 3 * scale
    // direction lengths. Cones that fall due in the same frame share this value.
    const auto g = static_cast<float>(std::min(1.0, e / run_time));
    for (std::int32_t n = emission_count(e, seconds, train_period); n > 0; --n) {
        if (!train_cone(g)) {
            return false;
        }
    }
    // The limit is tested once per frame, before the loop. With 3 bursts made and 2 due, both go
    // off and the count ends at 5.
    if (ringBursts_ < burst_count) {
        // Every burst that fell due in the frame, even past the fourth.
        for (std::int32_t n = emission_count(e, seconds, burst_period); n > 0; --n) {
            if (!flash_burst()) {
                return false;
            }
            ++ringBursts_;
        }
    }
    return e < run_time;
}

// The opening cone runs from 0.5 to 2 times the scale along the direction and narrows to a line.
// Its negative y scale mirrors it along its own axis. If it cannot be built, the pulses and waves
// still follow.
CDirImpact::CDirImpact(const math::vec3_t& position, const math::vec3_t& direction, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), dir_(direction), scale_(scale) {
    const float s = scale_;
    (void)impact_cone(pos_ + dir_ * (0.5f * s), pos_ + dir_ * (2 * s), dir_, {0.3f * s, -0.5f * s, 0.3f * s},
                      {0, -2 * s, 0}, 0.56, 0);
    PlaySoundEffect("ef073", 100, 0);
    PlaySoundEffect("ef044", 100, 0);
}

bool CDirImpact::pulse() {
    const float l = 0.5f * scale_;
    const math::vec3_t at = pos_ + dir_ * (0.2f * scale_);
    CEffectModel* ring = cylinder_or_nothing(mesh_at(at, {l, 0, l}, 2 * pi * u(), 0xFF6464C8, {0, 0.01f, 3, 0.8f}), 0.4,
                                             16, {.top = 1, .bottom = 1}, u"effect01");
    if (ring == nullptr) {
        return false;
    }
    ring->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {0, 6 * l, 0});
    ring->animUV.set(TrackLerp<math::vec4_t>, EaseSqrt, {0, 0, 1, 1});
    ring->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.6f);
    SetRingColorRamp(*ring, 0x6464C8, 0x6464C8);
    SetRingAlphas(*ring, 30, 60);
    align(*ring, dir_);
    ground_ring(at, dir_, 0x646464C8, 1.3f * l);
    return true;
}

bool CDirImpact::wave() {
    const float s = scale_;
    const auto k = static_cast<float>(waves_);
    const math::vec3_t c = pos_ + dir_ * ((k + 2) * s / 8);
    const float h = (12 - k) / 12;
    return impact_cone(c + dir_ * (0.4f * s), c, dir_, {0.2f * s * h, -8 * h, 0.2f * s * h},
                       {1.2f * s * h, -2 * h, 1.2f * s * h}, 0.4, 0.6f);
}

bool CDirImpact::Update(double seconds) {
    // Pulses come before waves because the last wave returns from the function, and a pulse due in
    // the same frame would be lost.
    if (pulses_ < pulse_count) {
        for (std::int32_t n = emission_count(elapsed, seconds, pulse_period); n > 0 && pulses_ < pulse_count; --n) {
            if (!pulse()) {
                return false;
            }
            ++pulses_;
        }
    }
    for (std::int32_t n = emission_count(elapsed, seconds, wave_period); n > 0; --n) {
        if (!wave()) {
            return false;
        }
        // The eighth wave ends the effect at once, and further waves due in that frame are
        // dropped.
        if (++waves_ >= wave_count) {
            return false;
        }
    }
    return true;
}

// Makes the first ring itself, so the updates have two left to add.
CWaveImpact::CWaveImpact(const math::vec3_t& position, float radius)
    : CEffect(never_drawn_group, 1, 1, 0, back_for_layered), pos_(position), radius_(radius) {
    PlaySoundEffect("ef073", 100, 0);
    ring();
}

// Counts the ring whether or not a mesh came of it, so the effect ends even when none can be made.
void CWaveImpact::ring() {
    (void)SpawnMeshRing2(pos_, inner_colour, radius_, outer_colour, 1.0f, ring_life);
    ++emitted_;
}

bool CWaveImpact::Update(double seconds) {
    for (std::int32_t n = emission_count(elapsed, seconds, interval); n > 0; --n) {
        ring();
        // Ends with the third ring's start, not its end: that ring has its own life of 0.4 s.
        if (emitted_ >= ring_count) {
            return false;
        }
    }
    return true;
}

} // namespace efEffect
