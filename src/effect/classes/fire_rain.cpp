/*
 * Rains slanting fireballs on a spot and sets off impacts there, and also holds a falling stone
 * model and the burst helpers. CSpecialFire is the conductor: its Update turns its own age into
 * counts of due fireballs and impacts, and each impact calls SpawnFireImpact and
 * SpawnExplosionSprite, the former using SpawnBallisticBurst for its stones. The fireballs
 * register themselves and the helpers hand their billboards to CVertexMgr, so the conductor keeps
 * no pointer to what it spawns. The helpers return true even when some of their pieces could not
 * be made.
 */
#include "effect/classes/fire_rain.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/model/model.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/explosion.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "field/map/field_map.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

float u() {
    return velmora::random_range(0, 1);
}

// The draw stops just short of 1, so the angle stays below a full turn and the direction at 0 is
// not drawn a second time as 2 pi.
float u_angle() {
    return 2 * pi * velmora::random_range(0, 0.9999999f);
}

// The pointer is borrowed from the mesh, which must outlive its use; without a loaded model it is
// null.
CModel* stone_model(const CEffectMesh& mesh) {
    return mesh.model ? mesh.model->model().get() : nullptr;
}

} // namespace

// spin_ copies spinStart_, which works because the class declares spinStart_ first; both then hold
// the same random draw. The result of the load is ignored, since Update ends the effect when there
// is no model.
CCatasStone::CCatasStone(std::u16string_view model_name, const math::vec3_t& scale, const math::vec3_t& start,
                         float fall, float spin_total, double lifetime)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), lifetime_(lifetime), start_(start), pos_(start),
      scale_(scale), fall_(fall), spinStart_(2 * pi * u()), spin_(spinStart_), spinTotal_(spin_total) {
    (void)LoadEffectMesh(mesh_, model_name, FILE_KIND::mesh, true);
    // Invisible until its first update places it.
    if (CModel* model = stone_model(mesh_)) {
        model->SetMatrix(math::matrix_t::transformation({0, 0, 0}, {}, pos_));
    }
}

bool CCatasStone::Update(double) {
    CModel* model = stone_model(mesh_);
    if (model == nullptr) {
        return false;
    }
    const auto t = static_cast<float>(elapsed / lifetime_);
    // Written as a negation so that a NaN, as from 0 / 0 with a lifetime of 0, ends the stone too.
    if (!(t < 1)) {
        return false;
    }
    pos_ = start_;
    // Computed afresh from the start each time, so frame length adds no drift. `fall` is added, so
    // it must be negative to go down: with -40 the stone is 10 lower at half its life and 30 lower
    // at 0.87 of it.
    pos_.y = start_.y + fall_ * t * t;
    spin_ = spinStart_ + t * spinTotal_;
    model->SetMatrix(math::matrix_t::transformation(scale_, math::quat_t::rotation_axis({0, 1, 0}, spin_), pos_));
    return true;
}

CSpFire::CSpFire(const math::vec3_t& target, float size, float angle, float distance, double flight_time)
    : CFireProjectile(0, 0xC8C85032, size) {
    flight_time_ = flight_time;
    target_ = target - math::vec3_t{0, 0, 1};
    // The start is worked out backwards from the target. With an angle of -0.471 and a distance of
    // 30 it lies 13.6 towards -x and 26.7 up, so the ball falls towards +x.
    start_ = target_ + normalize(math::vec3_t{std::sin(angle), std::cos(angle), 0}) * distance;
    // aim_down is not used here: the caller gives the flight time, and the ball stops at the
    // target whatever its height.
    launch(path_t::line, target_, {}, color_, false);
    // The base constructor leaves the effect unregistered, and CSpecialFire drops the pointer at
    // once, so the ball must register itself to be updated.
    Register(newest_free_slot);
}

// CSpecialFire reports one rectangle of its own for the whole rain.
void CSpFire::AppendRects(std::vector<math::rectf_t>&) {}

CSpecialFire::CSpecialFire(const math::vec3_t& position, float angle)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), angle_(angle) {
    // Kept out of CVertexMgr: this billboard serves only to give AppendRects a 100 x 100 area on
    // screen.
    rect_ = std::make_unique<CBillboard>(ParticleParam::Init(pos_, {100, 100}, 0xFFFFFFFF), 5, 1.0);
    // SpawnExplosionSprite needs this texture from the first impact at 0.8 s, so it is loaded
    // before the action starts.
    textures_.PreloadTexture(u"explo_16");
    PlaySoundEffect("ef147", 100, 0);
    PlaySoundEffect("ef148", 100, 0);
}

CSpecialFire::~CSpecialFire() = default;

void CSpecialFire::impact() {
    const double lifetime = 0.5 + 0.2 * RandomUnit();
    const float size = (0.2f + 0.2f * u()) * 30;
    const float height = (0.4f + 0.4f * u()) * 30;
    const float b = u_angle();
    const float r = 30 * u();
    // The parity of count_ makes impacts alternate: the first throws sparks, the second stones,
    // and so on. The radius is drawn evenly from 0 to 30, which crowds impacts towards the centre.
    SpawnFireImpact(pos_ + math::vec3_t{r * std::cos(b), 0, r * std::sin(b) + 9}, (count_ & 1) != 0, lifetime, size,
                    height, false);
    const double sprite_life = 0.6 + 0.1 * RandomUnit();
    const float c = u_angle();
    // The square root spreads the sprites evenly over the area of the disc, unlike the impacts
    // above.
    const float q = 36 * std::sqrt(u());
    const float sprite_size = (0.2f + 0.2f * u()) * 30;
    SpawnExplosionSprite(pos_ + math::vec3_t{q * std::cos(c), 0, q * std::sin(c) + 9}, false, sprite_life, sprite_size,
                         0);
    ++count_;
    PlaySoundEffect((velmora::xorshift128_next() & 1u) != 0 ? "ef803" : "ef061", 100, 0);
}

bool CSpecialFire::Update(double seconds) {
    if (!rect_) {
        return false;
    }
    const double d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    // The result of this update is ignored because the billboard's lifetime is 1 s while the
    // effect runs for 3.2 s; its end must not end the rain.
    rect_->age += d;
    (void)rect_->Update(d);
    // About 106 fireballs in all (1.6 / 0.015). Only x varies, so they land along a line.
    if (elapsed < rain_until) {
        for (std::int32_t k = emission_count(elapsed, d, rain_period); k > 0; --k) {
            const float x = velmora::random_range(-30, 30);
            new CSpFire(pos_ + math::vec3_t{x, 0, 0}, 4, angle_, 30, 0.8);
        }
    }
    // Impacts begin at 0.8 s, which is also the flight time of the first fireball. About 24
    // follow, one every 0.05 s.
    if (elapsed >= impacts_from && elapsed < impacts_until) {
        for (std::int32_t k = emission_count(elapsed, d, impact_period); k > 0; --k) {
            impact();
        }
    }
    const double e0 = elapsed - d;
    // The floors differ only in the step that passes a multiple of 2 s: from 1.99 to 2.01 they go
    // from 0 to 1. The limit on e0 leaves out any later multiple.
    if (e0 < 2.2 && std::floor(elapsed / 2) != std::floor(e0 / 2)) {
        PlaySoundEffect("ef077b", 100, 0);
    }
    return elapsed < end_time;
}

void CSpecialFire::AppendRects(std::vector<math::rectf_t>& rects) {
    if (rect_) {
        rects.push_back(rect_->ScreenRect());
    }
}

CSpecialFire* SpawnSpecialFire(const EffectParam& param) {
    // Without a device the zero vector stands in for the look-at point, which puts the rain at x 0
    // and y -6.
    const math::vec3_t look_at = D3D_HasDevice() ? D3D_App().kept.look_at : math::vec3_t{};
    return new CSpecialFire({look_at.x, look_at.y - 6, param.position.z - 1}, -0.4712389f);
}

bool SpawnExplosionSprite(const math::vec3_t& position, bool depth_test, double lifetime, float size,
                          double start_age) {
    for (int i = 0; i < 2; ++i) {
        auto* sprite = new CBBSprite(ParticleParam::Init(position, {size, size}, 0xA0FFFFFF), i == 0 ? 2 : 5, lifetime);
        sprite->anim.mode = 2;
        sprite->anim.duration = lifetime;
        // Cell size, columns, rows and frame count describe one sheet and must change together:
        // cells of 0.25 make 4 x 4 = 16 frames, each shown for 0.0375 s when the lifetime is 0.6
        // s.
        sprite->anim.cellWidth = 0.25f;
        sprite->anim.cellHeight = 0.25f;
        sprite->anim.columns = 4;
        sprite->anim.rows = 4;
        sprite->anim.frameCount = 16;
        sprite->anim.firstFrame = 0;
        sprite->anim.curve = EaseLinear;
        if (CBillboard* made = CVertexMgr::RegisterTextured(u"explo_16", sprite)) {
            made->animAlpha.set(TrackFade, EaseLinear, i == 0 ? 0.2f : 0.0f, i == 0 ? 0.7f : 0.5f);
            made->depthTest = depth_test;
            made->age = start_age;
        }
    }
    return true;
}

bool SpawnFireImpact(const math::vec3_t& position, bool stones, double lifetime, float size, float height,
                     bool depth_test) {
    ParticleParam column = ParticleParam::Init(position, {2 * size, 0}, 0x64C86432);
    // Anchors the column at its lower edge; it starts with no height and so grows up from the
    // position.
    column.pivot = {0, 1};
    if (CBillboard* made = CVertexMgr::RegisterTextured(u"ball_05", new CBillboard(column, 5, lifetime))) {
        made->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {0, height});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        made->depthTest = depth_test;
    }
    if (CPrimitive* glow = SpawnPrimitiveFlat(u"circle_02", 2 * lifetime, position, 1.7f * size, 0xFFC89664, 5)) {
        glow->depthTest = depth_test;
    }
    // The two kinds exclude each other: this branch returns before the sparks and the flash. It
    // throws 2 x 8 = 16 stones.
    if (stones) {
        for (int i = 0; i < 2; ++i) {
            SpawnBallisticBurst(u"stone_01", position, size, 2.5f * height, 0.1f * size, 0xFFC86432, 2, 8, depth_test,
                                0);
        }
        new CExplode(position, 3 * size, false, 0x00C85032, 0xFFFFFFFFu, depth_test, 1.0, 0.6f * size, 1.3f * size);
        return true;
    }
    // Scales the launch speeds of the sparks with the height of the column: 18 gives 1, 9 gives a
    // half.
    const float h = height / 18;
    for (int i = 0; i < 8; ++i) {
        const float z = (0.1f + 0.4f * u()) * size;
        // Gives an opacity from 140 to 254.
        const std::uint32_t alpha = velmora::xorshift128_next() % 115 + 140;
        const double spark_life = 0.8 + 0.4 * RandomUnit();
        CBillboard* made = CVertexMgr::RegisterTextured(
            u"ball_02",
            new CBillboard(ParticleParam::Init(position, {z, z}, (alpha << 24) | 0x00C86432u), 5, spark_life));
        if (made == nullptr) {
            continue;
        }
        const float a = u_angle();
        const float b = u_angle();
        const math::vec3_t d = DirectionFromAngles(a, b);
        const float w = 5 - 4 * u();
        const float k = (1 + u()) * h;
        const float rise = (20 + 20 * u()) * h;
        made->animPos.set(TrackBallistic, EaseLinear, {w * k * d.x, rise + w * d.y, w * k * d.z}, {0, -30, 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        made->depthTest = depth_test;
    }
    if (CPrimitive* flash = SpawnPrimitiveFlat(u"circle_10", 0.7, position, 2.2f * size, 0x64C89664, 5)) {
        flash->depthTest = depth_test;
    }
    return true;
}

bool SpawnBallisticBurst(std::u16string_view texture, const math::vec3_t& centre, float radius, float speed, float size,
                         std::uint32_t colour, std::int32_t group, std::int32_t count, bool depth_test, double delay) {
    const std::uint32_t a = colour >> 24;
    for (std::int32_t i = 0; i < count; ++i) {
        const float b1 = u_angle();
        const float b2 = u_angle();
        const math::vec3_t d = DirectionFromAngles(b1, b2);
        // Starts each particle at 20% to 100% of the radius, so the middle of the ball stays
        // empty.
        const math::vec3_t offset = d * (radius * (1 - 0.8f * u()));
        const float z = size * (0.3f + 1.2f * u());
        const float rotation = 2 * pi * u();
        // The factor runs from 0.7 to 1.3, so an opacity of 255 could reach 331; the cap keeps it
        // within the eight bits it is shifted into.
        const std::int32_t alpha = std::min(255, math::to_int((0.7 + 0.6 * u()) * a));
        const double lifetime = 0.8 + 0.4 * RandomUnit();
        CBillboard* made = CVertexMgr::RegisterTextured(
            texture,
            new CBillboard(ParticleParam::Init(centre + offset, {z, z},
                                               (static_cast<std::uint32_t>(alpha) << 24) | (colour & 0x00FFFFFFu),
                                               {0, 0, 1, 1}, rotation),
                           group, lifetime));
        if (made == nullptr) {
            continue;
        }
        const float k1 = 1 + u();
        const float k2 = 1 + u();
        // The sideways speed is one to two times the particle's own offset, so those further out
        // fly away faster and the ball keeps its shape while it opens.
        made->animPos.set(TrackBallistic, EaseLinear, {offset.x * k1, offset.y + speed * k2, offset.z * k1},
                          {0, -2 * speed, 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        made->depthTest = depth_test;
        // A negative age holds the particle back until the delay has passed.
        made->age = -delay;
    }
    return true;
}

} // namespace efEffect
