#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A stream of "smoke" breath puffs running from `start` to `target` at 100 units a second: a puff every 0.01 s,
/// growing from a fifth of the size to the whole along the way. Never drawn itself (group 16).
class CFireBreath : public CEffect {
public:
    /// `flight_time` is the time the stream takes; `puffs_in_group3` puts the puffs in group 3, else 5.
    CFireBreath(const math::vec3_t& start, const math::vec3_t& target, double flight_time, float size,
                std::uint32_t colour, bool puffs_in_group3);

    bool Update(double seconds) override;

private:
    double flight_time_;
    math::vec3_t start_;
    math::vec3_t target_;
    float size_;
    std::uint32_t color_;
    bool puffs_in_group3_;
};

/// How many breaths a stream of `duration` seconds is made of, one every 0.2 s: at least 1, and never more than
/// the recipes' bound, also for NaN or a damaged value.
[[nodiscard]] std::int32_t breath_count(double duration);

/// A fan of five streams of breath from `from` towards `to`, turned -36 to 36 degrees about the vertical, each a
/// series of `breath_count(duration)` breaths 0.2 s apart, in the colour of the index (1 red, 2 blue, 3 green,
/// 4 yellow, 5 violet, 6 orange, else red), with "ef064" and "ef063".
void SpawnFireBreath(const math::vec3_t& from, const math::vec3_t& to, float size, std::int32_t colour_index,
                     double duration);

} // namespace efEffect
