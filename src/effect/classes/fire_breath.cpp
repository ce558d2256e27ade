#include "effect/classes/fire_breath.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/puffs.h"
#include "effect/engine/recipe_kit.h"

#include <algorithm>

namespace efEffect {

CFireBreath::CFireBreath(const math::vec3_t& start, const math::vec3_t& target, double flight_time, float size,
                         std::uint32_t colour, bool puffs_in_group3)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), flight_time_(flight_time), start_(start), target_(target),
      size_(size), color_(colour), puffs_in_group3_(puffs_in_group3) {}

bool CFireBreath::Update(double seconds) {
    // A path of no length has nothing to run along.
    if (!(flight_time_ > 0)) {
        return false;
    }
    const std::int32_t puffs = emission_count(elapsed, seconds, 0.01);
    for (std::int32_t i = 0; i < puffs; ++i) {
        const double f = (i * 0.01 + elapsed - seconds) / flight_time_;
        const math::vec3_t point = start_ + (target_ - start_) * static_cast<float>(f);
        const float size = size_ * (0.7f + 0.1f * velmora::random_range(0, 1)) * (0.2f + 0.8f * static_cast<float>(f));
        SpawnBreathPuff(point, color_, size, puffs_in_group3_ ? 3 : 5, 0.4);
    }
    return flight_time_ > elapsed;
}

std::int32_t breath_count(double duration) {
    return std::max(1, recipes::repeat_count(duration / 0.2));
}

} // namespace efEffect
