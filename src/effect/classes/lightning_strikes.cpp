/*
 * Makes lightning strikes on the ground and along it, plus the helpers they share. The grid effect
 * spawns one strike per time mark and ends when its table of cells is full. The other two build
 * all their pieces in the constructor and then just step a private carrier billboard, whose life
 * decides when they end and whose screen rectangle they report. Delays are given to the pieces as
 * negative ages or elapsed times. The spawn functions at the end combine these with glows, runs
 * and sounds.
 */
#include "effect/classes/lightning_strikes.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;
constexpr double bolt_lifetime = 1.0;
constexpr float bolt_drop = 40;

float unit_draw() {
    return velmora::random_range(0, 1);
}

float angle_draw() {
    // The upper bound is the largest float below 1, which keeps out the full turn that would
    // repeat angle 0.
    return 2 * std::numbers::pi_v<float> * velmora::random_range(0, 0.99999994f);
}

std::int32_t cell_draw() {
    // The draw is not negative, so the remainder is a valid index from 0 to 5.
    return velmora::random_between(0, 2147483647) % CThunder::grid;
}

// Three bolts from the top through the middle to the ground, the first twice as wide.
void fall(const math::vec3_t& top, const math::vec3_t& ground, float wide, double delay, bool yellow) {
    const math::vec3_t middle = (top + ground) / 2;
    // The leading :: picks the global bolt class; inside this namespace the plain name means the
    // ground effect defined further down.
    for (int k = 0; k < 3; ++k) {
        ::CLightningVolt* bolt = SpawnLightningVolt(top, middle, ground, k == 0 ? wide : wide / 2, 0, 0, bolt_lifetime);
        if (bolt == nullptr) {
            continue;
        }
        // A negative elapsed time holds the bolt back for the length of the delay.
        bolt->elapsed = -delay;
        bolt->taper = true;
        if (yellow) {
            (void)LoadEffectTexture(bolt->texture, "thunder_04");
        }
    }
}

// A hidden quad that is never drawn: it times its effect and gives its screen rectangle.
std::unique_ptr<CBillboard> carrier(const math::vec3_t& position, math::vec2_t size, math::vec2_t pivot,
                                    double lifetime) {
    ParticleParam param = ParticleParam::Init(position, size, 0xFFFFFFFF);
    param.pivot = pivot;
    return std::make_unique<CBillboard>(param, particle_group, lifetime);
}

} // namespace

// The pieces meet at 1 on both joints: 0.25 gives 0.5 and 0.9 gives about 0.67. The input is not
// clamped, so a value above 1 would give a negative result.
float EaseRamp50Hold85(double x) {
    if (x < 0.5) {
        return static_cast<float>(2 * x);
    }
    if (x <= 0.85) {
        return 1;
    }
    return static_cast<float>((1 - x) / 0.15);
}

bool StepCarrier(const CEffect& effect, CBillboard& carrier, double seconds, bool wait_while_negative) {
    // With the update bit cleared the carrier takes a step of 0: it stays at its age and the
    // effect stays in place.
    const double step = (effect.updateMask & CEffect::UpdateMask) != 0 ? seconds : 0;
    carrier.age += step;
    // While the age is below 0 the carrier is not updated and the effect counts as alive. A
    // carrier set to -0.5 thus waits half a second before its own life begins.
    if (wait_while_negative && carrier.age < 0) {
        return true;
    }
    return carrier.Update(step);
}

void AppendCarrierRectTall(const CBillboard* carrier, std::vector<math::rectf_t>& rects) {
    if (carrier == nullptr) {
        return;
    }
    // Works on a copy and keeps the centre: a rectangle from 10 to 30 becomes 0 to 40.
    math::rectf_t r = carrier->ScreenRect();
    const float half = (r.bottom - r.top) / 2;
    r.top -= half;
    r.bottom += half;
    rects.push_back(r);
}

// ---- CThunder

CThunder::CThunder(const math::vec3_t& position, float bolt_width, float ring_size, float bolt_height)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), position_(position), boltWidth_(bolt_width),
      ringSize_(ring_size), boltHeight_(bolt_height) {
    // This cell is marked without a strike, and `cellsUsed_` starts at 1 to match. The two must
    // agree, since the effect ends when the count reaches 36.
    cellTaken_[3][3] = 1;
}

void CThunder::strike() {
    std::int32_t r = 0;
    std::int32_t c = 0;
    bool found = false;
    // Random cells are tried until a free one turns up, which takes longer as the grid fills: the
    // last free cell has a chance of 1 in 36 per pair of draws. The cap bounds the search.
    for (std::int32_t draws = 0; draws < max_draws; ++draws) {
        r = cell_draw();
        c = cell_draw();
        if (cellTaken_[r][c] == 0) {
            found = true;
            break;
        }
    }
    math::vec3_t offset;
    if (found) {
        cellTaken_[r][c] = 1;
        ++cellsUsed_;
        // Rows and columns 0 to 5 map to offsets from -15 to 15, the centres of the cells.
        offset = {(static_cast<float>(r) - 2.5f) * cell_width, 0, (static_cast<float>(c) - 2.5f) * cell_width};
    } else {
        const float phi = angle_draw();
        // Fallback when no free cell was found: a point in a disc of radius 18, half the grid's
        // width. The square root spreads the points evenly over the area instead of crowding the
        // centre. Such a strike is not counted.
        const float rho = 18 * std::sqrt(unit_draw());
        offset = {rho * std::cos(phi), 0, rho * std::sin(phi)};
    }
    const math::vec3_t ground = position_ + offset;
    const math::vec3_t top = ground + math::vec3_t{0, boltHeight_, 0};
    fall(top, ground, 1.2f * boltWidth_, 0, false);
    // The first strike raises the count to 2 and gets no ring, the second raises it to 3 and gets
    // one, so rings come with every other new cell.
    if (cellsUsed_ % 2 == 1) {
        SpawnThunderRing(ground, 0.7, 13 * ringSize_, 0x646464C8);
    }
    SpawnThunderBall(ground, 6 * boltWidth_, 1.2f, true, 1.1);
}

bool CThunder::Update(double seconds) {
    const std::int32_t marks = emission_count(elapsed, seconds, strike_period);
    for (std::int32_t i = 0; i < marks; ++i) {
        strike();
        // Checked after each strike, so a step that owes several marks stops at the full grid and
        // no strike has to search it.
        if (cellsUsed_ >= grid * grid) {
            return false;
        }
    }
    return true;
}

// ---- CThunderVolt

CThunderVolt::CThunderVolt(const math::vec3_t& position, bool blue_theme, double charge_time, double start_time,
                           float scale)
    : CEffect(particle_group, 1, 1, 0, newest_free_slot), position_(position), scale_(scale), blueTheme_(blue_theme),
      chargeTime_(charge_time) {
    const double t = charge_time;
    const float s = scale;
    elapsed = start_time;
    carrier_ = carrier(position, {s / 2, bolt_drop}, {0, 1}, 1.0);
    // The carrier lives for 1 s after the charge, so the effect lasts the charge time plus 1 s.
    carrier_->age = -t;
    fall(position + math::vec3_t{0, bolt_drop, 0}, position, s / 2, t, !blue_theme);
    if (CBillboard* ring =
            SpawnBillboard(u"circle_11", 0.7, position, 6.5f * s, blue_theme ? 0x806464C8 : 0x50C8C88C, 5)) {
        ring->age = -t;
    }
    if (CThunderBall* ball = SpawnThunderBall(position, 4 * s, 0.35f * s, blue_theme, 1.0)) {
        ball->elapsed = -t;
    }
    if (t > 0) {
        // The glow is made just when there is a charge, and it is not delayed. For a charge of 1 s
        // it lives 2 s, is fully in at 0.5 of its life, when the bolts fall, and fades out from
        // 0.75, half a second later.
        auto* glow = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
            u"ball_02",
            new CPrimitive(ParticleParam::Init(position, {2 * s, 2 * s}, blue_theme ? 0xFF6464C8 : 0xFFC86432),
                           particle_group, t + 1.0)));
        if (glow != nullptr) {
            glow->animAlpha.set(TrackFade, EaseLinear, static_cast<float>(t / (t + 1)),
                                static_cast<float>((t + 0.5) / (t + 1)));
        }
    }
    PlaySoundEffect("ef153", 100, t);
    PlaySoundEffect("ef931", 100, t);
}

// Defined here because the header only declares CBillboard, and unique_ptr needs the complete type
// to delete it. The same holds for CLightningVolt.
CThunderVolt::~CThunderVolt() = default;

bool CThunderVolt::Update(double seconds) {
    if (!carrier_) {
        return false;
    }
    return StepCarrier(*this, *carrier_, seconds, true);
}

void CThunderVolt::AppendRects(std::vector<math::rectf_t>& rects) {
    if (!carrier_ || carrier_->age < 0) {
        return;
    }
    math::rectf_t r = carrier_->ScreenRect();
    const float half = (r.right - r.left) / 2;
    r.left -= half;
    r.right += half;
    rects.push_back(r);
}

// ---- CLightningVolt

CLightningVolt::CLightningVolt(const math::vec3_t& position, float width, bool registered, double start_time,
                               float heading, float length)
    : CEffect(particle_group, 1, 1, 0, no_registration), registered_(registered) {
    elapsed = start_time;
    if (registered) {
        // The base is built without registration, so an effect made with the flag off stays with
        // its creator.
        Register(back_for_layered);
    }
    const float l = length;
    const math::vec3_t end = position + math::vec3_t{l * std::sin(heading), 0, l * std::cos(heading)};
    const math::vec3_t middle = (position + end) / 2;
    const double life = 0.02 * static_cast<double>(l);
    carrier_ = carrier(position, {0, width / 2}, {-heading, 0}, life);
    // The carrier travels from the start to the far end over its life while its half-width opens
    // to `l / 2` and closes again.
    carrier_->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, end);
    carrier_->animSize.set(TrackLerp<math::vec2_t>, EaseRamp50Hold85, {l / 2, width / 2});
    carrier_->animPivot.set(TrackLerp<math::vec2_t>, EaseLinear, {heading, 0});
    // One segment per two units: 25.9 gives 25, then 12. Zero, negative, NaN and huge lengths
    // become 0 first, since converting a float outside the integer's range is undefined.
    const std::int32_t segments = static_cast<std::int32_t>(std::trunc(l > 0 && l < 1e6f ? l : 0)) / 2;
    for (int k = 0; k < 3; ++k) {
        if (::CLightningRun* run =
                SpawnLightningRun("thunder_04", position, middle, end, (k == 0 ? 0.35f : 0.15f) * width, 0.9f * width,
                                  segments, life, l / 10)) {
            run->taper = true;
        }
    }
    PlaySoundEffect("ef153", 100, 0);
    PlaySoundEffect("ef931", 100, 0);
}

CLightningVolt::~CLightningVolt() = default;

bool CLightningVolt::Update(double seconds) {
    if (!carrier_) {
        return false;
    }
    return StepCarrier(*this, *carrier_, seconds, false);
}

void CLightningVolt::AppendRects(std::vector<math::rectf_t>& rects) {
    AppendCarrierRectTall(carrier_.get(), rects);
}

// ---- spawn functions

CLightningVolt* SpawnLightningBurst(const EffectParam& param, bool registered) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    const float theta = param.rotation.x;
    SpawnGlow(p, 0x00C86432, 3 * s, 0x00C83232, 0.5, 0);
    // The half turn here and the negative `d` below cancel out, so the fan opens along the heading
    // itself. For heading 0 and `d` = -5 the first pair ends near (-1.9, 0, 7.9) and (1.9, 0,
    // 7.9).
    const float turn = theta + std::numbers::pi_v<float>;
    const float ct = std::cos(turn);
    const float st = std::sin(turn);
    for (int i = 1; i <= 4; ++i) {
        // Angles of 22.5, 45, 67.5 and 90 degrees, mirrored by `sigma`. The factor 1.7 stretches
        // the fan forwards.
        const float phi = static_cast<float>(i) * std::numbers::pi_v<float> / 8;
        for (int j = 0; j < 2; ++j) {
            const float sigma = j == 0 ? -1.0f : 1.0f;
            const math::vec3_t local{sigma * std::sin(phi), 0, 1.7f * std::cos(phi)};
            // Turned about the vertical the way a heading turns (0, 0, 1) onto (sin, 0, cos).
            const math::vec3_t v{local.x * ct + local.z * st, 0, -local.x * st + local.z * ct};
            const float d = -(4 + 2 * unit_draw());
            const math::vec3_t end = p + v * d;
            const math::vec3_t middle = p + v * (d / 2);
            if (::CLightningRun* run = SpawnLightningRun("thunder_04", p, middle, end, 0.2f * s, 0.8f * s,
                                                         math::to_int(std::trunc(3 * s)), 0.3, 0.7f * s)) {
                run->depthTest = false;
                // Pairs further from the heading start later, by 0.02 s each, up to 0.06 s for the
                // sideways one.
                run->elapsed = -0.02 * (i - 1);
            }
        }
    }
    // The flag reaches just this effect; the glow and the fan are spawned either way.
    return new CLightningVolt(p, s, registered, param.start_time, theta, param.first());
}

bool SpawnThunderRing(const math::vec3_t& position, double lifetime, float size, std::uint32_t colour) {
    CBillboard* ring = SpawnBillboard(u"circle_11", lifetime, position, size, colour, particle_group);
    if (ring == nullptr) {
        return false;
    }
    ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    ring->depthTest = false;
    return true;
}

CThunderBall* SpawnThunderOrb(const math::vec3_t& position, float v) {
    // The sound is requested before the ball is made, so it does not depend on the ball.
    PlaySoundEffect("ef153", 100, 0);
    return SpawnThunderBall(position, 1.5f * v + 5.5f, 0.7f, true, 0.5);
}

} // namespace efEffect
