#pragma once

#include "effect/effect.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBillboard;
struct EffectParam;

namespace efEffect {

class CHitThrust2;

/// Poison bubbles for one second: every 0.1 s ten bubble sprites drift from a point along a direction, spreading
/// sideways round it. Group 16.
class CBubblePoison : public CEffect {
public:
    static constexpr double run_time = 1.0;
    static constexpr double period = 0.1;

    CBubblePoison(const math::vec3_t& position, const math::vec3_t& direction, std::uint32_t colour, float scale);
    bool Update(double seconds) override;

    /// The turn that takes the up axis onto the direction.
    [[nodiscard]] const math::matrix_t& ToDirection() const { return toDir_; }

private:
    math::vec3_t pos_;
    math::vec3_t dir_;
    float scale_;
    std::uint32_t color_;
    math::matrix_t toDir_;
};

/// An invisible marker: it owns one billboard that is never drawn and reports that billboard's screen rectangle for as
/// long as it lives (its lifetime from the start age on). Made outside the table for the one who holds it.
class CFlareBurst : public CEffect {
public:
    /// `offset` shifts the rectangle sideways by 0.6 of its width a unit.
    CFlareBurst(const math::vec3_t& position, double lifetime, double start_age, float offset, float scale);
    ~CFlareBurst() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] const CBillboard* Marker() const { return marker_.get(); }

private:
    std::unique_ptr<CBillboard> marker_;
};

/// 24 white sparks flying out from the record's position at its scale, with their sounds.
void SpawnSparkFan(const EffectParam& param);
/// Ice shards, the spark fan and a cool thrust of half the scale along the heading, which comes back.
CHitThrust2* SpawnIceThrust(const EffectParam& param);
/// A ring of twenty rising flames and two glows.
void SpawnFlareColumn(const EffectParam& param);
/// A ball of 24 blood sprites round the point and a large one at it.
void SpawnBloodBurst(const math::vec3_t& position, float size);
/// One large blood sprite.
void SpawnBloodSprite(const math::vec3_t& position, float size);

} // namespace efEffect
