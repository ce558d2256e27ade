#pragma once

#include "effect/effect.h"
#include "platform/graphics/color.h"
#include "platform/math/matrix.h"

#include <cstdint>
#include <memory>

class CBillboard;
class CEffectBeam;
class CEffectModel;
class CPrimitive;
class D3DObject;

namespace efEffect {

/// A flying arrow: a model (or, blue-white, only its glowing head and trail) goes from `start` through `via` to `end`
/// in the flight time on two quadratic pieces, rolling about its length, with a beam trail. A shot level of 1 to 3 is
/// a straight shot with launch sounds, head glow, falling sparks, trail streaks and (3) tube rings; 0 a lobbed arrow
/// that bursts on arrival as richly as its hit level (1 to 3). It ends 0.2 s after arriving.
class CArrow : public CEffect {
public:
    static constexpr double point_period = 0.03;
    static constexpr double spark_period = 0.02;

    CArrow(const math::vec3_t& start, const math::vec3_t& via, const math::vec3_t& end, float size, float beam_width,
           float streak_length, std::int32_t shot_level, std::int32_t hit_level, bool blue_theme, double flight_time);
    ~CArrow() override;

    bool Update(double seconds) override;
    bool Draw() override;

    /// The path point at a progress of 0 to 1: on S, V - q, V up to half way and V, V + q, C after, q = (C - S) / 4.
    [[nodiscard]] math::vec3_t PathPoint(double progress) const;
    /// The path's direction at a progress, of length 1, or zero where the path does not move.
    [[nodiscard]] math::vec3_t PathDirection(double progress) const;
    /// The progress at an age: arrived (1) at and after the flight time, also for a flight time of 0.
    [[nodiscard]] double Progress(double age) const;
    [[nodiscard]] const math::matrix_t& World() const { return world_; }
    [[nodiscard]] const CEffectBeam* Trail() const { return trail_.get(); }
    [[nodiscard]] bool HitDone() const { return hitDone_; }

    bool sparkBallOnHit = false;
    bool sakuraOnHit = false;

private:
    void launch_sounds() const;
    void impact() const;
    void push_trail_points(double e0, std::int32_t marks);
    void place_head(double e);
    void falling_sparks() const;

    std::shared_ptr<D3DObject> arrowModel_;
    double flightTime_;
    math::vec3_t start_;
    math::vec3_t via_;
    math::vec3_t end_;
    float size_;
    float beamWidth_;
    float streakLength_;
    bool blueTheme_;
    std::int32_t shotLevel_;
    std::int32_t hitLevel_;
    std::unique_ptr<CEffectBeam> trail_;
    std::unique_ptr<CBillboard> headGlow_;
    math::matrix_t world_;
    bool hitDone_ = false;
};

/// Muzzle flashes and rings at the start and a straight arrow of shot level 1, 2 or 3 to the end.
void SpawnArrowShot1(const math::vec3_t& start, const math::vec3_t& end, float size, bool blue_theme,
                     double flight_time);
void SpawnArrowShot2(const math::vec3_t& start, const math::vec3_t& end, float size, bool blue_theme,
                     double flight_time);
void SpawnArrowShot3(const math::vec3_t& start, const math::vec3_t& end, float size, bool blue_theme,
                     double flight_time);
/// A yellow-orange arrow on an arc `height` above the middle, bursting at the end with hit level 1, 2 or 3.
CArrow* SpawnArrowLob1(const math::vec3_t& start, const math::vec3_t& end, float height, float size,
                       double flight_time);
CArrow* SpawnArrowLob2(const math::vec3_t& start, const math::vec3_t& end, float height, float size,
                       double flight_time);
CArrow* SpawnArrowLob3(const math::vec3_t& start, const math::vec3_t& end, float height, float size, double flight_time,
                       bool spark_ball);
/// One "effect06" streak thrown off the path point across the direction, flying outward and back along the path.
/// The colour's alpha is not used.
CPrimitive* SpawnTrailStreak(const math::vec3_t& point, const math::vec3_t& direction, const gfx::color_value_t& colour,
                             float width, float length);
/// One "effect09" tube ring around the path point along the direction; null when its mesh cannot be made.
CEffectModel* SpawnTrailRing(const math::vec3_t& point, const math::vec3_t& direction, const gfx::color_value_t& colour,
                             float length);
/// A spray of 24 "ball_03" sparks, always upward, and a flash of light in the colour.
void SpawnArrowImpact(const math::vec3_t& position, std::uint32_t colour, float size);

} // namespace efEffect
