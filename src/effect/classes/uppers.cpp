/*
 * Emits a short rising burst round a point: an emitter that is not drawn itself puts out widening
 * rings and outward streaks on two periods of one elapsed clock, and ends with its sixtieth
 * streak. Each ring and streak gets its tracks at birth and lives on without the emitter. The
 * colour cycles are shared by the whole program, while position, size and streak count belong to
 * one upper.
 */
#include "effect/classes/uppers.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/sound.h"

#include <cmath>

namespace efEffect {
namespace {

using namespace blow;

constexpr double part_lifetime = 0.3;

// Shared by every upper of the program and never reset, so each upper goes on where the one before stopped.
std::size_t ring_cycle = 0;
std::size_t streak_cycle = 0;

// The alpha byte is masked off, so 0xC8000000 counts as black. Outside particle_group black stays
// black, which the dark uppers in group 2 rely on.
bool is_rainbow(std::uint32_t colour, std::int32_t group) {
    return group == particle_group && (colour & 0x00ffffffu) == 0;
}

// The table's entries carry no alpha, so it comes from the caller's colour: 0xC8000000 at index 0
// gives 0xC8C83232.
std::uint32_t next_rainbow(std::uint32_t colour, std::size_t& cycle) {
    const std::uint32_t rgb = RainbowColors[cycle];
    cycle = (cycle + 1) % RainbowColors.size();
    return gfx::with_alpha(rgb, alpha_of(colour));
}

} // namespace

CUpper::CUpper(const math::vec3_t& position, std::uint32_t colour, float height_factor, bool sounds, std::int32_t group,
               float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), size_(size), color_(colour),
      heightFactor_(height_factor == 0 ? 1.0f : height_factor), group_(group) {
    if (sounds) {
        PlaySoundEffect("ef064", 100, 0);
        PlaySoundEffect("ef109", 100, 0);
        PlaySoundEffect("ef802", 100, 0);
    }
}

// Moves only what is emitted from now on; rings and streaks already made keep their course. Null
// changes nothing.
void CUpper::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

bool CUpper::Update(double seconds) {
    const std::int32_t rings = emission_count(elapsed, seconds, ring_period);
    for (std::int32_t i = 0; i < rings; ++i) {
        ring();
    }
    const std::int32_t streaks = emission_count(elapsed, seconds, streak_period);
    for (std::int32_t i = 0; i < streaks; ++i) {
        streak();
        // A streak counts even when its quad was refused, so refusals cannot prolong the upper.
        // Streaks still due in this frame are dropped.
        if (emitted_ >= streak_count) {
            return false;
        }
    }
    return true;
}

void CUpper::ring() const {
    std::uint32_t c = is_rainbow(color_, group_) ? next_rainbow(color_, ring_cycle) : color_;
    c = gfx::with_alpha(c, static_cast<std::uint32_t>(0.8 * alpha_of(c)));
    const float s = size_;
    ModelParam param;
    param.pos = pos_;
    param.scale = {0.7f * s, 4 * s * heightFactor_, 0.7f * s};
    param.angle = two_pi * unit();
    param.colorA = c;
    param.colorB = c;
    param.uv = {0, 0, 3, 1};
    CEffectModel* mesh = cylinder(param, part_lifetime, 12, {.top = 1.5f, .bottom = 1.0f}, u"effect09", group_);
    if (mesh == nullptr) {
        return;
    }
    ring_alphas(*mesh, 0, alpha_of(c));
    // The column sinks to no height while its width scale grows from 0.7 to 1 times the size.
    mesh->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {s, 0, s});
    mesh->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + pi / 20);
    mesh->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
}

void CUpper::streak() {
    const float s = size_;
    const float r = (0.4f + 0.4f * unit()) * s;
    const float f = 0.3f + 0.7f * unit();
    const float b = two_pi * angle_unit();
    const math::vec3_t start = pos_ + math::vec3_t{f * s * std::cos(b), 0, f * s * std::sin(b)};
    const std::uint32_t c = is_rainbow(color_, group_) ? next_rainbow(color_, streak_cycle) : color_;
    ++emitted_;
    CPrimitive* made = world_quad(u"ball_02", part_lifetime, start, {0.6f * r, 2 * r}, c, group_);
    if (made == nullptr) {
        return;
    }
    const math::vec3_t q = pos_ + math::vec3_t{1.25f * f * s * std::cos(b), (1 + 0.5f * unit()) * s * heightFactor_,
                                               1.25f * f * s * std::sin(b)};
    // The end lies three times as far from the start as q, on the same line. With size, height
    // factor and f at 1, the radius goes from 1 through 1.25 to 1.75, and the end height is
    // between 3 and 4.5.
    const math::vec3_t end = q + (q - start) * 2;
    made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, end);
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    made->normal = normalize(end - start);
    made->useNormal = true;
    made->faceAxis = true;
}

void SpawnUpperOrange(const math::vec3_t& position, float size) {
    new CUpper(position, 0xC8C85032, 1.0f, true, particle_group, size);
}

void SpawnUpperRed(const math::vec3_t& position, float size) {
    new CUpper(position, 0xC8C83232, 1.0f, true, particle_group, size);
}

void SpawnUpperWhite(const math::vec3_t& position, float size) {
    new CUpper(position, 0xC8FFFFFF, 1.0f, true, particle_group, size);
}

namespace {

constexpr std::int32_t dark_group = 2;

// The six uppers are made silent and the sounds are played once here for all of them.
void dark_uppers(const math::vec3_t& position, float size, float height, std::uint32_t second) {
    for (int i = 0; i < 3; ++i) {
        for (const std::uint32_t colour : {0xC8000000u, second}) {
            auto* upper = new CUpper(position, colour, height, false, dark_group, size);
            // A clock below zero holds a pair back: the pairs start at 0, 0.3 and 0.6 s, each as
            // the one before runs out of streaks.
            upper->elapsed = -0.3 * i;
        }
    }
    PlaySoundEffect("ef026", 100, 0);
    PlaySoundEffect("ef098", 100, 0);
}

} // namespace

void SpawnDarkUpper(const math::vec3_t& position, float size) {
    dark_uppers(position, size, 1.0f, 0xC8C85032);
}

void SpawnDarkUpperFlat(const math::vec3_t& position, float size) {
    dark_uppers(position, size, 0.3f, 0xC8C83232);
    PlaySoundEffect("sb022", 100, 0);
    PlaySoundEffect("sb023", 100, 0);
}

} // namespace efEffect
