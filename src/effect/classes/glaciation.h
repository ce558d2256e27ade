#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CBillboard;
class CEffectModel;
struct EffectParam;

namespace efEffect {

/// sqrt(t / 0.15) until 0.15, then 1: a crystal shoots up in 15 % of its life.
[[nodiscard]] float EaseSqrt15(double t);

/// One ice crystal, a small double pyramid of 3 or 4 sides that rises from its base `at` along `axis` to `height`
/// in 15 % of its life, its texture sliding, and shatters when its life is over (`ShatterIceShard` with
/// `shatter_count`). Group 5. Null, and nothing left over, when its mesh cannot be made.
CEffectModel* MakeIceCrystal(const math::vec3_t& at, const math::vec3_t& axis, float footprint, float height,
                             double lifetime, std::int32_t shatter_count);

/// The end of an ice crystal: its mesh flies apart in triangles, and with a count above 0 two cross sparkles fly
/// that far out. The crystal ends.
bool ShatterIceShard(CEffectModel& crystal, std::int32_t count);

/// A star flash: a "cross_01" star that swells and shrinks back over its life and a halo at a third of the alpha,
/// both fading in over the first tenth and out after 60 %. Group 5, no depth test.
void SpawnCrossFlash(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size, float rotation,
                     double delay);

/// One crystal growing along `direction` bent upwards, with its wind swirls, glows and star flash; its sounds, and
/// the shatter's 0.8 s later. The crystal, or null when its mesh could not be made.
CEffectModel* SpawnIceShard(const math::vec3_t& position, const math::vec3_t& direction, float size);

/// A point freezes: 25 crystals shoot out in a fixed fan in the first quarter second, with glows and star flashes
/// while wind swirls on the ground; they hold until the duration, shatter together, and the effect ends 1.9 s later.
/// Group 5, registered; it draws nothing itself and reports its rectangle until the shatter.
class CGlaciation : public CEffect {
public:
    static constexpr std::int32_t crystals = 25;
    static constexpr double crystal_period = 0.01;
    static constexpr double wind_period = 0.1;
    static constexpr double wind_until = 0.6;
    static constexpr double tail = 1.9;

    CGlaciation(const math::vec3_t& position, double duration, double delay, float size);
    ~CGlaciation() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] std::int32_t CrystalCount() const { return crystalCount_; }
    /// The fan the crystals shoot out along, one up, then rings of 3, 6, 9 and 6 ever flatter.
    [[nodiscard]] static const std::array<math::vec3_t, crystals>& Directions();

private:
    void wind();
    void crystal();

    std::unique_ptr<CBillboard> carrier_;
    EffectCaches textures_;
    double duration_;
    math::vec3_t position_;
    float size_;
    std::int32_t crystalCount_ = 0;
    bool shatterSounds_ = true;
};

/// The factory's freeze: a glaciation of 1.3 s one unit nearer than the record's position, at its scale.
CGlaciation* SpawnGlaciation(const EffectParam& param);

} // namespace efEffect
