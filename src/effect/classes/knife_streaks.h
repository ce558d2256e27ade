#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A knife's cut: three thin "ball_03" streaks on one line, 0.04 s apart, each lengthening to its full length while
/// it thins to nothing. Group 16; it ends with its third streak (all three at once in a long frame). A negative
/// `elapsed` delays it.
class CKnifeSkill : public CEffect {
public:
    static constexpr double streak_period = 0.04;
    static constexpr std::int32_t streaks = 3;

    /// `length` is each streak's final half-length; a streak starts `length` x `factor` / 20 thick.
    CKnifeSkill(const math::vec3_t& position, std::uint32_t colour, float angle, float factor, float length);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Emitted() const { return emitted_; }
    [[nodiscard]] float Angle() const { return angle_; }
    [[nodiscard]] const math::vec3_t& Position() const { return pos_; }
    [[nodiscard]] std::uint32_t Colour() const { return color_; }

private:
    math::vec3_t pos_;
    float length_;
    std::uint32_t color_;
    float angle_;
    float factor_;
    std::int32_t emitted_ = 0;
};

/// A colour's alpha byte halved, at 4/5 and at 3/5 (the fifth taken first).
[[nodiscard]] constexpr std::uint32_t HalfAlpha(std::uint32_t colour) {
    return (colour & 0x00FFFFFFu) | ((colour >> 24) / 2) << 24;
}
[[nodiscard]] constexpr std::uint32_t FourFifthsAlpha(std::uint32_t colour) {
    return (colour & 0x00FFFFFFu) | (4 * ((colour >> 24) / 5)) << 24;
}
[[nodiscard]] constexpr std::uint32_t ThreeFifthsAlpha(std::uint32_t colour) {
    return (colour & 0x00FFFFFFu) | (3 * ((colour >> 24) / 5)) << 24;
}

/// One slash: two rings, two flashes, hit sparks and a cut.
void SpawnKnifeSlash(const math::vec3_t& position, std::uint32_t colour, float size);
void SpawnKnifeSlashRed(const math::vec3_t& position, float size);
/// Motes burst round a cut of half-length `length` at `angle` (radians), with a ball spray, rings and a spark ring.
void SpawnKnifeBurst(const math::vec3_t& position, std::uint32_t colour, float size, float length, float angle);
/// Rings, the strike sounds and a burst with a cut of 7.5 times the size.
void SpawnKnifeStrike(const math::vec3_t& position, std::uint32_t colour, float size, float angle);
/// The burst without its cut, in blue, after `delay`.
void SpawnKnifeBurstDelayed(const math::vec3_t& position, float size, double delay);
/// A strike at an angle in degrees, mirrored when `mirror` is negative; blue, or gold.
void SpawnKnifeStrikeAngled(const math::vec3_t& position, float size, float degrees, float mirror);
void SpawnKnifeStrikeAngledGold(const math::vec3_t& position, float size, float degrees, float mirror);
/// A volley of rings with two ring hits.
void SpawnKnifeImpact(const math::vec3_t& position, float size);
/// A volley of rings with two almost vertical cuts.
void SpawnKnifeDoubleSlash(const math::vec3_t& position, float size);

/// The strike angle in radians: a negative angle turned by a full turn, then mirrored (360 - g) for a negative mirror.
[[nodiscard]] float KnifeStrikeAngle(float degrees, float mirror);

} // namespace efEffect
