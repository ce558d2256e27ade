#pragma once

#include "data/random/xorshift.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

/// Draws from any of the three engines. The arithmetic is written out so that a stored state replays everywhere.
namespace velmora {

/// Uniform in [0, 1), from two outputs. The very largest outputs round up to 1.
template <int Bits>
[[nodiscard]] constexpr double uniform_real_53(Xorshift::xorshift_t<Bits>& engine) {
    constexpr double range = double{Xorshift::xorshift_t<Bits>::max_output} + 1;
    const double low = engine.next();
    const double high = engine.next();
    return (low + high * range) / (range * range);
}

/// True with probability p. A certain outcome takes no draw.
template <int Bits>
[[nodiscard]] constexpr bool random_chance(Xorshift::xorshift_t<Bits>& engine, double p) {
    return p >= 1 || (p > 0 && p > uniform_real_53(engine));
}

[[nodiscard]] constexpr bool random_bool_p(Xorshift::xorshift_t<64>& engine, double p) {
    return random_chance(engine, p);
}

namespace random_detail {

/// Uniform in [0, last], rejecting the outputs of the incomplete last block.
template <int Bits>
[[nodiscard]] constexpr std::uint32_t up_to(Xorshift::xorshift_t<Bits>& engine, std::uint32_t last) {
    constexpr std::uint64_t max_output = Xorshift::xorshift_t<Bits>::max_output;
    const std::uint64_t n = std::uint64_t{last} + 1;
    while (true) {
        // A range wider than one 31-bit output takes a second one for its low bits.
        std::uint64_t drawn = 0;
        std::uint64_t largest = 0;
        while (largest < last) {
            drawn = drawn * (max_output + 1) + engine.next();
            largest = largest * (max_output + 1) + max_output;
        }
        if (drawn / n < largest / n || largest % n == last) {
            return static_cast<std::uint32_t>(drawn % n);
        }
    }
}

} // namespace random_detail

/// Uniform between two bounds in either order; equal bounds give the bound.
template <int Bits>
[[nodiscard]] constexpr double random_double_between(Xorshift::xorshift_t<Bits>& engine, double a, double b) {
    if (a == b) {
        return a;
    }
    const double low = a < b ? a : b;
    const double high = a < b ? b : a;
    return low + uniform_real_53(engine) * (high - low);
}

/// Uniform in [0, n), for n of at least 1. With one choice there is no draw.
template <int Bits>
[[nodiscard]] constexpr std::uint32_t random_below(Xorshift::xorshift_t<Bits>& engine, std::uint32_t n) {
    return random_detail::up_to(engine, n - 1);
}

/// Uniform in [low, high], in arithmetic that wraps.
template <int Bits>
[[nodiscard]] constexpr std::int32_t random_int_between(Xorshift::xorshift_t<Bits>& engine, std::int32_t low,
                                                        std::int32_t high) {
    const auto first = static_cast<std::uint32_t>(low);
    return static_cast<std::int32_t>(first + random_detail::up_to(engine, static_cast<std::uint32_t>(high) - first));
}

/// Shuffles from the front: each item from the second on changes places with one drawn from those up to itself.
template <int Bits, class Items>
constexpr void random_shuffle(Xorshift::xorshift_t<Bits>& engine, Items&& items) {
    for (std::size_t i = 1; i < std::size(items); ++i) {
        if (const std::size_t j = random_detail::up_to(engine, static_cast<std::uint32_t>(i)); j != i) {
            std::swap(items[i], items[j]);
        }
    }
}

/// The process-wide engine, for the main thread. It is seeded on first use after each reset of the seed source; a
/// program that fixes the seed source later calls its seed().
[[nodiscard]] inline Xorshift::xorshift_t<128>& global_xorshift128() {
    static Xorshift::process_engine_t<Xorshift::xorshift_t<128>> engine;
    return engine.get();
}

inline std::uint32_t xorshift128_next() {
    return global_xorshift128().next();
}

/// Uniform from a to b, from the process-wide engine. Rounding lets b itself come out.
[[nodiscard]] inline float random_range(float a, float b) {
    const float unit = static_cast<float>(xorshift128_next()) / 0x1p32f;
    return (b - a) * unit + a;
}

/// Uniform in [low, high], from the process-wide engine.
[[nodiscard]] inline std::int32_t random_between(std::int32_t low, std::int32_t high) {
    return random_int_between(global_xorshift128(), low, high);
}

} // namespace velmora
