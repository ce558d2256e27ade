#pragma once

#include "platform/graphics/color.h"
#include "platform/math/vector.h"

#include <cstdint>

enum D3DLIGHTTYPE : std::uint32_t { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

namespace gfx {

struct material_t {
    color_value_t diffuse;
    color_value_t ambient;
    color_value_t specular;
    color_value_t emissive;
    /// The sharpness of highlights.
    float power = 0;

    friend constexpr bool operator==(const material_t&, const material_t&) = default;
};

/// A light in world space. Negative colours take light away. One without a type gives no light.
struct light_t {
    D3DLIGHTTYPE type{};
    color_value_t diffuse;
    color_value_t specular;
    color_value_t ambient;
    math::vec3_t position;
    /// The way the light travels; any length.
    math::vec3_t direction;
    float range = 0;
    /// The exponent of a spot's fade between its cones.
    float falloff = 0;
    /// At distance d the light is divided by attenuation0 + attenuation1 d + attenuation2 d².
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    /// The whole angles of a spot's inner and outer cone.
    float theta = 0;
    float phi = 0;

    friend constexpr bool operator==(const light_t&, const light_t&) = default;
};

} // namespace gfx
