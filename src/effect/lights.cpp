/*
 * Feeds effect lights to the Direct3D device. Each CLight puts itself on one shared list when
 * made; Update turns its elapsed time into a fade and the fade into range and attenuation, and
 * ApplyAll claims device indices for the list and sends the settings. CAutoLight only watches the
 * clock and starts the fade-out of the light it targets.
 */
#include "effect/lights.h"

#include "device/d3d/app.h"

#include <algorithm>
#include <limits>

namespace efEffect {
namespace {

constexpr float no_attenuation = std::numeric_limits<float>::max();
constexpr float pi_squared = 9.869605f;
constexpr float two_pi = 6.2831855f;
constexpr std::int32_t group_of_lights = 16;

// The list holds plain pointers and owns nothing: the constructor adds a light and the destructor
// must remove it, or ApplyAll would read a dead one.
std::list<CLight*>& light_list() {
    static std::list<CLight*> list;
    return list;
}

} // namespace

CLight::CLight() : CEffect(group_of_lights, 1, 1, 0, newest_free_slot) {
    light_list().push_back(this);
}

CLight::~CLight() {
    light_list().remove(this);
    ReleaseLightSlot(*this);
}

void ReleaseLightSlot(CLight& light) {
    if (light.index != -1 && D3D_HasDevice()) {
        D3D_Device().enable_light(static_cast<unsigned>(light.index), false);
    }
    light.index = -1;
}

const std::list<CLight*>& CLight::List() {
    return light_list();
}

// A set fadeOut takes precedence over fadeIn: with fadeOut 2 and elapsed 0.5, k is 0.75. With both
// 0 the device settings stay as the caller left them.
bool CLight::Update(double) {
    intensity = 0;
    float k = 0;
    if (fadeOut != 0) {
        if (elapsed > fadeOut) {
            return !ending;
        }
        k = 1 - static_cast<float>(std::min(1.0, elapsed / fadeOut));
    } else if (fadeIn == 0) {
        return true;
    } else {
        k = static_cast<float>(std::min(1.0, elapsed / fadeIn));
    }
    intensity = k;
    const float e = Ease(curve, k);
    if (light.type == D3DLIGHT_DIRECTIONAL) {
        return true;
    }
    const float r = e * range;
    if (r == 0) {
        light.range = 0;
        // A zero reach would divide by zero in the other branch. The largest float as attenuation
        // leaves the light adding next to nothing.
        light.attenuation0 = light.attenuation1 = light.attenuation2 = no_attenuation;
    } else {
        light.range = r * pi_squared;
        light.attenuation0 = 1.0f;
        light.attenuation1 = two_pi / (r * r);
        light.attenuation2 = light.attenuation1 * attenuationScale;
    }
    return true;
}

void CLight::ApplyAll() {
    if (!D3D_HasDevice()) {
        return;
    }
    auto& device = D3D_Device();
    const auto limit = static_cast<std::int32_t>(device.capabilities().max_active_lights);
    for (CLight* light : light_list()) {
        if (light->index == -1) {
            for (std::int32_t candidate = 1; candidate < limit; ++candidate) {
                if (!device.light_enabled(static_cast<unsigned>(candidate))) {
                    light->index = candidate;
                    break;
                }
            }
            if (light->index == -1) {
                continue;
            }
        }
        device.set_light(static_cast<unsigned>(light->index), light->light);
        // Enabling inside the loop marks the index as taken before the next light searches.
        device.enable_light(static_cast<unsigned>(light->index), true);
    }
}

CAutoLight::CAutoLight(double hold_end, double fade_out)
    : CEffect(group_of_lights, 1, 1, 0, newest_free_slot), holdEnd(hold_end), fadeOut(fade_out) {}

bool CAutoLight::Update(double) {
    if (holdEnd > elapsed) {
        return true;
    }
    if (auto* light = static_cast<CLight*>(target.get())) {
        light->fadeOut = fadeOut;
        light->ending = true;
        // Winds the light's clock to where the fade-out passes its present intensity, so the
        // brightness does not jump: at intensity 0.25 with fadeOut 2, elapsed becomes 1.5, and 1 -
        // 1.5 / 2 is 0.25 again.
        light->elapsed = (1 - light->intensity) * fadeOut;
    }
    return false;
}

CAutoLight* SpawnAutoLight(math::vec3_t position, const gfx::color_value_t& color, float range, double fade_in,
                           double hold, double fade_out) {
    auto* controller = new CAutoLight(fade_in + hold, fade_out);
    auto* light = new CLight();
    light->light.type = D3DLIGHT_POINT;
    light->light.falloff = 1.0f;
    light->light.attenuation0 = light->light.attenuation1 = light->light.attenuation2 = no_attenuation;
    light->light.position = position;
    light->light.diffuse = light->light.specular = light->light.ambient = color;
    light->range = range;
    light->fadeIn = fade_in;
    light->elapsed = light->intensity * fade_in;
    controller->target = light->Handle();
    return controller;
}

} // namespace efEffect
