#pragma once

#include "effect/easing.h"
#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A pivot that circles the quad's centre: the initial pivot holds the start and end angles (x, y), A.x and B.x the
/// start and end radius; the pivot is (r sin angle, -r cos angle).
bool TrackPivotOrbit(math::vec2_t& out, const math::vec2_t& initial, double age, double lifetime, ease_fn ease,
                     const math::vec2_t& a, const math::vec2_t& b);

/// The burst of a knife skill 0.15 s after its spinning slash: rings, a ball spray, "circle_30" flashes, a spark
/// ring and 32 drifting motes, with four sounds. Group 16; it runs once and ends.
class CKnifeSkill04 : public CEffect {
public:
    static constexpr double delay = 0.15;

    CKnifeSkill04(const math::vec3_t& position, float scale);

    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    float scale_;
};

/// A "wind_00" slash spinning a full turn backwards at the point, and the burst 0.8 of the scale along the heading.
void SpawnKnifeSkill04(const math::vec3_t& position, float scale, float angle);
/// `count` crossed slashes at the point, `interval` apart (2 and 0.2 s when not above 0), turned by a quarter turn
/// each from an eighth, each with two "hit1" flashes, hit sparks and "ef908".
void SpawnKnifeSkillCross(const math::vec3_t& position, std::int32_t count, float scale, double interval);
/// `count` slashes round and above the point, `interval` apart, at random angles: two "hit1" flashes in the colour,
/// hit sparks, a spark ring when `rings`, and the slash in the colour at three quarters of its alpha. Nothing for a
/// count of 0 or below.
void SpawnKnifeSkill(const math::vec3_t& position, std::int32_t count, float scale, bool rings, std::uint32_t colour,
                     double interval);
/// 16 blue slashes 0.03 s apart.
void SpawnKnifeFlurry(const math::vec3_t& position, float scale);
/// Blue slashes without rings: 6 and 0.06 s apart unless given above 0.
void SpawnKnifeFlurrySlow(const math::vec3_t& position, std::int32_t count, float scale, double interval);
/// The same with 16 and 0.03 s.
void SpawnKnifeFlurryFast(const math::vec3_t& position, std::int32_t count, float scale, double interval);

} // namespace efEffect
