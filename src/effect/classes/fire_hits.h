#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A coloured blast: in its first update six nested scrolling domes, a flash disc and three spinning cylinders open,
/// with an optional glow and mesh ring and its sounds; then pairs of wind rings go out every 0.1 s until it is 0.75 s
/// old. `type` picks the colours (1 red, 4 yellow, 5 violet, 7 blue, any other green). Group 16, registered at once.
class CExplosion : public CEffect {
public:
    static constexpr double run_time = 0.75;
    static constexpr double wind_period = 0.1;

    /// The colours of one type: domes 3 to 6 (dome 4 also the flash, dome 5 the cylinders and first wind ring) and
    /// the second wind ring.
    struct colours_t {
        std::uint32_t dome3, dome4, dome5, dome6, secondRing;
    };
    [[nodiscard]] static const colours_t& ColoursOf(std::int32_t type);

    /// `glow` from 0 to 1 is the strength of the glow and mesh ring; 0 or less makes neither.
    CExplosion(const math::vec3_t& position, bool with_sound, float glow, std::int32_t type, float scale);

    bool Update(double seconds) override;

private:
    void open();

    math::vec3_t pos_;
    float scale_;
    bool withSound_;
    float glow_;
    std::int32_t type_;
    bool started_ = false;
};

/// A ground flash, two sparks and a red CExplosion with glow and sound.
void SpawnExplosionBlast(const math::vec3_t& position, float scale);
/// Twenty fiery motes thrown outwards; their size does not scale.
void SpawnFireSpray(const math::vec3_t& position, float scale);
/// Twenty rising smoke puffs of about the size, living `lifetime`, started `offset` - 0.4 s into their lives.
void SpawnFireSmokeCluster(const math::vec3_t& position, float size, double lifetime, double offset);
/// A fire hit: star sparks, a ball burst, two rings, a fire spray and a hidden burst of flames, with sounds. The B
/// form adds a spark ring and one more sound.
void SpawnFireHitA(const math::vec3_t& position, float scale);
void SpawnFireHitB(const math::vec3_t& position, float scale);

} // namespace efEffect
