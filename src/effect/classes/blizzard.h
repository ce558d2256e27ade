#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

class CBillboard;

namespace efEffect {

/// A snowstorm round a point for `duration` seconds: 400 thin wind streaks and 100 flakes a second stream across it
/// at a slant, over a pale ring that swells and fades. Registered, it is a group-16 effect that ends at its
/// duration; unregistered (for a holder) it is a group-5 effect whose hidden rectangle billboard is its clock and its
/// screen rectangle, and its streaks and flakes keep a narrower shape.
class CBlizzard : public CEffect {
public:
    CBlizzard(const math::vec3_t& position, bool registered_form, bool no_ring, double duration, double start_time,
              float size, float radius);
    ~CBlizzard() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

private:
    std::unique_ptr<CBillboard> rect_;
    double duration_;
    math::vec3_t position_;
    float size_;
    float radius_;
};

/// Two registered storms of 3 s with rings and three sounds.
void SpawnBlizzard(const math::vec3_t& position, float scale);
/// Four storms with rings and four sounds.
void SpawnBlizzardLarge(const math::vec3_t& position, float scale);
/// Four storms and nothing else.
void SpawnBlizzardNoRing(const math::vec3_t& position, float scale);
/// A one-off whirl of snow smoke with shrinking rings and late sparkles, and five sounds.
void SpawnSnowVortex(const math::vec3_t& position, float scale);

/// A position that spirals twice round the initial point while it climbs and closes in: A is (start angle, start
/// radius, height).
bool TrackVortex(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, float (*ease)(double),
                 const math::vec3_t& a, const math::vec3_t& b);

} // namespace efEffect
