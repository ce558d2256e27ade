#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;

namespace efEffect {

/// A short directed burst from a point: over 0.35 s a head runs out along the direction, leaving blue spinning cones,
/// blue rings and red wind rings and throwing sparks, while two red cones open at the root and light-blue splash
/// cylinders rise from it. Group 16; the frame that reaches 0.35 s still emits, then it ends.
class CSkillHit10 : public CEffect {
public:
    static constexpr double run_time = 0.35;

    /// `direction` is of length 1; `with_sound` plays the five hit sounds when the root cones open.
    CSkillHit10(const math::vec3_t& position, const math::vec3_t& direction, bool with_sound, float size);

    bool Update(double seconds) override;

    /// Where the head is `offset` seconds after the start of this frame's step.
    [[nodiscard]] math::vec3_t Head(double step_start, double offset) const;
    [[nodiscard]] float Length() const { return length_; }

private:
    bool blue_cone(double step_start, double offset);
    void wind_ring(double step_start, double offset);
    bool splash();

    math::vec3_t pos_;
    math::vec3_t dir_;
    float length_;
    float size_;
    bool withSound_;
};

/// One spark thrown out from the point by up to 1.2 times `distance`; null when the batcher refused it.
CBillboard* SpawnSkillSpark(const math::vec3_t& position, std::uint32_t colour, double lifetime, float distance,
                            float size, bool depth_test);
/// An upward CSkillHit10 a tenth of `size`, with two white flashes 0.08 s apart, all after `delay`. The table owns it.
CSkillHit10* SpawnSkillHitSparks(const math::vec3_t& position, float size, double delay);
/// Six small bursts in a ring round a large one, 0.3 s later, with rings on the ground.
void SpawnSkillHitRing(const math::vec3_t& position, float size);
/// A burst at the point and pairs of smaller ones stepping out along x, 0.15 s apart.
void SpawnSkillHitLine(const math::vec3_t& position, float size);

} // namespace efEffect
