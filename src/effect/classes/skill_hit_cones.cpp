/*
 * Builds a directional burst out of short-lived cones, rings and sparks, and arranges such bursts
 * into a ring or a line. The burst object draws nothing itself: its update works out where a
 * moving head stood during the step and spawns separate models and primitives there, which then
 * run on their own tracks. Position, direction and length are fixed at construction, so the
 * elapsed time alone decides the head's place. The spawn functions delay a burst by setting its
 * elapsed time below zero after construction, and delay loose flashes and rings by a negative age.
 */
#include "effect/classes/skill_hit_cones.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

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

// Turns byte channels into 0 to 1 floats with alpha 0, so 30, 145, 255 becomes about 0.12, 0.57,
// 1. The ramps built from it carry no opacity, which is why each model here also gets a
// SetModelAlphas call.
color4_t bytes(float red, float green, float blue) {
    return {red / 255, green / 255, blue / 255, 0};
}

// How far along its run the head is at a moment, 0 to 1.
float run_share(double moment) {
    // The cap matters on the last frame, which may step past the run: 0.07 s gives 0.2, while 0.40
    // s gives 1 and not 1.14. There is no lower cap, so a negative moment gives a negative share.
    return static_cast<float>(std::min(CSkillHit10::run_time, moment) / CSkillHit10::run_time);
}

} // namespace

// The direction is used as given and never normalised, so a longer vector would stretch the head's
// run and push the root cones outward. A size of 1 gives a length of 12, and most extents below
// are fractions of that length.
CSkillHit10::CSkillHit10(const math::vec3_t& position, const math::vec3_t& direction, bool with_sound, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), dir_(direction), length_(12 * size),
      size_(size), withSound_(with_sound) {}

// The head covers only nine tenths of the length: with length 12 it is 5.4 units out at half the
// run and stops at 10.8.
math::vec3_t CSkillHit10::Head(double step_start, double offset) const {
    return pos_ + dir_ * (0.9f * run_share(step_start + offset) * length_);
}

bool CSkillHit10::Update(double seconds) {
    const double e = elapsed;
    // Elapsed time already includes this step, so the step runs from e0 to e; with e at 0.10 and a
    // step of 0.02, e0 is 0.08. Emissions are placed from e0 onward.
    const double e0 = e - seconds;
    // True only for the step that crosses 0.01 s, which opens the root cones and plays the sounds
    // once. A delayed burst counts up from below zero and so reaches this point after its delay.
    if (e >= 0.01 && e0 < 0.01) {
        for (int k = 0; k < 2; ++k) {
            ModelParam param;
            param.pos = pos_ + dir_ * 0.8f;
            param.scale = {0, -2, 0};
            param.colorA = 0x64C83232;
            param.colorB = 0x64C83232;
            param.uv = {0, 0, 4, 1};
            CEffectModel* cone = MakeBand(param, 0.42, 16, {.top = 1.4f, .bottom = 0.1f}, u"effect06");
            if (!cone->model.IsBuilt()) {
                continue;
            }
            // Only the width opens, from 0 to the full length; the height factor stays at -2
            // throughout.
            cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {length_, -2, length_});
            const float spin = r() * pi / 4;
            // The two cones turn opposite ways, each by its own draw of up to an eighth of a turn.
            cone->animAngle.set(TrackLerp<float>, EaseLinear, k == 0 ? spin : -spin);
            cone->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.4f);
            cone->model.SetColorRamp(bytes(200, 50, 50), bytes(255, 255, 255), EaseLinear);
            SetModelAlphas(*cone, 0x64, 0x32);
            cone->alignToAxis = true;
            cone->axis = dir_;
        }
        if (withSound_) {
            for (const char* sound : {"se910", "se911", "ef060", "ef073", "ef704"}) {
                PlaySoundEffect(sound, 100, 0);
            }
        }
    }
    // A long step can owe several cones. Each is set 0.08 s further along the run than the one
    // before, so they spread out along the path instead of piling up at one point.
    for (std::int32_t i = 0, n = emission_count(e, seconds, 0.08); i < n; ++i) {
        if (!blue_cone(e0, 0.08 * i)) {
            return false;
        }
    }
    for (std::int32_t i = 0, n = emission_count(e, seconds, 0.015); i < n; ++i) {
        wind_ring(e0, 0.01 * i);
    }
    // Splashes stop 0.05 s before the run ends. They stay at the root, so unlike the cones they
    // need no offset within the step.
    if (e < 0.3) {
        for (std::int32_t i = 0, n = emission_count(e, seconds, 0.08); i < n; ++i) {
            if (!splash()) {
                return false;
            }
        }
    }
    for (std::int32_t i = 0, n = emission_count(e, seconds, 0.045); i < n; ++i) {
        // The sparks step by the blue cones' spacing.
        const math::vec3_t head = Head(e0, 0.08 * i);
        for (int j = 0; j < 8; ++j) {
            const double lifetime = 0.2 + 0.15 * RandomUnit();
            const float spark = 0.25f + 0.1f * r();
            (void)SpawnSkillSpark(head, 0xFFC86432, lifetime, 0.5f * length_, spark, true);
        }
    }
    return e < run_time;
}

// Places one cone and one ring at the head. A false result makes Update return false too, so a
// cone that cannot be built ends the whole burst.
bool CSkillHit10::blue_cone(double step_start, double offset) {
    const float tau = run_share(step_start + offset);
    // Shrinks later cones and rings, slowly at first and quickly near the end: three quarters
    // through the run it is 0.5, so a burst of length 12 opens its cone to 6 instead of 12.
    const float left = std::sqrt(std::max(0.0f, 1 - tau));
    const math::vec3_t head = Head(step_start, offset);
    ModelParam param;
    param.pos = head;
    param.scale = {0, -1, 0};
    param.angle = r() * two_pi;
    param.colorA = 0x641E91FF;
    param.colorB = 0x641E91FF;
    param.uv = {0, 0, 6, 1};
    CEffectModel* cone = MakeBand(param, 0.37, 16, {.top = 1.0f, .bottom = 0.4f}, u"effect06");
    if (!cone->model.IsBuilt()) {
        delete cone;
        return false;
    }
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {left * length_, -1, left * length_});
    cone->animAlpha.set(TrackFade, EaseLinear, 0.35f, 0.4f);
    cone->model.SetColorRamp(bytes(30, 145, 255), bytes(255, 255, 255), EaseLinear);
    SetModelAlphas(*cone, 0x64, 0x96);
    cone->alignToAxis = true;
    cone->axis = dir_;

    auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_11", new CPrimitive(ParticleParam::Init(head - dir_ * (0.2f * size_), {0, 0}, 0xC83232C8),
                                     particle_group, static_cast<double>(0.37f), true, &dir_)));
    // The ring is optional. If it is refused the cone stays, and the method still reports success.
    if (ring != nullptr) {
        const float grown = 7.2f * size_ * left;
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {grown, grown});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.35f, 0.4f);
    }
    return true;
}

void CSkillHit10::wind_ring(double step_start, double offset) {
    const float left = std::sqrt(std::max(0.0f, 1 - run_share(step_start + offset)));
    const math::vec3_t head = Head(step_start, offset);
    const float rotation = r() * two_pi;
    // Rings left later also live for less time: 0.3 to 1 s at the start of the run, but 0.15 to
    // 0.5 s three quarters through it.
    const double lifetime = (0.3 + 0.7 * RandomUnit()) * left;
    // Gives an alpha from 100 to 149, which replaces the top byte of the colour.
    const std::uint32_t alpha = velmora::xorshift128_next() % 50 + 100;
    auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00",
        new CPrimitive(ParticleParam::Init(head, {0, 0}, gfx::with_alpha(0xC83232, alpha), {0, 0, 1, 1}, rotation),
                       particle_group, lifetime, true, &dir_)));
    if (ring != nullptr) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.75f * length_, 0.75f * length_});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.45f);
    }
}

// Spawns a column and a flat ring at the root. As with the blue cones, a column that cannot be
// built ends the burst, while a refused ring does not.
bool CSkillHit10::splash() {
    ModelParam param;
    param.pos = pos_;
    param.scale = {0.35f * length_, 0, 0.35f * length_};
    param.angle = r() * two_pi;
    param.colorA = 0x3287CDEB;
    param.colorB = 0x3287CDEB;
    param.uv = {0, 0, 3, 0.8f};
    CEffectModel* column = MakeBand(param, 0.29, 16, {.top = 1.0f, .bottom = 1.0f}, u"effect01");
    if (!column->model.IsBuilt()) {
        delete column;
        return false;
    }
    // The column narrows to nothing as it rises: for length 12 its width factor falls from 4.2 to
    // 0 while its height grows from 0 to 24.
    column->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {0, 2 * length_, 0});
    column->animUV.set(TrackLerp<math::vec4_t>, EaseSqrt, {0, 0, 1, 1});
    column->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.6f);
    column->model.SetColorRamp(bytes(135, 205, 235), bytes(200, 80, 50), EaseLinear);
    SetModelAlphas(*column, 0x32, 0x64);
    column->alignToAxis = true;
    column->axis = dir_;

    auto* ring = static_cast<CPrimitive*>(
        CVertexMgr::RegisterTextured(u"circle_11", new CPrimitive(ParticleParam::Init(pos_, {0, 0}, 0x64C89664),
                                                                  particle_group, 0.29, true, &dir_)));
    if (ring != nullptr) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.4f * length_, 0.4f * length_});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.3f);
    }
    return true;
}

CBillboard* SpawnSkillSpark(const math::vec3_t& position, std::uint32_t colour, double lifetime, float distance,
                            float size, bool depth_test) {
    const std::uint32_t alpha = velmora::xorshift128_next() % 127 + 128;
    auto* spark = new CBillboard(ParticleParam::Init(position, {size, size}, gfx::with_alpha(colour, alpha)),
                                 particle_group, lifetime);
    // Both raw draws come before registration, so a refused spark still advances the generator by
    // them; the reach and the angles are drawn only for an accepted one.
    const bool odd = (velmora::xorshift128_next() & 1) != 0;
    if (CVertexMgr::Register(spark) == nullptr) {
        return nullptr;
    }
    (void)LoadEffectTexture(spark->texture, odd ? u"ball_05" : u"ball_03");
    // For a distance of 6 the spark travels between 4.8 and 7.2 units.
    const float reach = (0.8f + 0.4f * r()) * distance;
    const float pitch = r() * two_pi;
    const float yaw = r() * two_pi;
    // This track takes the end position, not a velocity, hence the start point is added in.
    spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, position + DirectionFromAngles(pitch, yaw) * reach);
    spark->depthTest = depth_test;
    spark->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.65f);
    spark->current.color = colour & 0x00FFFFFFu;
    return spark;
}

// A size of 10 makes a burst of size 1 and so of length 12. With a delay of 0.3 the flashes start
// at ages -0.3 and -0.38, and the burst at -0.3.
CSkillHit10* SpawnSkillHitSparks(const math::vec3_t& position, float size, double delay) {
    for (int j = 0; j < 2; ++j) {
        if (CPrimitive* flash = SpawnPrimitive(u"circle_04", 0.4, position, 2 * size, 0x64FFFFFF, nullptr)) {
            flash->age = -(0.08 * j + delay);
        }
    }
    auto* burst = new CSkillHit10(position, {0, 1, 0}, true, 0.1f * size);
    burst->elapsed = -delay;
    return burst;
}

// The outer bursts stand 60 degrees apart at a distance equal to the size, each at 0.7 of it: for
// size 10 they are 10 units out and 8.4 long, against 12 for the middle one.
void SpawnSkillHitRing(const math::vec3_t& position, float size) {
    const float a = size;
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(i) * pi / 3;
        (void)SpawnSkillHitSparks(position + math::vec3_t{a * std::cos(angle), 0, a * std::sin(angle)}, 0.7f * a, 0.3);
    }
    (void)SpawnSkillHitSparks(position, a, 0);
    PlaySoundEffect("ef933", 100, 0);
    // The 0.3 matches the delay given to the six outer bursts, so these go with their start and
    // not with the middle one.
    for (const char* sound : {"ef933", "ef073", "ef704"}) {
        PlaySoundEffect(sound, 100, 0.3);
    }
    for (int j = 0; j < 2; ++j) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, position, 2 * a, 0x64C86432, nullptr)) {
            ring->age = -0.08 * j;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, position, 4 * a, 0x64FFFFFF, nullptr);
}

// The pairs stand 5, 10 and 15 units to either side, whatever the size. For size 10 their lengths
// are 9.6, 8.4 and 7.2, and they start after 0.15, 0.3 and 0.45 s.
void SpawnSkillHitLine(const math::vec3_t& position, float size) {
    (void)SpawnSkillHitSparks(position, size, 0);
    constexpr float factors[] = {0.8f, 0.7f, 0.6f};
    for (int i = 1; i <= 3; ++i) {
        for (const float side : {1.0f, -1.0f}) {
            // Of the side bursts only the nearest pair plays the hit sounds, so the outer pairs
            // add none.
            auto* burst = new CSkillHit10(position + math::vec3_t{side * 5.0f * static_cast<float>(i), 0, 0}, {0, 1, 0},
                                          i == 1, 0.1f * size * factors[i - 1]);
            burst->elapsed = -0.15 * i;
        }
    }
    PlaySoundEffect("ef933", 100, 0);
}

} // namespace efEffect
