/*
 * Builds a jet of fire out of short-lived smoke puffs. `SpawnFireBreath` splits it into five
 * streams of several breaths, each an effect of its own whose `elapsed` is set back so that later
 * breaths wait their turn. On update a breath turns the puffs due in that step into points on its
 * straight path.
 */
#include "effect/classes/fire_breath.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/puffs.h"
#include "effect/engine/recipe_kit.h"
#include "effect/sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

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
        // Each puff is placed by its own due time, counted from the start of the step, so a long
        // frame still spreads its puffs along the path. With a flight of 0.5 s, a step that starts
        // at 0.2 s puts puff 0 at f = 0.4 and puff 5 at 0.5, with size factors of 0.52 and 0.6.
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

void SpawnFireBreath(const math::vec3_t& from, const math::vec3_t& to, float size, std::int32_t colour_index,
                     double duration) {
    constexpr std::array<std::uint32_t, 7> colours{0xC8C85032, 0xC8C85032, 0xC86464C8, 0xA064FA14,
                                                   0xC8969632, 0xC8643296, 0xC8C86432};
    const std::uint32_t colour =
        colour_index >= 1 && colour_index <= 6 ? colours[static_cast<std::size_t>(colour_index)] : colours[0];
    const math::vec3_t v = to - from;
    const std::int32_t n = breath_count(duration);
    constexpr float tenth_turn = std::numbers::pi_v<float> / 10;
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i - 2) * tenth_turn;
        // Turning about the vertical keeps `v.y` and the length, so the five streams arrive
        // together.
        const math::vec3_t w{v.x * std::cos(a) + v.z * std::sin(a), v.y, v.z * std::cos(a) - v.x * std::sin(a)};
        // The stream runs 100 units a second.
        const double flight_time = length(w) / 100;
        for (std::int32_t j = 0; j < n; ++j) {
            auto* breath = new CFireBreath(from, from + w, flight_time, size, colour, true);
            breath->elapsed = -0.2 * j;
        }
    }
    PlaySoundEffect("ef064", 100, 0);
    PlaySoundEffect("ef063", 100, 0);
}

} // namespace efEffect
