/*
 * Grows ice crystals out of a point and breaks them up when their time ends. One function builds a
 * crystal model and hooks the shatter function to its end; the single shard and the whole
 * glaciation both go through it and add glows, winds, cross flashes and sounds. The glaciation is
 * a timed effect: its Update first sends out winds, then places crystals one by one along a fixed
 * fan of directions, and gives each the time left so that they all break together. An unregistered
 * carrier billboard supplies the screen rectangle meanwhile.
 */
#include "effect/classes/glaciation.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/puffs.h"
#include "effect/classes/sparkles.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <cmath>
#include <numbers>
#include <string>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t ice_group = 5;
constexpr std::uint32_t ice_blue = 0xFF6464C8;

float u() {
    return velmora::random_range(0, 1);
}

// The upper limit just below 1 keeps the angle short of a full turn, which would repeat 0.
float u_angle() {
    return 2 * pi * velmora::random_range(0, 0.9999999f);
}

CBillboard* glow(const math::vec3_t& at, float size, std::uint32_t colour, double lifetime) {
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ball_02", new CBillboard(ParticleParam::Init(at, {size, size}, colour), ice_group, lifetime));
    if (made != nullptr) {
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
        made->depthTest = false;
    }
    return made;
}

void wind_pair(const math::vec3_t& at, std::uint32_t colour, double lifetime, float width) {
    SpawnWind(at, colour, lifetime, 0.4f * width, width, 2);
    SpawnWind(at, colour, lifetime, 0.2f * width, 0.7f * width, 2);
}

// Fills the fan from straight up down to the floor, which is also the order of growth. The rings
// add up to 1 + 3 + 6 + 9 + 6 = 25 entries, so a change to a ring must go with a change to
// `crystals`.
std::array<math::vec3_t, CGlaciation::crystals> fan() {
    std::array<math::vec3_t, CGlaciation::crystals> dirs{};
    dirs[0] = {0, 1, 0};
    std::size_t k = 1;
    const auto ring = [&](std::int32_t n, float elevation, float offset) {
        for (std::int32_t i = 0; i < n; ++i) {
            dirs[k++] = DirectionFromAngles(elevation, 2 * pi * static_cast<float>(i) / static_cast<float>(n) + offset);
        }
    };
    ring(3, 3 * pi / 8, 0);
    ring(6, pi / 4, pi / 3);
    ring(9, pi / 8, pi / 6);
    ring(6, 0, 0.34906587f);
    return dirs;
}

} // namespace

// Full size is reached at 15% of the lifetime and then held: t = 0.0375 gives 0.5, and 0.15 or
// more gives 1. Expects t of 0 or more.
float EaseSqrt15(double t) {
    return t < 0.15 ? static_cast<float>(std::sqrt(t / 0.15)) : 1.0f;
}

CEffectModel* MakeIceCrystal(const math::vec3_t& at, const math::vec3_t& axis, float footprint, float height,
                             double lifetime, std::int32_t shatter_count) {
    ModelParam param;
    param.pos = at;
    // The height starts at 0 and the scale track below raises it, while the footprint is the same
    // at both ends; the crystal shoots out along its axis without widening.
    param.scale = {footprint, 0, footprint};
    param.colorA = 0x006464C8;
    param.colorB = 0x006464C8;
    param.uv = {0, 0, 2, 3};
    auto* crystal = new CEffectModel(param, ice_group, lifetime);
    const std::uint32_t sides = 3 + (velmora::xorshift128_next() & 1u);
    // Without a mesh the model is deleted here and the caller gets null.
    if (!crystal->model.BuildSphereBand(sides, 2, 0, pi)) {
        delete crystal;
        return nullptr;
    }
    (void)LoadEffectTexture(crystal->texture, u"ice_00");
    crystal->endFunction = ShatterIceShard;
    crystal->endArgument = shatter_count;
    crystal->model.SetAlphaRamp(255, -240, EaseLinear);
    crystal->animAlpha.set(TrackLerp<float>, EaseOne, 1.0f);
    const float slide_u = 0.1f * u();
    const float slide_v = 0.1f + 0.2f * u();
    // The last two values repeat those of param.uv, so the texture slides over the ice without
    // stretching.
    crystal->animUV.set(TrackLerp<math::vec4_t>, EaseLinear, {slide_u, slide_v, 2, 3});
    crystal->axis = axis;
    crystal->alignToAxis = true;
    crystal->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt15, {footprint, height, footprint});
    return crystal;
}

// `count` sets how far the sparkles fly, not how many there are: two are made for any value but 0,
// which gives none. A count of 17 sends them 11.9 to 22.1 away.
bool ShatterIceShard(CEffectModel& crystal, std::int32_t count) {
    crystal.ShatterAsDrawn(13.0f, 1.0);
    if (count != 0) {
        for (int i = 0; i < 2; ++i) {
            const double lifetime = 0.7 + 0.4 * u();
            const float size = 0.6f + 0.6f * u();
            const std::uint32_t alpha = 80 + velmora::xorshift128_next() % 100;
            const float reach = (0.7f + 0.6f * u()) * static_cast<float>(count);
            const float a = u_angle();
            const float b = u_angle();
            const math::vec3_t direction = DirectionFromAngles(a, b);
            if (CBBAfter* sparkle = SpawnCrossSparkle(crystal.pos, crystal.pos + direction * reach,
                                                      (alpha << 24) | 0x006464C8u, lifetime, size)) {
                sparkle->afterLifetime = lifetime / 3;
            }
        }
    }
    return false;
}

void SpawnCrossFlash(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size, float rotation,
                     double delay) {
    if (CBillboard* star = CVertexMgr::RegisterTextured(
            u"cross_01", new CBillboard(ParticleParam::Init(position, {0, 0}, colour, {0, 0, 1, 1}, rotation),
                                        ice_group, lifetime))) {
        star->animSize.set(TrackLerp<math::vec2_t>, EaseSinHalf, {size, size});
        star->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
        star->depthTest = false;
        // A negative age holds the star back until the delay has passed; the halo gets the same,
        // so both appear together.
        star->age = -delay;
    }
    // The halo keeps the colour at a third of its alpha: 0xFF6464C8 becomes 0x556464C8.
    const std::uint32_t halo_colour = (colour & 0x00FFFFFFu) | (((colour >> 24) / 3) << 24);
    if (CBillboard* halo = CVertexMgr::RegisterTextured(
            u"circle_01", new CBillboard(ParticleParam::Init(position, {0.3f * size, 0.3f * size}, halo_colour),
                                         ice_group, lifetime))) {
        halo->animSize.set(TrackLerp<math::vec2_t>, EaseSinHalf, {0.4f * size, 0.4f * size});
        halo->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
        halo->depthTest = false;
        halo->age = -delay;
    }
}

CEffectModel* SpawnIceShard(const math::vec3_t& position, const math::vec3_t& direction, float size) {
    const float footprint = 4 * size;
    const float height = 24 * size;
    // Adding the up vector tilts the shard upwards: a level unit direction gives a lean of 45
    // degrees. A direction of {0, -1, 0} would cancel it and leave nothing to normalise.
    CEffectModel* crystal = MakeIceCrystal(position, normalize(direction + math::vec3_t{0, 1, 0}), footprint, height,
                                           0.8, math::to_int(17 * size));
    for (int i = 0; i < 2; ++i) {
        const double lifetime = 0.7 + 0.2 * RandomUnit();
        const float width = 7 * size * (0.8f + 0.4f * u());
        wind_pair(position, 0xC8FFFFFF, lifetime, width);
    }
    glow(position, 4.8f * size, 0x406464C8, 0.8);
    for (int i = 0; i < 2; ++i) {
        const float rise = velmora::random_range(0, 0.9999999f) * height;
        glow(position + math::vec3_t{0, rise, 0}, 3.2f * size, i == 0 ? 0xA0643296 : 0xA03232C8, 0.8);
    }
    const float rise = velmora::random_range(0, 0.9999999f) * height;
    const double lifetime = 1.5 + 0.7 * RandomUnit();
    SpawnCrossFlash(position + math::vec3_t{0, rise, 0}, ice_blue, lifetime, (4 + 4 * u()) * size, pi / 4, 0);
    PlaySoundEffect("ef376", 100, 0);
    PlaySoundEffect("ef051", 100, 0);
    // The delay of 0.8 s equals the crystal's lifetime, so these two sounds fall on its
    // shattering; change them together.
    PlaySoundEffect("ef095", 100, 0.8);
    PlaySoundEffect("ef376", 100, 0.8);
    return crystal;
}

const std::array<math::vec3_t, CGlaciation::crystals>& CGlaciation::Directions() {
    static const std::array<math::vec3_t, crystals> dirs = fan();
    return dirs;
}

CGlaciation::CGlaciation(const math::vec3_t& position, double duration, double delay, float size)
    : CEffect(ice_group, 1, 1, 0, newest_free_slot), duration_(duration), position_(position), size_(size) {
    // From size 1 on the rectangle is a fixed 100 by 100. Below that it starts at nothing, with
    // another pivot, and grows to 12 times the size, so 0.5 ends at 6 by 6.
    ParticleParam rect = ParticleParam::Init(position, size >= 1 ? math::vec2_t{100, 100} : math::vec2_t{0, 0},
                                             0xFFFFFFFF, {0, 0, 1, 1});
    if (size < 1) {
        rect.pivot = {0, 1};
    }
    carrier_ = std::make_unique<CBillboard>(rect, ice_group, duration);
    if (size < 1) {
        carrier_->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt15, {12 * size, 12 * size});
    }
    (void)Directions();
    // Loaded up front so that the first wind or crystal need not load them in the middle of the
    // effect.
    for (const char16_t* name : {u"ice_00", u"cross_00", u"wind_00"}) {
        textures_.PreloadTexture(name);
    }
    PlaySoundEffect("ef376", 100, delay);
    PlaySoundEffect("ef051", 100, delay);
    // Time starts below zero and reaches 0 when the delay is over.
    elapsed = -delay;
}

CGlaciation::~CGlaciation() = default;

void CGlaciation::wind() {
    const double lifetime = 0.7 + 0.2 * u();
    // Both winds share this width and the lifetime, so the inner one keeps its proportion to the
    // outer; at size 1 it lies between 19 and 28.6.
    const float k = 23.8f * size_ * (0.8f + 0.4f * u());
    SpawnWind(position_, 0xC8FFFFFF, lifetime, 0.4f * k, k, 2);
    SpawnWind(position_, 0xC8FFFFFF, lifetime, 0.2f * k, 0.7f * k, 2);
}

void CGlaciation::crystal() {
    // The count is the index into the fan, so it must be below `crystals` here; the loop in Update
    // sees to that.
    const math::vec3_t& a = Directions()[static_cast<std::size_t>(crystalCount_)];
    const float footprint = 3 * size_ * (0.8f + 0.4f * u());
    // The arcsine gives back the elevation, so steeper crystals are taller: at size 1 a level one
    // is 12 high, one at 45 degrees 18 and the upright one 24.
    const float height = 12 * size_ * (1 + std::asin(a.y) / (pi / 2));
    // Every crystal expires at the duration, however late in the growth it came.
    const double lifetime = duration_ - elapsed;
    if (MakeIceCrystal(position_, a, footprint, height, lifetime, math::to_int(17 * size_)) != nullptr) {
        for (int i = 0; i < 2; ++i) {
            // The root shifts the glows towards the tip: half of them lie beyond 0.71 of the
            // height.
            const float along = std::sqrt(velmora::random_range(0, 0.9999999f));
            glow(position_ + a * (height * along), 0.8f * footprint, i == 0 ? 0xA0643296 : 0xA06464C8, lifetime);
        }
    }
    const double flash_life = 1.5 + 0.7 * u();
    const float b1 = u_angle();
    const float b2 = u_angle();
    const math::vec3_t n = DirectionFromAngles(b1, b2);
    const float g = 1 + 0.5f * u();
    const float m = std::sqrt(velmora::random_range(0, 0.9999999f)) * 8.5f * size_ * g;
    const math::vec3_t above{position_.x, position_.y + 8.5f * size_, position_.z};
    SpawnCrossFlash(above + n * m, ice_blue, flash_life, (2 + 2 * u()) * size_, pi / 4, 0);
    // Counts even when no crystal could be made, since the closing sounds in Update wait for the
    // full number.
    ++crystalCount_;
}

bool CGlaciation::Update(double seconds) {
    if (!carrier_) {
        return false;
    }
    // A step of 0 while updates are masked out stops the carrier and makes `e0` equal to
    // `elapsed`, so the crossing test below cannot fire.
    const double d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    // The carrier is owned here and not registered, so its age has to be advanced by hand before
    // its own Update.
    carrier_->age += d;
    (void)carrier_->Update(d);
    // `elapsed` already includes this step, so this is the time at which the step began.
    const double e0 = elapsed - d;
    if (e0 < wind_until) {
        for (std::int32_t k = emission_count(elapsed, d, wind_period); k > 0; --k) {
            wind();
        }
    }
    // A long step can ask for more crystals than are left; the second condition stops at the end
    // of the fan.
    for (std::int32_t k = emission_count(elapsed, d, crystal_period); k > 0 && crystalCount_ < crystals; --k) {
        crystal();
    }
    // True only in the step that crosses the duration, so the sounds play once: with 1.3, a step
    // from 1.25 to 1.35 does it and the next does not.
    if (crystalCount_ == crystals && elapsed >= duration_ && e0 < duration_) {
        PlaySoundEffect("ef095", 100, 0);
        PlaySoundEffect("ef376", 100, 0);
        if (shatterSounds_) {
            PlaySoundEffect("ef806", 100, 0);
            PlaySoundEffect("ef803", 100, 0);
        }
    }
    // Ending on reaching the time, not only on crossing it, so a glaciation that starts late still ends.
    return elapsed < duration_ + tail;
}

void CGlaciation::AppendRects(std::vector<math::rectf_t>& rects) {
    // No rectangle during the tail, when the crystals have already ended.
    if (carrier_ && elapsed < duration_) {
        rects.push_back(carrier_->ScreenRect());
    }
}

CGlaciation* SpawnGlaciation(const EffectParam& param) {
    // Only the x scale counts, as the size; the centre is moved by one unit against z.
    return new CGlaciation(param.position - math::vec3_t{0, 0, 1}, 1.3, 0, param.scale.x);
}

} // namespace efEffect
