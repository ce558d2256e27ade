#include "battle/ai/placement.h"

#include <array>
#include <cmath>
#include <limits>

namespace velmora::battle::ai {

namespace {

/// Bits of a passive-25 mask.
constexpr std::uint32_t moving_bit = 1u << 1;
constexpr std::uint32_t skill_group_bits = 1u << 3 | 1u << 4 | 1u << 5 | 1u << 8 | 1u << 9 | 1u << 10 | 1u << 11;

constexpr std::array<math::point_t, 8> ring_even{
    {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, -1}}};
constexpr std::array<math::point_t, 8> ring_odd{{{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}}};

constexpr double pi = 3.14159265358979323846;

math::point_t turn(math::point_t p, std::int32_t quarters) {
    switch (quarters) {
    case 1: return {-p.y, p.x};
    case 2: return {-p.x, -p.y};
    case 3: return {p.y, -p.x};
    default: return p;
    }
}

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

std::int32_t action_block_reason(std::int32_t stop, const restrictions_t& restrictions) {
    if (stop != 0) {
        return stop;
    }
    if (!restrictions.holds_25) {
        return 0;
    }
    return ((skill_group_bits | moving_bit) & ~restrictions.mask) == 0 ? 6 : 0;
}

math::point_t spiral_cells(std::int32_t index, std::int32_t direction) {
    constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();
    if (direction > 8 || direction < 0) {
        return {none, none};
    }
    if (index <= 0) {
        return {0, 0};
    }
    const std::int32_t a = direction == 8 ? 0 : direction;
    const std::int32_t s = (a + 4) % 8;
    const std::int32_t q = s / 2;
    const bool odd = s % 2 != 0;
    if (index <= 8) {
        return turn((odd ? ring_odd : ring_even)[static_cast<std::size_t>(index - 1)], q);
    }
    std::int32_t f = static_cast<std::int32_t>(std::sqrt(static_cast<double>(index)));
    while (std::int64_t{f} * f > index) {
        --f;
    }
    while (std::int64_t{f + 1} * (f + 1) <= index) {
        ++f;
    }
    if (f % 2 == 0) {
        --f;
    }
    const std::int32_t k = (f + 1) / 2;
    const std::int32_t j = index - f * f;
    math::point_t p;
    if (!odd) {
        if (j <= k) {
            p = {-j, k};
        } else if (j <= 3 * k) {
            p = {-k, k - (j - k)};
        } else if (j <= 5 * k) {
            p = {-k + (j - 3 * k), -k};
        } else if (j <= 7 * k) {
            p = {k, -k + (j - 5 * k)};
        } else {
            p = {k - (j - 7 * k), k};
        }
    } else {
        if (j <= 2 * k) {
            p = {-k, k - j};
        } else if (j <= 4 * k) {
            p = {-k + (j - 2 * k), -k};
        } else if (j <= 6 * k) {
            p = {k, -k + (j - 4 * k)};
        } else {
            p = {k - (j - 6 * k), k};
        }
    }
    return turn(p, q);
}

math::point_t spiral_cell_at(math::point_t centre, std::int32_t index, std::int32_t direction) {
    const math::point_t offset = spiral_cells(index, direction);
    if (offset.x == std::numeric_limits<std::int32_t>::min()) {
        return offset;
    }
    return {centre.x + offset.x, centre.y + offset.y};
}

std::int32_t turn_toward_angle(double desired, std::int32_t direction, std::int32_t step,
                               const std::function<bool(std::int32_t)>& fits) {
    if (std::isnan(desired)) {
        return -1;
    }
    const double current = direction >= 0 && direction < 8 ? direction * 2 * pi / 8 : std::nan("");
    const double difference = wrap(wrap(desired) - wrap(current));
    if (!(std::abs(difference) > 0.017453292)) {
        return -1;
    }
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
