/*
 * Makes a black hole effect and two one-off shells of sparks. CBlackHole keeps two clocks: elapsed
 * picks the one frame in which the lightning and glows are spawned, while the hidden billboard
 * rect_ decides when the effect ends and which screen rectangle it reports. The sphere and the
 * halo have no object of their own: they place their sparks, add the same flickering rings and
 * leave them to their lifetimes.
 */
#include "effect/classes/black_hole.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "platform/math/matrix.h"

#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t hole_group = 5;
constexpr std::int32_t glow_group = 6;
constexpr double spark_moment = 0.01;

// Full or nothing, anew on every call.
float EaseBlink(double) {
    // The time is ignored and the low bit of the random generator decides, so rings on the same
    // track flicker apart from each other. Each call also moves the generator on by one draw.
    return (velmora::xorshift128_next() & 1) == 0 ? 1.0f : 0.0f;
}

CBillboard* ring(std::u16string_view texture, double lifetime, const math::vec3_t& at, float size, std::uint32_t colour,
                 std::int32_t group) {
    return CVertexMgr::RegisterTextured(texture,
                                        new CBillboard(ParticleParam::Init(at, {size, size}, colour), group, lifetime));
}

constexpr std::array<std::uint32_t, 7> shell_colours{0xE6C83232, 0xFF3232C8, 0xA064F064, 0xA0969632,
                                                     0xF0643296, 0xB4C86432, 0};

void flickering_rings(const math::vec3_t& centre, float scale, std::uint32_t colour, double lifetime, double age,
                      bool depth_test) {
    for (int i = 0; i < 3; ++i) {
        if (CBillboard* made = ring(u"circle_11", lifetime, centre, scale, colour, hole_group)) {
            made->animAlpha.set(TrackFade, EaseBlink, 0.0f, 1.0f);
            made->depthTest = depth_test;
            made->age = age;
        }
    }
}

} // namespace

CBlackHole::CBlackHole(const math::vec3_t& position, double start_time, float size, double duration)
    : CEffect(hole_group, 1, 1, 0, newest_free_slot), duration_(std::isfinite(duration) && duration > 0 ? duration : 0),
      position_(position), size_(size) {
    elapsed = start_time;
    // The billboard gets the checked duration_, not the argument, and grows to the same size by
    // the same easing as the "circle_02" glows, so the reported rectangle follows what is seen.
    rect_ = std::make_unique<CBillboard>(ParticleParam::Init(position, {0, 0}, 0xFFFFFFFF), hole_group, duration_);
    rect_->animSize.set(TrackLerp<math::vec2_t>, EaseRoot16, {size, size});
}

// Defined here because the header only declares CBillboard, and unique_ptr needs the complete type
// to delete it.
CBlackHole::~CBlackHole() = default;

bool CBlackHole::Update(double seconds) {
    if (!rect_) {
        return false;
    }
    const double d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    // True only for a frame that starts before 0.01 s and ends at or after it, such as one from
    // 0.005 to 0.021. While the update bit is off d is 0, so the test cannot pass and rect_ gets
    // no time.
    if (!sparked_ && elapsed >= spark_moment && elapsed - d < spark_moment) {
        sparked_ = true;
        SpawnThunderBall(position_, 1.1f * size_, size_ / 15, true, duration_);
        if (CBillboard* swell = ring(u"circle_19", duration_, position_, 0, 0xB4643296, hole_group)) {
            swell->animSize.set(TrackLerp<math::vec2_t>, EaseRoot16, {1.4f * size_, 1.4f * size_});
            swell->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.8f);
            swell->depthTest = false;
        }
        for (int i = 0; i < 2; ++i) {
            if (CBillboard* glow = ring(u"circle_02", duration_, position_, 0, 0xFFFFFFFF, glow_group)) {
                glow->animSize.set(TrackLerp<math::vec2_t>, EaseRoot16, {size_, size_});
                glow->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.8f);
                glow->depthTest = false;
            }
        }
    }
    rect_->age += d;
    return rect_->Update(d);
}

void CBlackHole::AppendRects(std::vector<math::rectf_t>& rects) {
    if (rect_) {
        rects.push_back(rect_->ScreenRect());
    }
}

std::uint32_t SparkSphereColour(std::int32_t index) {
    // Indices 1 to 6 read entries 0 to 5, so 3 gives 0xA064F064; other values, 0 and negative ones
    // included, give translucent white.
    return index >= 1 && index <= 6 ? shell_colours[static_cast<std::size_t>(index - 1)] : 0xA0FFFFFF;
}

std::uint32_t SparkHaloColour(std::int32_t index) {
    // The halo has a colour for 7, where the sphere falls back to white.
    if (index == 7) {
        return 0xFF3232C8;
    }
    return index >= 1 && index <= 6 ? shell_colours[static_cast<std::size_t>(index - 1)] : 0xA06464C8;
}

void SpawnSparkSphere(const math::vec3_t& centre, std::int32_t colour_index, float scale) {
    const std::uint32_t colour = SparkSphereColour(colour_index);
    for (int i = 0; i < 30; ++i) {
        const float t = static_cast<float>(i) / 30;
        // Rows climb from -90 degrees in steps of 6, so the six sparks of the first row share the
        // bottom pole and the last row stops at 84.
        const float phi = pi * t - pi / 2;
        for (int j = 0; j < 6; ++j) {
            const float theta = static_cast<float>(j) * pi / 3;
            const math::vec3_t at =
                centre +
                math::vec3_t{std::cos(theta) * std::cos(phi), std::sin(phi), std::sin(theta) * std::cos(phi)} * scale;
            // A spark starts 0.4 t late and lives that much shorter, so the whole sphere goes out
            // together at 1.6 s: with t = 0.5 it waits 0.2 s and lives 1.4 s. The rings below, 0.4
            // s late with 1.2 s to live, end at the same time.
            if (CBillboard* spark = ring(u"ball_02", 1.6 - 0.4 * t, at, 0.2f * scale, colour, hole_group)) {
                spark->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
                spark->age = -0.4 * t;
            }
        }
    }
    flickering_rings(centre, scale, colour, 1.2, -0.4, false);
    PlaySoundEffect("ef048", 100, 0);
    PlaySoundEffect("ef075b", 100, 0);
    PlaySoundEffect("ef228", 100, 0.4);
    PlaySoundEffect("ef109b", 100, 0.4);
}

void SpawnSparkHalo(const math::vec3_t& centre, std::int32_t colour_index, float scale) {
    const std::uint32_t colour = SparkHaloColour(colour_index);
    const CEffectView& view = CEffectView::Get();
    // The camera's turn is read once, so the circle faces the view at the moment of the spawn and
    // is not turned again when the camera moves.
    const math::quat_t turn = math::quat_t::rotation_axis({0, 1, 0}, view.yaw) *
                              math::quat_t::rotation_axis(view.right, view.pitch) *
                              math::quat_t::rotation_axis(view.look, view.roll);
    const math::matrix_t m = math::matrix_t::rotation(turn);
    for (int i = 0; i < 60; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / 60;
        const math::vec3_t p = math::transform_normal({std::cos(a), std::sin(a), 0}, m);
        if (CBillboard* spark = ring(u"ball_02", 0.6, centre + p * scale, 0.2f * scale, colour, hole_group)) {
            spark->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
        }
    }
    flickering_rings(centre, scale, colour, 0.6, 0, true);
}

} // namespace efEffect
