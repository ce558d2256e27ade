#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;
struct EffectParam;

namespace efEffect {

/// A gust that gathers and bursts: for 0.3 s spinning "wind_03" billboards shrink onto its position, then sparks,
/// a ball burst and two ring flashes, then two widening rings with flashes and sounds 0.2 s apart, and it ends. The
/// swirl variant also scatters spinning "wind_00" quads in random planes from the burst on. Never drawn itself
/// (group 16); its particles are in group 5.
class CWindSonic : public CEffect {
public:
    static constexpr double charge_time = 0.3;
    static constexpr std::int32_t charge_billboards = 24;

    /// `alpha_factor` scales every colour's opacity; `delay` shifts everything, its sounds too.
    CWindSonic(const math::vec3_t& position, bool swirl_variant, float alpha_factor, double delay, float size);

    bool Update(double seconds) override;

private:
    [[nodiscard]] std::uint32_t faded(std::uint32_t alpha, std::uint32_t rgb) const;

    EffectCaches textures_;
    math::vec3_t position_;
    float size_;
    std::int32_t charge_count_ = 0;
    std::int32_t stage_ = 0;
    std::uint32_t alpha_;
    bool swirls_;
    bool extra_sound_;
};

/// A CWindSonic at the record's position, 1.3 times its scale.
CWindSonic* SpawnWindSonic(const EffectParam& param);
/// The swirl variant, with "ef933" and "ef810".
CWindSonic* SpawnWindSonicSwirl(const EffectParam& param);
/// A "smoke" puff in group 5 that spreads sideways, turns back and rises while it grows and fades; `direction` (or
/// null) is covered once over its life.
CBillboard* SpawnSmokeTrail(const math::vec3_t& position, std::uint32_t colour, float size,
                            const math::vec3_t* direction, double lifetime);

} // namespace efEffect
