#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

class CBillboard;

namespace efEffect {

/// A whirlwind that may travel along x: at construction it puts up a column of 120 tilted "wind_00" blades that orbit
/// its axis and drift by 15 times `travel` over their life, and plays its sounds. Then it only keeps a hidden carrier
/// billboard that moves and narrows with the column: its lifetime, 15 / `speed` s, ends the effect, and its screen
/// rectangle is the effect's. A speed that is not above 0 would never end it: it ends at once.
class CMoveTornado : public CEffect {
public:
    CMoveTornado(const math::vec3_t& position, double speed, double start_time, float travel, float radius);
    ~CMoveTornado() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] const CBillboard* carrier() const { return carrier_.get(); }

private:
    float radius_;
    std::uint32_t color_ = 0xA06464C8;
    std::unique_ptr<CBillboard> carrier_;
};

/// One tilted "wind_00" blade in group 2 that circles `position` once a second at `orbit_radius` and drifts `drift`
/// along x over its life. True when the engine took it.
bool SpawnWindBlade(const math::vec3_t& position, float start_size, float end_size, float orbit_radius,
                    float start_angle, float drift, double lifetime);

/// A position that circles the initial point while it drifts along x: A and B are (angle, drift, radius).
bool TrackOrbitDrift(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, float (*ease)(double),
                     const math::vec3_t& a, const math::vec3_t& b);

} // namespace efEffect
