/*
 * Turns gathered facts about a unit into answer codes, and a blocked step into a direction that
 * fits. The stop reason is worked out first and handed to the two restriction checks, which look
 * at the mask only when it is 0. The step half works on eight directions, 0 to 7, and asks the
 * floor only through the callbacks it is given. No state is kept between calls.
 */
#include "battle/ai/placement.h"

#include <array>
#include <cmath>
#include <limits>

namespace velmora::battle::ai {

namespace {

/// Bits of a passive-25 mask.
constexpr std::uint32_t moving_bit = 1u << 1;
constexpr std::uint32_t skill_group_bits = 1u << 3 | 1u << 4 | 1u << 5 | 1u << 8 | 1u << 9 | 1u << 10 | 1u << 11;

constexpr double pi = 3.14159265358979323846;

/// Into (-pi, pi].
double wrap(double angle) {
    angle = std::remainder(angle, 2 * pi);
    return angle <= -pi ? angle + 2 * pi : angle;
}

} // namespace

std::int32_t stop_reason(const stop_facts_t& facts) {
    if (facts.fixed_object) {
        return 1;
    }
    if (facts.enemy_in_stopped_time) {
        return 6;
    }
    if (!facts.holds_54) {
        return 0;
    }
    if (facts.condition_04) {
        return facts.condition_02 ? 5 : 3;
    }
    return facts.condition_02 ? 4 : 2;
}

bool can_act(std::int32_t stop, const restrictions_t& restrictions) {
    if (stop != 0) {
        return false;
    }
    return !restrictions.holds_25 || (skill_group_bits & ~restrictions.mask) != 0;
}

// Differs from can_act on a unit that may only walk: a mask of 0xF38 closes all skill groups, so
// can_act is false, yet the answer here is 0 until bit 1 is set too (0xF3A).
std::int32_t action_block_reason(std::int32_t stop, const restrictions_t& restrictions) {
    if (stop != 0) {
        return stop;
    }
    if (!restrictions.holds_25) {
        return 0;
    }
    return ((skill_group_bits | moving_bit) & ~restrictions.mask) == 0 ? 6 : 0;
}

std::int32_t turn_toward_angle(double desired, std::int32_t direction, std::int32_t step,
                               const std::function<bool(std::int32_t)>& fits) {
    if (std::isnan(desired)) {
        return -1;
    }
    // A direction outside 0 to 7 becomes NaN, which fails the negated comparison below and so ends
    // in -1.
    const double current = direction >= 0 && direction < 8 ? direction * 2 * pi / 8 : std::nan("");
    const double difference = wrap(wrap(desired) - wrap(current));
    if (!(std::abs(difference) > 0.017453292)) {
        return -1;
    }
    // An exact half turn wraps to +pi and so turns by +step. The second modulo keeps the result in
    // range: direction 0, step 2 and a desired angle of 3*pi/2 give -2, then 6.
    const std::int32_t turned = ((direction + (difference >= 0 ? step : -step)) % 8 + 8) % 8;
    return fits(turned) ? turned : -1;
}

std::int32_t adjust_step_direction(std::int32_t direction, double desired, const step_probe_t& probe) {
    if (direction > 7 || direction < 0) {
        return -1;
    }
    if (probe.can_step(direction, 1)) {
        return direction;
    }
    if (probe.stranger_ahead(direction)) {
        return -1;
    }
    // Even directions turn by two eighths and so stay even; odd ones try their two even
    // neighbours, one eighth to each side.
    if (direction % 2 == 0) {
        return turn_toward_angle(desired, direction, 2, probe.fits);
    }
    const std::int32_t a = (direction + 1) % 8;
    const std::int32_t b = (direction + 7) % 8;
    const bool fits_a = probe.fits(a);
    const bool fits_b = probe.fits(b);
    if (fits_a && fits_b) {
        const std::int32_t turned = turn_toward_angle(desired, direction, 1, probe.fits);
        if (turned != -1 || probe.size != 1) {
            return turned;
        }
        // The angle gave no usable turn, so a unit of size 1 takes the side whose corridor answer
        // differs from its own cell's, provided the two sides differ from each other.
        const std::int32_t pa = probe.passable(a);
        const std::int32_t pb = probe.passable(b);
        const std::int32_t own = probe.passable(-1);
        if (pa == pb) {
            return -1;
        }
        if (own != pa && probe.can_step(a, 0)) {
            return a;
        }
        if (own != pb && probe.can_step(b, 0)) {
            return b;
        }
        return -1;
    }
    if (fits_a) {
        return probe.can_step(a, 0) ? a : -1;
    }
    if (fits_b) {
        return probe.can_step(b, 0) ? b : -1;
    }
    return -1;
}

} // namespace velmora::battle::ai
