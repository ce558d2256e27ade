/*
 * Turns steps of the shared xorshift128 engine into reals, directions and integers; the number and
 * order of the draws are part of what a fixed seed replays.
 */
#include "effect/random.h"

#include "data/random/draws.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float largest_below_one = 0.99999994f;
constexpr float two_pi = 2 * 3.1415927f;

float random_angle() {
    return velmora::random_range(0, largest_below_one) * two_pi;
}

} // namespace

// The second draw supplies the high 32 bits and the first the low 32 of a 64-bit fraction, which
// is then scaled to the range.
double UniformReal(double lo, double hi) {
    const double d1 = velmora::xorshift128_next();
    const double d2 = velmora::xorshift128_next();
    // The sum can round up to 2^64; the draw stays below 1.
    const double u = std::min((d1 + d2 * 0x1p32) / 0x1p64, std::nextafter(1.0, 0.0));
    return lo + (hi - lo) * u;
}

double RandomUnit() {
    return UniformReal(0, 1);
}

double RandomBetween(double a, double b) {
    if (a == b) {
        return a;
    }
    return UniformReal(std::min(a, b), std::max(a, b));
}

math::vec3_t RandomDirection() {
    // b is drawn before a, and swapping them would change a replay. As b is uniform, directions
    // crowd towards the two y poles.
    const float b = random_angle();
    const float a = random_angle();
    return {std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
}

math::vec3_t RandomDirectionXZ() {
    const float a = random_angle();
    return {std::cos(a), 0, std::sin(a)};
}

std::int32_t RandomInt() {
    return velmora::random_between(0, std::numeric_limits<std::int32_t>::max());
}
