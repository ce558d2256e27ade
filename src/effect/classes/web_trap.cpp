/*
 * Lays a web on the floor, and flashes webs in a separate one-shot burst. The set trap owns three
 * quads that are not registered, so it ages, updates, fades and draws them itself, while its pulse
 * and the whole burst are registered and run on alone. The fade length steers its life: at zero
 * the trap lies open without end, and once Show sets it, Update counts up to it and then ends the
 * trap.
 */
#include "effect/classes/web_trap.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "effect/billboard.h"
#include "effect/classes/glaciation.h"
#include "effect/easing.h"
#include "effect/savers.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t web_group = 5;
constexpr double open_lifetime = 2.0;

// The quad starts with no size and opens to the full one. The returned pointer is its only owner.
std::unique_ptr<CPrimitive> owned_quad(const math::vec3_t& at, float size, std::uint32_t colour, std::int32_t group,
                                       std::u16string_view texture) {
    auto quad = std::make_unique<CPrimitive>(ParticleParam::Init(at, {0, 0}, colour), group, open_lifetime);
    (void)LoadEffectTexture(quad->texture, texture);
    quad->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt15, {size, size});
    return quad;
}

CPrimitive* web_quad(const math::vec3_t& at, float size, std::uint32_t colour, double lifetime,
                     std::u16string_view texture) {
    return static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        texture, new CPrimitive(ParticleParam::Init(at, {size, size}, colour), web_group, lifetime)));
}

} // namespace

CSetTrap::CSetTrap(const math::vec3_t& position, float scale) : CEffect(web_group, 1, 1, 0, newest_free_slot) {
    const float s = scale;
    // The order here is the draw order: the shadow goes first, or it would darken the web and the
    // rim as well.
    quads_.push_back(owned_quad(position, s, shadow_colour, shadow_group, u"circle_02"));
    quads_.push_back(owned_quad(position, 0.8f * s, web_colour, web_group, u"s_spiderweb"));
    quads_.push_back(owned_quad(position, 1.2f * s, web_colour, web_group, u"circle_17"));
    // The pulse a second after the trap was set runs on by itself.
    for (const auto& [size, texture] : {std::pair{0.8f * s, u"s_spiderweb"}, std::pair{1.2f * s, u"circle_17"}}) {
        if (CPrimitive* pulse = web_quad(position, size, web_colour, 1.0, texture)) {
            pulse->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.6f);
            pulse->age = -1.0;
        }
    }
    PlaySoundEffect("ef109b", 100, 0);
    PlaySoundEffect("ef075", 100, 0);
    PlaySoundEffect("ef107", 100, 1.0);
}

// Defined here because the header only declares CPrimitive, and unique_ptr needs the complete type
// to delete it.
CSetTrap::~CSetTrap() = default;

void CSetTrap::Show(std::int32_t level) {
    if (level == 0) {
        // The clock is not reset, so a repeated call cannot restart a fade under way.
        fadeTime_ = fade_seconds;
    }
}

// Needs fadeTime_ above zero, since it divides by it. It starts from the fixed base colour and not
// from the last result, so the frames do not compound: at 0.25 of 0.5 s the web's alpha of 200
// becomes 100.
void CSetTrap::fade(CPrimitive& quad) const {
    const std::uint32_t base = quad.group == shadow_group ? shadow_colour : web_colour;
    const double f = 1 - fadeClock_ / fadeTime_;
    const auto alpha = static_cast<std::uint32_t>(std::clamp(static_cast<double>(base >> 24) * f, 0.0, 255.0));
    quad.initial.color = gfx::with_alpha(base, alpha);
    quad.current.color = quad.initial.color;
    quad.initialAlpha = static_cast<float>(alpha) / 255;
}

bool CSetTrap::Update(double seconds) {
    // While this effect's update bit is off, time counts as zero: the opening and the fade both
    // stand still.
    const double dt = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    if (fadeTime_ > 0) {
        // Capped at the fade length, so the factor in fade ends at exactly 0 and does not go below
        // it.
        fadeClock_ = std::min(fadeTime_, fadeClock_ + dt);
    }
    for (const auto& quad : quads_) {
        if (!quad) {
            continue;
        }
        if (fadeTime_ > 0) {
            fade(*quad);
        }
        quad->age += dt;
        // An owned quad is never removed: past its life it keeps its full size.
        (void)quad->Update(dt);
    }
    return !(fadeTime_ > 0 && fadeClock_ >= fadeTime_);
}

bool CSetTrap::Draw() {
    if (!D3D_HasDevice()) {
        return true;
    }
    D3D_SetTransform(D3DTS_WORLD, math::matrix_t{});
    // The quads carry their own colours, as the batchers draw theirs.
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    for (const auto& quad : quads_) {
        if (!quad) {
            continue;
        }
        if (quad->group == shadow_group) {
            // The shadow multiplies what lies under it by its colour, darkening the floor.
            RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_ZERO);
            // With the source factor at zero only the floor's colour times the quad's is left:
            // white changes nothing, half grey halves it. Both savers end with this branch, so the
            // web and the rim are not drawn with this blend.
            RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
            (void)quad->DrawSelf();
        } else {
            (void)quad->DrawSelf();
        }
    }
    return true;
}

void SpawnWebBurst(const math::vec3_t& position, float scale) {
    const float s = scale;
    constexpr std::uint32_t colour = 0xC86464C8;
    for (const auto& [size, texture] : {std::pair{0.8f * s, u"s_spiderweb"}, std::pair{1.2f * s, u"circle_17"}}) {
        // A refused quad is gone: nothing more is set on it.
        if (CPrimitive* flash = web_quad(position, size, colour, 1.2, texture)) {
            flash->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.6f);
        }
    }
    for (int i = 0; i < 6; ++i) {
        const float spin = velmora::random_range(0, 1) * 2 * pi;
        auto* web =
            new CPrimitive(ParticleParam::Init(position, {0, 0}, 0x646464C8, {0, 0, 1, 1}, spin), web_group, 0.6);
        if (auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(u"s_spiderweb", web))) {
            made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.5f * s, 1.5f * s});
            made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.6f);
            // The webs start 0.1 s apart: the sixth waits 0.5 s, lives 0.6 s and is gone at 1.1 s,
            // just before the flashes end at 1.2 s.
            made->age = -0.1 * i;
        }
    }
    for (const char* sound : {"ef107", "ef075b", "ef098", "ef103"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
