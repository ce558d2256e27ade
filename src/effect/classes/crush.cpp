/*
 * Plays two heavy hits: a rock that comes up, stands and breaks, and a critical hit of two
 * slashes. The rock's constructor sends out its ring and bands, and its model is loaded by a
 * separate call that must follow before the first update. From then on the update keeps the clocks
 * and decides the end, while the draw sets off the landing and the breaking and poses the model,
 * so those two moments need the effect to be drawn. The critical hit is all made in its update,
 * from billboards and quads that outlive it.
 */
#include "effect/classes/crush.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/model/mesh.h"
#include "device/model/object.h"
#include "effect/billboard.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/savers.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "platform/math/convert.h"
#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float two_pi = 2 * pi;
constexpr std::int32_t particle_group = 5;

float u() {
    return UnitDraw();
}

// Raw bits, for the places that need a remainder or a coin toss instead of a fraction.
std::uint32_t h() {
    return velmora::xorshift128_next();
}

} // namespace

// The crushing rock

CCrush::CCrush(const math::vec3_t& position, const math::vec3_t& size)
    : CEffect(0, 1, 1, 0, newest_free_slot), pos_(position), modelSize_(size), yaw_(u() * two_pi),
      riseDepth_(-2 * size.y) {
    const float sx = size.x;
    const math::vec3_t raised = pos_ + math::vec3_t{0, 1, 0};
    SpawnPrimitiveFlat(u"circle_18", 1.5, raised, 5 * sx, 0xF0C86432, particle_group);
    for (int i = 0; i < 3; ++i) {
        // The three bands start at different heights: with sx = 1 they are 9, 7.2 and 5.4. Each
        // opens from a radius of 0 to 3 while its height halves.
        const float w = static_cast<float>(5 - i) / 5 * 9 * sx;
        ModelParam param;
        param.pos = raised;
        param.scale = {0, w, 0};
        param.angle = u() * two_pi;
        param.colorA = 0x64C85032;
        param.colorB = 0x64C85032;
        param.uv = {0, 0, 4, 1};
        CEffectModel* band = MakeBand(param, 1.5, 12, {.top = 1.3f + static_cast<float>(i) / 15, .bottom = 1.0f},
                                      u"effect09", particle_group);
        // A band without a mesh has nothing to animate; the others still go ahead.
        if (!band->model.IsBuilt()) {
            continue;
        }
        SetModelAlphas(*band, 0, 0x64);
        band->animScale.set(TrackLerp<math::vec3_t>, EaseRoot4, {3 * sx, w / 2, 3 * sx});
        band->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + pi / 20);
        band->animAlpha.set(TrackFade, EaseSquare, 0.2f, 0.6f);
    }
}

CCrush::~CCrush() = default;

// On failure the model stays empty, and the next update then ends the effect.
bool CCrush::LoadModel() {
    const std::u16string key = u"crush_break";
    if (!LoadEffectObject(model_, u"crush_break", &key)) {
        model_.reset();
        return false;
    }
    SetEffectModelAnimation(*model_, "crush_break");
    return true;
}

bool CCrush::Update(double seconds) {
    const double e = elapsed;
    // True only on the update that crosses 0.01 s: a first step of 0.016 s comes from 0 and plays,
    // the next comes from 0.016 and does not.
    if (playSound && e >= 0.01 && e - seconds < 0.01) {
        PlaySoundEffect("ef073", 100, 0);
        PlaySoundEffect("ef060", 100, 0);
    }
    if (e >= end_time) {
        // Also when nothing draws it: the rock has faded out by now.
        model_.reset();
        return false;
    }
    // The breaking animation gets time only once the draw has set `broken_`; until then its clock
    // stands at 0.
    if (model_ && broken_) {
        animClock_ += seconds;
    }
    return model_ != nullptr;
}

// The rock comes up from below and is fastest as it arrives, because the distance left shrinks as
// 1 - p * p. For a height of 1 it starts 2.6 under the point, is at 2.1 after half the time and
// settles at 0.6 under it, so its foot stays sunk.
math::vec3_t CCrush::ModelPosition() const {
    const double p = std::min(1.0, elapsed / land_time);
    const auto rise = static_cast<float>(1 - p * p);
    return {pos_.x, pos_.y + riseDepth_ * rise - 0.6f * modelSize_.y, pos_.z};
}

std::int32_t CCrush::ModelAlpha() const {
    if (elapsed < fade_from) {
        return 255;
    }
    // The fade takes half a second: 0.1 s in, the alpha is about 204, and from 0.5 s on the clamp
    // holds it at 0.
    const double f = std::clamp(1 - 2 * (elapsed - fade_from), 0.0, 1.0);
    return math::to_int(f * 255);
}

// Throws `count` bits from random spots within one width of the rock, one unit above the point.
// `ring_offset` pushes each start a further 1.6 widths in a direction of its own, and `rise` sets
// the least upward push, which a draw can double.
void CCrush::debris(std::int32_t count, bool ring_offset, float rise) {
    const float sx = modelSize_.x;
    for (std::int32_t i = 0; i < count; ++i) {
        const float a = u() * two_pi;
        const float r = u() * sx;
        const math::vec3_t q = pos_ + math::vec3_t{r * std::cos(a), 1, r * std::sin(a)};
        const float z = (0.15f + 0.35f * u()) * sx;
        // Gives 140 to 254, so no bit starts out faint.
        const std::uint32_t alpha = 140 + h() % 115;
        const double lifetime = 0.8 + 0.4 * RandomUnit();
        math::vec3_t start = q;
        if (ring_offset) {
            const float b = u() * two_pi;
            start = q + math::vec3_t{std::cos(b), 0, std::sin(b)} * (1.6f * sx);
        }
        const float el = u() * two_pi;
        const float az = u() * two_pi;
        const math::vec3_t d = DirectionFromAngles(el, az);
        const float k = 1.8f - 1.4f * u();
        const float m = 1 + u();
        const float up = rise + rise * u();
        // The speed grows with the rock's width but the pull of -30 below does not, so larger
        // rocks throw their bits higher. An upward speed of 9 is spent after 0.3 s.
        const math::vec3_t velocity{sx * k * d.x * m, sx * (up + k * d.y), sx * k * d.z * m};
        CBillboard* bit = RegisterBillboard(ParticleParam::Init(start, {z, z}, gfx::with_alpha(0xC86432, alpha)),
                                            particle_group, lifetime, u"ball_02");
        if (bit == nullptr) {
            continue;
        }
        bit->animPos.set(TrackBallistic, EaseLinear, velocity, {0, -30, 0});
        bit->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
}

void CCrush::landing_debris() {
    landed_ = true;
    // More bits than at the breaking, thrown lower and spread round the rock.
    debris(24, true, 6);
}

void CCrush::break_apart() {
    // Besides stopping a second call, this starts the animation clock in the update.
    broken_ = true;
    SpawnPrimitiveFlat(u"circle_11", 0.7, pos_ + math::vec3_t{0, 1, 0}, 8 * modelSize_.x, 0xC8C86432, particle_group);
    debris(12, false, 8);
    if (playSound) {
        PlaySoundEffect("ef060", 100, 0);
        PlaySoundEffect("ef061", 100, 0);
    }
}

bool CCrush::Draw() {
    const double e = elapsed;
    if (e >= end_time) {
        model_.reset();
        return true;
    }
    if (!model_) {
        return true;
    }
    // The flags let each moment happen once. If a long gap between draws passes both, the landing
    // still comes before the breaking in the same draw.
    if (!landed_ && e >= land_time) {
        landing_debris();
    }
    if (!broken_ && e >= land_time + stand_time) {
        break_apart();
    }
    // The model is drawn at 1.2 times the given size, while its position is worked out from the
    // size as given.
    const math::matrix_t world = math::matrix_t::transformation(
        modelSize_ * 1.2f, math::quat_t::rotation_axis({0, 1, 0}, yaw_), ModelPosition());
    model_->SetWorldMatrix(world);
    (void)model_->SetAnimation("crush_break");
    // This is the whole time since the breaking and not the length of a frame; 0 holds the model
    // at the start of its animation.
    model_->AdvanceAnimation(broken_ ? animClock_ : 0.0);
    model_->Update(0);
    const std::int32_t alpha = ModelAlpha();
    (void)model_->ForEachMesh([alpha](D3DFrame&, D3DMesh& mesh) {
        mesh.SetAlpha(alpha);
        return true;
    });
    // Without a device only the rendering is left out; the debris and the animation above have
    // already run.
    if (!D3D_HasDevice()) {
        return true;
    }
    // Blending is turned on only for the fade. The alpha test is off so that faint pixels are not
    // thrown away, and depth writes are off so that the fading rock does not hide what is drawn
    // behind it later. The savers are scoped objects, so the render call has to stay inside this
    // block.
    if (e >= fade_from) {
        RenderStateSaver blend(D3DRS_ALPHABLENDENABLE, 1);
        RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        RenderStateSaver test(D3DRS_ALPHATESTENABLE, 0);
        RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 0);
        (void)model_->Render();
    } else {
        (void)model_->Render();
    }
    return true;
}

CCrush* SpawnCrush(const math::vec3_t& position, const math::vec3_t& size) {
    auto* crush = new CCrush(position, size);
    (void)crush->LoadModel();
    PlaySoundEffect("ef060", 100, 0);
    PlaySoundEffect("ef061", 100, 0);
    // The effect is returned even when its model did not load, in which case it ends at its next
    // update.
    return crush;
}

// The critical hit

CCriticalHit::CCriticalHit(const math::vec3_t& position, std::uint32_t slash_colour, std::uint32_t flash_colour,
                           float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), scale_(scale), slashColor_(slash_colour),
      flashColor_(flash_colour) {
    textures_.PreloadTexture(u"recite_0");
    new CConcentrate(pos_, 0x786464C8, particle_group, 0.15, 0.005, 40 * scale, 0.2f);
}

bool CCriticalHit::Update(double) {
    // A long step that passes both moments makes both slashes, so the hit always ends.
    for (const auto& [k, moment] : {std::pair{0, first_slash}, std::pair{1, second_slash}}) {
        // `slashes_` is both the count and the index of the slash that is due. The slash raises
        // it, so the second pair can match later in the same loop.
        if (slashes_ == k && elapsed >= moment) {
            slash(k);
        }
    }
    return slashes_ < 2;
}

void CCriticalHit::slash(std::int32_t k) {
    constexpr float degree = pi / 180;
    const CEffectView& view = CEffectView::Get();
    const float tilt = k == 0 ? -0.4363323f : -0.2617994f;
    // In degrees the first slash is tilted 25 to 30 below the view's pitch and the second 15 to
    // 20, the last 5 being drawn at random.
    const float pitch = view.pitch + tilt + 0.0872665f * (u() - 1);
    // Only the first slash leans to a random side, and only it takes a draw for that.
    const float side = k == 0 ? ((h() & 1) != 0 ? 45 * degree : -45 * degree) : 0.0f;
    // The first slash rolls to between 30 and 45 degrees or between -60 and -45, the second to
    // between -15 and 0.
    const float roll = side + 15 * degree * (u() - 1);
    const math::quat_t q =
        math::quat_t::rotation_axis({0, 1, 0}, view.yaw) * math::quat_t::rotation_axis(view.right, pitch);
    const math::matrix_t turn = math::matrix_t::rotation_z(roll) * math::matrix_t::rotation(q);
    // The quads' normal is straight up carried through the roll and the turn of the view, so the
    // slash is placed by where the camera looks at this moment.
    const math::vec3_t n = transform_normal({0, 1, 0}, turn);
    // With a scale of 1 the first slash is 40.5 to 49.5 across and the second, a fifth larger,
    // 48.6 to 59.4.
    const float z = (0.9f + 0.2f * u()) * 45 * (k == 0 ? scale_ : 1.2f * scale_);

    struct piece_t {
        std::uint32_t colour;
        std::u16string_view texture;
        math::vec4_t uv;
        float size;
    };
    // The streak is cut from a part of its texture, while the circle uses the whole of its own and
    // stays a little smaller. Both share one normal and so lie in one plane.
    for (const piece_t& piece : {piece_t{slashColor_, u"recite_0", {0.6f, 0.1f, 0.9f, 0.4f}, z},
                                 piece_t{flashColor_, u"circle_01", {0, 0, 1, 1}, 0.87f * z}}) {
        auto* quad =
            new CPrimitive(ParticleParam::Init(pos_, {0, 0}, piece.colour, piece.uv), particle_group, 0.5, true, &n);
        if (auto* kept = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(piece.texture, quad))) {
            kept->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {piece.size, piece.size});
            kept->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
            kept->depthTest = false;
        }
    }
    flash();
    SpawnCriticalSparks(pos_, 0xFFC86432, 8 * scale_);
    // Counted even when a quad was not registered, or the hit would slash again on the next update
    // and not end.
    ++slashes_;
}

void CCriticalHit::flash() {
    struct flare_t {
        std::uint32_t colour;
        math::vec4_t uv;
        double lifetime;
        std::int32_t group;
        float size;
    };
    // All three flares are cut from the lower quarters of the texture the constructor preloads.
    // They come with each slash, so a full hit makes six.
    for (const flare_t& flare : {flare_t{flashColor_, {0.5f, 0.5f, 1, 1}, 0.4, 5, 7.5f * scale_},
                                 flare_t{flashColor_, {0, 0.5f, 0.5f, 1}, 0.28, 5, 12 * scale_},
                                 flare_t{0x3CFFFFFF, {0.5f, 0.5f, 1, 1}, 0.4, 6, 12 * scale_}}) {
        CBillboard* b = RegisterBillboard(ParticleParam::Init(pos_, {0, 0}, flare.colour, flare.uv), flare.group,
                                          flare.lifetime, u"recite_0");
        if (b == nullptr) {
            continue;
        }
        b->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {flare.size, flare.size});
        b->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        b->depthTest = false;
    }
}

void SpawnCriticalSparks(const math::vec3_t& position, std::uint32_t colour, float size) {
    for (int i = 0; i < 24; ++i) {
        const double lifetime = 0.3 + 0.2 * u();
        const float z = (0.3f + 0.4f * u()) * 0.7f;
        // The alpha of the colour passed in is replaced by 128 to 254; only its red, green and
        // blue are kept.
        const std::uint32_t alpha = 128 + h() % 127;
        const float reach = (0.6f + 0.6f * u()) * size;
        const float el = u() * two_pi;
        const float az = u() * two_pi;
        // Sparks end 0.9 to 1.8 sizes away: the size of 8 that a critical hit of scale 1 passes
        // gives 7.2 to 14.4. Their own width does not follow the size.
        const math::vec3_t target = position + DirectionFromAngles(el, az) * (1.5f * reach);
        CBillboard* spark = RegisterBillboard(ParticleParam::Init(position, {z, z}, gfx::with_alpha(colour, alpha)),
                                              particle_group, lifetime, u"ball_03");
        if (spark == nullptr) {
            continue;
        }
        spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, target);
        spark->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        spark->depthTest = false;
    }
}

} // namespace efEffect
