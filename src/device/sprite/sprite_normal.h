#pragma once

#include "platform/graphics/lighting.h"

#include <span>

/// The normal to give a flat sprite at `place`: half-way between the eye and the lights, the brighter counting more.
/// A sprite lit from the side or from above is then not left in the dark.
[[nodiscard]] math::vec3_t sprite_normal(math::vec3_t place, math::vec3_t eye, std::span<const gfx::light_t> lights);
