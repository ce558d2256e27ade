#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

class CPrimitive;

namespace efEffect {

/// A cloud of small rising sparks round a unit for as long as its holder keeps it: a spark every 0.05 s, cycling
/// through seven colours when the colour has no red, green or blue. Made outside the effect table; it never ends
/// by itself.
class CEffectEnchant : public CEffect {
public:
    CEffectEnchant(const math::vec3_t& position, std::uint32_t colour, float size);

    void SetPosition(const math::vec3_t* position) override;
    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    float size_;
    std::uint32_t color_;
};

/// One spark that flies up and outward along its own length; a colour without red, green and blue takes the next
/// colour of the rainbow that every spark shares.
CPrimitive* SpawnEnchantSpark(const math::vec3_t& position, std::uint32_t colour, float size);
/// A star flash: a cross, two diagonal shines, a halo and a white ring, with "ef906".
void SpawnEnchantFlash(const math::vec3_t& position, std::uint32_t colour, float size);
/// Expanding circles and converging rays in one of six colours, with "ef906" and "ef802".
void SpawnEnchantBurst(const math::vec3_t& position, std::int32_t scheme);

/// The rainbow's next colour index, shared by every spark, 0 to 6.
[[nodiscard]] std::int32_t& EnchantRainbowIndex();

} // namespace efEffect
