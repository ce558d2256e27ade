#pragma once

#include "effect/easing.h"
#include "platform/math/vector.h"

#include <algorithm>
#include <cmath>

/// One animated property: a track function with its curve and two parameters of the property's type. A track
/// function writes the current value from the initial one and returns whether it wants to go on after the lifetime.
/// The default track (no function) changes nothing and wants to go on.
template <class T>
struct track_t {
    using function_t = bool (*)(T& out, const T& initial, double age, double lifetime, ease_fn ease, const T& a,
                                const T& b);

    function_t function = nullptr;
    ease_fn ease = nullptr;
    T a{};
    T b{};

    [[nodiscard]] bool is_default() const { return function == nullptr; }
    void set(function_t f, ease_fn e, const T& first = {}, const T& second = {}) {
        function = f;
        ease = e;
        a = first;
        b = second;
    }
    bool run(T& out, const T& initial, double age, double lifetime) const {
        return function ? function(out, initial, age, lifetime, ease, a, b) : true;
    }
};

/// Calls a track with its own curve and parameters.
template <class T>
bool InvokeFloatTrack(const track_t<T>& track, T& out, const T& initial, double age, double lifetime) {
    return track.run(out, initial, age, lifetime);
}

namespace track_detail {

[[nodiscard]] inline double ratio(double age, double lifetime) {
    return lifetime != 0 ? age / lifetime : 1.0;
}

[[nodiscard]] inline math::vec3_t bezier(math::vec3_t p0, math::vec3_t p1, math::vec3_t p2, float u) {
    const float v = 1 - u;
    return p0 * (v * v) + p1 * (2 * v * u) + p2 * (u * u);
}

} // namespace track_detail

// The tracks. "t" is age / lifetime; the curve gets t unless a track says it takes the age in seconds.

/// From the initial value towards A.
template <class T>
bool TrackLerp(T& out, const T& initial, double age, double lifetime, ease_fn ease, const T& a, const T&) {
    out = initial + (a - initial) * Ease(ease, track_detail::ratio(age, lifetime));
    return true;
}

/// A change by A a second: the curve takes the age in seconds.
template <class T>
bool TrackLinearMove(T& out, const T& initial, double age, double, ease_fn ease, const T& a, const T&) {
    out = initial + a * Ease(ease, age);
    return true;
}

/// A turn by A radians a second: the curve takes the age in seconds.
inline bool TrackSpin(float& out, const float& initial, double age, double lifetime, ease_fn ease, const float& a,
                      const float& b) {
    return TrackLinearMove(out, initial, age, lifetime, ease, a, b);
}

/// Velocity A and acceleration B; the curve takes the age in seconds.
inline bool TrackBallistic(math::vec3_t& out, const math::vec3_t& initial, double age, double, ease_fn ease,
                           const math::vec3_t& a, const math::vec3_t& b) {
    const float e = Ease(ease, age);
    out = initial + a * e + b * (0.5f * e * e);
    return true;
}

/// A factor that rises until the fraction A of the lifetime, holds until B and falls to 0 at the end.
inline bool TrackFade(float& out, const float& initial, double age, double lifetime, ease_fn ease, const float& a,
                      const float& b) {
    const double t = track_detail::ratio(age, lifetime);
    double u = 1;
    if (t < a) {
        u = t / a;
    } else if (t >= b) {
        u = b < 1 ? (1 - t) / (1 - b) : 0;
    }
    out = Ease(ease, u) * initial;
    return true;
}

/// Round the initial point: yaw, pitch and radius (x, y, z) go from A to B.
inline bool TrackOrbit(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn ease,
                       const math::vec3_t& a, const math::vec3_t& b) {
    const float t = Ease(ease, track_detail::ratio(age, lifetime));
    const float yaw = a.x + (b.x - a.x) * t;
    const float pitch = a.y + (b.y - a.y) * t;
    const float radius = a.z + (b.z - a.z) * t;
    out = initial + math::vec3_t{std::cos(yaw) * std::cos(pitch) * radius, std::sin(pitch) * radius,
                                 std::sin(yaw) * std::cos(pitch) * radius};
    return true;
}

/// A centre that moves from the initial point to A while the point circles it in an upright plane: B.x radians a
/// second (on the age in seconds), radius B.y, the plane's heading B.z.
inline bool TrackSpiral(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn ease,
                        const math::vec3_t& a, const math::vec3_t& b) {
    const float e = Ease(ease, track_detail::ratio(age, lifetime));
    out = initial + (a - initial) * e;
    const auto turn = static_cast<float>(b.x * age);
    out.x += std::cos(turn) * std::cos(b.z) * b.y;
    out.y += std::sin(turn) * b.y;
    out.z += std::sin(b.z) * std::cos(turn) * b.y;
    return true;
}

/// A quadratic arc through the midpoint raised by B to A; it wants to go on while above the ground.
inline bool TrackArc(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn,
                     const math::vec3_t& a, const math::vec3_t& b) {
    const auto t = static_cast<float>(track_detail::ratio(age, lifetime));
    const math::vec3_t m = (initial + a) / 2 + b;
    const math::vec3_t q = (a - initial) / 4;
    out = t < 0.5f ? track_detail::bezier(initial, m - q, m, 2 * t) : track_detail::bezier(m, m + q, a, 2 * t - 1);
    return out.y > 0;
}

/// Two hops along A, the second half as high, ending on the ground at initial + (A.x, 0, A.z).
inline bool TrackHop(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn ease,
                     const math::vec3_t& a, const math::vec3_t&) {
    constexpr float pi = 3.1415927f;
    const float p = Ease(ease, track_detail::ratio(age, lifetime));
    if (p < 0.5f) {
        const float q = 2 * p;
        out = initial + a * (0.7f * q);
        out.y = initial.y + std::sin(pi * q) * a.y;
    } else {
        const float q = 2 * (p - 0.5f);
        out = initial + a * (0.7f + 0.3f * q);
        out.y = initial.y + std::sin(pi * q) * a.y / 2;
    }
    return true;
}

/// Straight across to A in x and z, over a hump as high as A.y above the start.
inline bool TrackHump(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn,
                      const math::vec3_t& a, const math::vec3_t&) {
    constexpr float pi = 3.1415927f;
    const auto t = static_cast<float>(track_detail::ratio(age, lifetime));
    out.x = initial.x + (a.x - initial.x) * t;
    out.z = initial.z + (a.z - initial.z) * t;
    out.y = initial.y + std::fabs(std::sin(pi * t)) * (a.y - initial.y);
    return true;
}

/// A size that grows to A over 30 % of the life while its width flickers until 60 %.
inline bool TrackGrowFlicker(math::vec2_t& out, const math::vec2_t&, double age, double lifetime, ease_fn,
                             const math::vec2_t& a, const math::vec2_t&) {
    constexpr float pi = 3.1415927f;
    const auto t = static_cast<float>(track_detail::ratio(age, lifetime));
    out = a * std::min(1.0f, t / 0.3f);
    out.x *= 1 - std::fabs(std::sin(4 * pi * std::min(1.0f, t / 0.6f)));
    return true;
}

namespace track_detail {

/// Initial to A by a square-root curve until `first`, then A to B by the power 1.5 until `second`, then at B.
template <class T>
T petal_fall(const T& initial, const T& a, const T& b, float t, float first, float second) {
    if (t < first) {
        return initial + (a - initial) * std::sqrt(t / first);
    }
    if (t < second) {
        return a + (b - a) * std::pow((t - first) / (second - first), 1.5f);
    }
    return b;
}

/// Initial towards A by the size of sin(angle): the angle B.x is held until `first`, swept by B.y radians until
/// `second`, after which the size is the initial one again.
template <class T>
T flutter(const T& initial, const T& a, const T& b_angles, float t, float first, float second) {
    if (t >= second) {
        return initial;
    }
    const float sweep = t < first ? 0 : (t - first) / (second - first);
    const float angle = b_angles.x + b_angles.y * sweep;
    return initial + (a - initial) * std::fabs(std::sin(angle));
}

} // namespace track_detail

/// A petal's fall: quick until 15 %, slowing until 60 %.
inline bool TrackPetalFall(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn,
                           const math::vec3_t& a, const math::vec3_t& b) {
    out = track_detail::petal_fall(initial, a, b, static_cast<float>(track_detail::ratio(age, lifetime)), 0.15f, 0.6f);
    return true;
}

/// The same for a size, with its phases at 25 % and the end.
inline bool TrackPetalFall(math::vec2_t& out, const math::vec2_t& initial, double age, double lifetime, ease_fn,
                           const math::vec2_t& a, const math::vec2_t& b) {
    out = track_detail::petal_fall(initial, a, b, static_cast<float>(track_detail::ratio(age, lifetime)), 0.25f, 1.0f);
    return true;
}

/// A size that flutters between its initial value and A; phases at 15 % and 60 %. B holds the angles (x held,
/// y swept).
inline bool TrackFlutter(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn,
                         const math::vec3_t& a, const math::vec3_t& b) {
    out = track_detail::flutter(initial, a, b, static_cast<float>(track_detail::ratio(age, lifetime)), 0.15f, 0.6f);
    return true;
}

/// The same for a two-float size, with its phases at 25 % and the end.
inline bool TrackFlutter(math::vec2_t& out, const math::vec2_t& initial, double age, double lifetime, ease_fn,
                         const math::vec2_t& a, const math::vec2_t& b) {
    out = track_detail::flutter(initial, a, b, static_cast<float>(track_detail::ratio(age, lifetime)), 0.25f, 1.0f);
    return true;
}
