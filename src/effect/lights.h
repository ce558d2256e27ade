#pragma once

#include "effect/easing.h"
#include "effect/effect.h"
#include "platform/graphics/lighting.h"

#include <list>

namespace efEffect {

/// A device point light whose range grows and shrinks with a fade. Every live one is on the effect light list.
class CLight : public CEffect {
public:
    CLight();
    ~CLight() override;
    bool Update(double seconds) override;

    /// Sets and enables every light of the list on the device; index 0 is left to the scene, and nothing is
    /// switched off here. A light without a free index waits for one.
    static void ApplyAll();
    [[nodiscard]] static const std::list<CLight*>& List();

    gfx::light_t light{};
    /// The device light index held, or -1.
    std::int32_t index = -1;
    float range = 0;
    /// From the linear to the quadratic attenuation.
    float attenuationScale = 1.0f;
    /// This frame's fade, before the curve.
    float intensity = 0;
    double fadeIn = 0;
    double fadeOut = 0;
    bool ending = false;
    ease_fn curve = EaseLinear;
};

/// Fades its light in, holds it, then hands it its fade-out and ends.
class CAutoLight : public CEffect {
public:
    CAutoLight(double hold_end, double fade_out);
    bool Update(double seconds) override;

    CEffect::handle_t target;
    double holdEnd;
    double fadeOut;
};

/// Switches the device light that the light holds off, and lets go of it.
void ReleaseLightSlot(CLight& light);

/// A light at the position in that colour, fading in, holding and fading out. Returns its controller.
CAutoLight* SpawnAutoLight(math::vec3_t position, const gfx::color_value_t& color, float range, double fade_in,
                           double hold, double fade_out);

} // namespace efEffect
