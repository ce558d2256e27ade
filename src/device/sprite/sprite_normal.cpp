/*
 * Works out one normal from the lights that reach a place. Each light gets a weight, its
 * attenuation times its lightness, and a half-way vector; these are folded into the strongest one
 * by falling weight, and the sum is turned round to face the eye and the lights.
 */
#include "device/sprite/sprite_normal.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct influence_t {
    float weight;
    /// Points away from the light and the eye.
    math::vec3_t half_way;
};

// A light beyond its range counts 0. With attenuation0 at 1, attenuation1 at 0.5 and attenuation2
// at 0, one at distance 2 counts 1 / (1 + 1) = 0.5.
float attenuation(const gfx::light_t& light, math::vec3_t place) {
    if (light.type == D3DLIGHT_DIRECTIONAL) {
        return 1;
    }
    const float distance = math::length(place - light.position);
    const float divisor = light.attenuation0 + light.attenuation1 * distance + light.attenuation2 * distance * distance;
    return distance <= light.range && divisor > 0 ? 1 / divisor : 0;
}

float lightness(const gfx::color_value_t& color) {
    const auto [darkest, lightest] = std::minmax({color.r, color.g, color.b});
    return (darkest + lightest) / 2;
}

} // namespace

math::vec3_t sprite_normal(math::vec3_t place, math::vec3_t eye, std::span<const gfx::light_t> lights) {
    const math::vec3_t to_eye = math::normalize(eye - place);
    std::vector<influence_t> influences;
    for (const gfx::light_t& light : lights) {
        if (const float weight = attenuation(light, place) * lightness(light.diffuse); weight > 0) {
            const math::vec3_t direction =
                light.type == D3DLIGHT_DIRECTIONAL ? light.direction : math::normalize(place - light.position);
            influences.push_back({weight, math::normalize(direction - to_eye)});
        }
    }
    if (influences.empty()) {
        return to_eye;
    }
    std::ranges::stable_sort(influences, std::greater(), &influence_t::weight);
    influence_t sum = influences.front();
    for (const influence_t& next : std::span(influences).subspan(1)) {
        // The falling order keeps the share at a half or less. Weights 4 and 2 give 0.25, and the
        // sum's weight becomes 4 - 2 * 0.25 = 3.5.
        const float share = next.weight / sum.weight / 2;
        sum.weight += (next.weight - sum.weight) * share;
        sum.half_way = math::normalize(math::lerp(sum.half_way, next.half_way, share));
    }
    return -sum.half_way;
}
