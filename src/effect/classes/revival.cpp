/*
 * Plays a timed burst of light round a point, with every length in time divided by the speed. The
 * constructor preloads the textures and stores its arguments; nothing is drawn until Update runs.
 * The first Update makes the sound, the ring and the column, and later ones add shafts and motes
 * as the elapsed time reaches them. Particles go to the vertex manager with their own lifetimes
 * and animations, so this class keeps no pointer to them, just the count of shafts made.
 */
#include "effect/classes/revival.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t glow_group = 5;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

CRevival::CRevival(const math::vec3_t& centre, float size, std::int32_t rays, float spread, double speed)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size),
      rays_(std::clamp(rays, 0, max_rays)), spread_(spread), speed_(speed) {
    textures_.PreloadTexture(u"circle_11");
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"ball_02");
}

bool CRevival::Update(double seconds) {
    // A speed of 0 would never end; NaN neither.
    if (!(speed_ > 0)) {
        return false;
    }
    if (!started_) {
        started_ = true;
        open();
    }
    // Catches up after a long frame: at speed 1 and 0.25 s elapsed, shafts 0, 1 and 2 are due (0,
    // 0.1 and 0.2 s) and the loop stops at 0.3.
    while (rays_made_ < rays_ && elapsed * speed_ >= rays_made_ * ray_gap) {
        ray();
        // The count goes up after the call because ray() reads it as the index of the shaft it
        // places.
        ++rays_made_;
    }
    // Dividing the period by the speed keeps the number of motes per revival steady: at speed 2
    // they come every 0.025 s for 0.75 s.
    const std::int32_t motes = emission_count(elapsed, seconds, mote_period / speed_);
    for (std::int32_t i = 0; i < motes; ++i) {
        mote();
    }
    return elapsed * speed_ < run_time;
}

void CRevival::open() {
    PlaySoundEffect("ef107", 100, 0);
    const double life = run_time / speed_;
    const math::vec3_t up{0, 1, 0};
    // The cast back is sound because the object handed in was made as a CPrimitive.
    auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_11", new CPrimitive(ParticleParam::Init(centre_ + math::vec3_t{0, 0.05f, 0}, {0, 0}, colour),
                                     glow_group, life, true, &up)));
    if (ring != nullptr) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {2 * size_, 2 * size_});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
        ring->depthTest = true;
    }
    CBillboard* column = CVertexMgr::RegisterTextured(
        u"ball_03",
        new CBillboard(ParticleParam::Init(centre_ + math::vec3_t{0, 2.5f * size_, 0}, {size_, 3 * size_}, colour),
                       glow_group, life));
    if (column != nullptr) {
        column->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.6f);
    }
}

void CRevival::ray() {
    // Shafts are spaced evenly: with 8 rays, number 2 stands at a quarter turn. The test for 0
    // guards the division.
    const float angle = rays_ > 0 ? static_cast<float>(rays_made_) * (two_pi / static_cast<float>(rays_)) : 0;
    const math::vec3_t foot = centre_ + math::vec3_t{spread_ * std::cos(angle), 0, spread_ * std::sin(angle)};
    const double life = 0.6 / speed_;
    CBillboard* shaft = CVertexMgr::RegisterTextured(
        u"ball_02", new CBillboard(ParticleParam::Init(foot, {0.2f * size_, 0}, colour), glow_group, life));
    if (shaft == nullptr) {
        return;
    }
    // It stretches upward from its foot: its centre rises by as much as it grows.
    const float reach = 2.5f * size_;
    // For size 2 the reach is 5, so position and size both gain 5 and the lower end stays on the
    // foot.
    shaft->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, foot + math::vec3_t{0, reach, 0});
    shaft->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.2f * size_, reach});
    shaft->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.5f);
}

void CRevival::mote() {
    const float angle = two_pi * unit_draw();
    // The square root spreads motes evenly over the disc; a plain draw would crowd them at the
    // centre. A draw of 0.25 lands at half the radius.
    const float reach = size_ * std::sqrt(unit_draw());
    const math::vec3_t from = centre_ + math::vec3_t{reach * std::cos(angle), 0, reach * std::sin(angle)};
    const double life = 0.8 / speed_;
    const float size = (0.1f + 0.1f * unit_draw()) * size_;
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ball_02", new CBillboard(ParticleParam::Init(from, {size, size}, colour), glow_group, life));
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, from + math::vec3_t{0, 4 * size_, 0});
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
}

} // namespace efEffect
