#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBillboard;

namespace efEffect {

/// A ball of lightning that swells at a point for 0.7 s: short arcs run over a growing sphere, longer ones leap out
/// of the centre and sparks fly outward, over a flat shock ring. It draws nothing itself. Group 16, registered.
class CThunderBomb : public CEffect {
public:
    static constexpr double duration = 0.7;
    static constexpr double surface_period = 0.02;
    static constexpr double leap_period = 0.01;
    static constexpr double spark_period = 0.005;

    CThunderBomb(const math::vec3_t& position, float size);

    bool Update(double seconds) override;

    /// The growth of the arc sphere at a time: from 0.4 of its size to all of it over the duration.
    [[nodiscard]] static float Growth(double t);

private:
    void surface_arc(double t);
    void leaping_arc();
    void spark(std::int32_t k);

    math::vec3_t position_;
    float size_;
};

/// A thunder strike centred on the view: four thunder-beam spirals 10 degrees apart started 0.2 s apart, then at
/// 1.4 s two thunder bombs and two fire explosions. It ends at 3.2 s. Group 5; made outside the table for the one
/// who asked for it.
class CPlanetThunderSpark : public CEffect {
public:
    static constexpr double beam_period = 0.2;
    static constexpr std::int32_t beams = 4;
    static constexpr double detonation_time = 1.4;
    static constexpr double end_time = 3.2;

    /// Centred on the camera's look-at point, one unit nearer than `position` in z.
    CPlanetThunderSpark(const math::vec3_t& position, double start_time);
    ~CPlanetThunderSpark() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] const math::vec3_t& Centre() const { return position_; }
    [[nodiscard]] std::int32_t BeamCount() const { return beamCount_; }

private:
    void detonate();

    std::unique_ptr<CBillboard> carrier_;
    math::vec3_t position_;
    std::int32_t beamCount_ = 0;
    bool detonated_ = false;
};

} // namespace efEffect
