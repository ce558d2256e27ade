#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

class CEffectModel;

namespace efEffect {

/// What an ice needle crystal does when its life is over: it breaks into flying shards of its texture, and with a
/// count above 0 throws two cross sparkles and four "ice_01" flakes that far. It ends the crystal.
bool IceNeedleShatter(CEffectModel& crystal, std::int32_t count);

/// One ice needle crystal at a point, in the particle group: a spiky "ice_00" band of three or four segments that
/// fades as it lives, slides its texture, stands along its axis and shatters at the end. Null when its mesh cannot
/// be built. The caller gives it its axis, its growth and its age.
CEffectModel* IceCrystal(const math::vec3_t& at, const math::vec3_t& scale, double life);

/// A row of ice crystals raised along a direction: every 0.05 s the next one, 1.5 times the scale (times the
/// direction's length) further on, made of two spiky "ice_00" meshes that shoot up to three times their height, two
/// glows, wind discs and a ground flash, until the count stands. Each crystal shatters when its half second is
/// over. Group 5, drawing nothing itself; ends with the last crystal.
class CIceNeedle2 : public CEffect {
public:
    static constexpr double needle_life = 0.5;
    static constexpr double interval = 0.05;
    /// The most crystals one row raises.
    static constexpr std::int32_t max_needles = 4096;

    CIceNeedle2(const math::vec3_t& start, const math::vec3_t& direction, std::int32_t count, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t NeedlesMade() const { return emitted_; }

private:
    void needle(std::int32_t mark_in_frame);

    EffectCaches textures_;
    math::vec3_t pos_;
    math::vec3_t dir_;
    float scale_;
    std::int32_t emitted_ = 0;
    std::int32_t needleCount_;
};

} // namespace efEffect
