/*
 * Supplies curves of one signature, so that a track or the camera can hold any of them as a
 * pointer. They don't clamp their input, and all but EaseFlicker depend on the time alone.
 */
#include "effect/easing.h"

#include "data/random/draws.h"

#include <cmath>

namespace {

constexpr float pi = 3.1415927f;

} // namespace

float EaseLinear(double t) {
    return static_cast<float>(t);
}

float EaseSinQuarter(double t) {
    return static_cast<float>(std::sin(t * (pi / 2)));
}

// Rises to 1 at 0.5, is back at 0 at 1 and goes negative after that.
float EaseSinHalf(double t) {
    return static_cast<float>(std::sin(t * pi));
}

float EaseAbsSinHalf(double t) {
    return static_cast<float>(std::fabs(std::sin(t * pi)));
}

float EaseAbsSinFull(double t) {
    return static_cast<float>(std::fabs(std::sin(t * (2 * pi))));
}

float EaseAbsSinDouble(double t) {
    return static_cast<float>(std::fabs(std::sin(t * (4 * pi))));
}

// Fast at first: 0.25 already gives 0.5. A negative time gives NaN, as in the other root curves.
float EaseSqrt(double t) {
    return static_cast<float>(std::sqrt(t));
}

float EaseRoot4(double t) {
    return static_cast<float>(std::sqrt(std::sqrt(t)));
}

float EaseRoot8(double t) {
    return static_cast<float>(std::sqrt(std::sqrt(std::sqrt(t))));
}

float EaseRoot16(double t) {
    return static_cast<float>(std::sqrt(std::sqrt(std::sqrt(std::sqrt(t)))));
}

float EaseSquare(double t) {
    return static_cast<float>(t * t);
}

float EaseCube(double t) {
    return static_cast<float>(t * t * t);
}

float EaseOne(double) {
    return 1;
}

// Each call draws anew, so asking twice for the same time can give different factors.
float EaseFlicker(double t) {
    return (velmora::xorshift128_next() & 1) != 0 ? 0 : static_cast<float>(t);
}
