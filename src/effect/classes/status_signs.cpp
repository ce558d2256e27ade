#include "effect/classes/status_signs.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/particles.h"
#include "effect/classes/smoke.h"
#include "effect/classes/status_clouds.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t glow_group = 5;
constexpr std::int32_t combo_flashes = 12;
constexpr std::int32_t hearts = 8;

float unit_draw() {
    return velmora::random_range(0, 1);
}

std::uint32_t scaled_alpha(std::uint32_t colour, float factor) {
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(colour >> 24) * factor);
    return (alpha << 24) | (colour & 0x00ffffffu);
}

// A flat quad on the floor that opens by a fourth root and turns by `spin` radians a second.
CPrimitive* floor_quad(std::u16string_view texture, const math::vec3_t& position, float size, std::uint32_t colour,
                       double lifetime, float spin) {
    const math::vec3_t up{0, 1, 0};
    auto* quad = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        texture, new CPrimitive(ParticleParam::Init(position + math::vec3_t{0, 0.05f, 0}, {0, 0}, colour), glow_group,
                                lifetime, true, &up)));
    if (quad == nullptr) {
        return nullptr;
    }
    quad->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {size, size});
    quad->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    if (spin != 0) {
        quad->animRotation.set(TrackSpin, EaseLinear, spin);
    }
    quad->depthTest = true;
    return quad;
}

} // namespace

void SpawnComboFlash(std::int32_t group, double delay, const math::vec3_t& position, std::uint32_t colour, float size) {
    const std::uint32_t shown = scaled_alpha(colour, 0.6f);
    for (std::int32_t i = 0; i < combo_flashes; ++i) {
        const float pitch = two_pi * unit_draw();
        const float yaw = two_pi * unit_draw();
        const float reach = 0.8f * size * unit_draw();
        const math::vec3_t at = position + DirectionFromAngles(pitch, yaw) * reach;
        const float flash_size = (0.3f + 0.3f * unit_draw()) * size;
        const double lifetime = 0.25 + 0.1 * unit_draw();
        if (CBillboard* flash = SpawnBillboard(u"ball_02", lifetime, at, flash_size, shown, group)) {
            flash->age = -delay;
        }
    }
}

void SpawnRingFlash(const math::vec3_t& position, float scale) {
    SpawnBillboardGrow(u"circle_11", 0.4, position, 2 * scale, 0xC8FFFFFF, glow_group);
    if (CBillboard* outer = SpawnBillboardGrow(u"circle_02", 0.4, position, 3 * scale, 0x96FFC864, glow_group)) {
        outer->age = -0.1;
    }
}

void SpawnHeartBurst(const math::vec3_t& position, float scale) {
    const math::vec3_t over = position + math::vec3_t{0, scale, 0};
    SpawnBillboard(u"ball_03", 0.6, over, 2 * scale, 0x96FF78B4, glow_group);
    SpawnBillboardGrow(u"shine_00", 0.3, over, 3 * scale, 0xC8FFFFFF, glow_group);
    for (std::int32_t i = 0; i < hearts; ++i) {
        const float angle = static_cast<float>(i) * (two_pi / hearts) + 0.5f * unit_draw();
        const float size = (0.3f + 0.2f * unit_draw()) * scale;
        CBillboard* heart = CVertexMgr::RegisterTextured(
            u"heart_01", new CBillboard(ParticleParam::Init(over, {size, size}, 0xE6FF6496), glow_group, 1.0));
        if (heart == nullptr) {
            continue;
        }
        const math::vec3_t to = over + math::vec3_t{1.5f * scale * std::cos(angle), (1.5f + unit_draw()) * scale,
                                                    1.5f * scale * std::sin(angle)};
        heart->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, to);
        heart->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
    }
}

void SpawnWebBurst(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef044", 100, 0);
    PlaySoundEffect("ef048", 100, 0);
    const math::vec3_t over = position + math::vec3_t{0, scale, 0};
    CBillboard* web = CVertexMgr::RegisterTextured(
        u"s_spiderweb",
        new CBillboard(ParticleParam::Init(over, {0, 0}, 0xDCFFFFFF, {0, 0, 1, 1}, two_pi * unit_draw()), glow_group,
                       1.0));
    if (web != nullptr) {
        web->animSize.set(TrackLerp<math::vec2_t>, EaseRoot8, {2 * scale, 2 * scale});
        web->animAlpha.set(TrackFade, EaseLinear, 0.05f, 0.7f);
    }
    floor_quad(u"s_spiderweb", position, 2.5f * scale, 0x96FFFFFF, 1.2, 0);
}

void SpawnMagicBurst(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef096b", 100, 0);
    PlaySoundEffect("ef098", 100, 0);
    floor_quad(u"magic_01", position, 2 * scale, 0xC8B478FF, 1.2, 1.0f);
    floor_quad(u"magic_02", position, 1.6f * scale, 0xC8FFFFFF, 1.2, -1.5f);
}

void SpawnMarkedDowner(const math::vec3_t& position, float scale) {
    new CDowner(position, 3, scale + 1, 0xC8643296);
    SpawnBillboardGrow(u"cross_01", 0.5, position + math::vec3_t{0, 2 * (scale + 1), 0}, scale + 1, 0xC8643296,
                       glow_group);
}

void SpawnGlowingCure(const math::vec3_t& position, float scale) {
    new CCureBadStatus(position, scale, 0xA032C832, 1);
    floor_quad(u"ball_02", position, 2 * scale, 0x6432C832, 1.0, 0);
    SpawnBillboardGrow(u"ball_03", 0.4, position + math::vec3_t{0, scale, 0}, 2 * scale, 0xC8FFFFFF, glow_group);
}

void SpawnFlashingPoison(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef098", 100, 0);
    PlaySoundEffect("ef072", 100, 0);
    PlaySoundEffect("ef807z", 100, 0);
    new CBatPoison(position, scale / 3, 0.6, 0xA0643296, 0x78643296, 5);
    SpawnBillboardGrow(u"ball_02", 0.4, position + math::vec3_t{0, scale / 2, 0}, 2 * scale, 0xC8C864FF, glow_group);
}

void SpawnSmokyPoison(const math::vec3_t& position, float scale) {
    SpawnFlashingPoison(position, scale);
    new CSmoke(position, 1.5f * scale, 0xA0643296, nullptr, 0.015, 1, 0);
}

} // namespace efEffect
