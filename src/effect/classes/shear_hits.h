#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A sword-skill hit: on its first update two "effect06" rings spinning to face the viewer, a "circle_18" flash,
/// ten sparks and a five-pointed star of "ball_05" rays; a skill of 2.5 or more also opens with a wide mesh ring.
/// Group 16; it ends in that update.
class CSkillHit1 : public CEffect {
public:
    static constexpr float wide_ring_from = 2.5f;

    CSkillHit1(const math::vec3_t& position, float scale);

    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    float length_;
    std::uint32_t color_ = 0xC8C83232;
    std::uint32_t sparkColor_ = 0x00C86432;
};

/// The core of a cutting hit: its sounds at once, then on its first update three "recite_0" flashes and the sparks
/// of a critical hit. Group 16; it ends in that update. The direction is kept but not used.
class CShearHit : public CEffect {
public:
    CShearHit(const math::vec3_t& position, const math::vec3_t& direction, float scale);

    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    math::vec3_t dir_;
    float scale_;
};

/// A cutting hit: a mesh ring, two flame explosions, white glitter, hit sparks and the shear core; orange, or green
/// flames and sparks.
void SpawnShearHit(const math::vec3_t& position, float scale);
void SpawnShearHitPurple(const math::vec3_t& position, float scale);
/// A heavy cutting burst: sparks, a glow, a spark ring, ray bursts, twenty explosion sprites, three explosions, ground
/// rings and seven sounds. With `variant` every size but the rays' and the rings' is `factor` times larger, and a
/// second, orange ray burst joins.
void SpawnShearBurst(const math::vec3_t& position, bool variant, float scale, float factor);

} // namespace efEffect
