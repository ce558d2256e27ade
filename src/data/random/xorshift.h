#pragma once

#include "foundation/system/seed_source.h"

#include <array>
#include <cstdint>
#include <optional>

/// The random engines. Saves hold their states, so no step may ever change. A state of all zeros stays zero.
///
/// An engine made without a state takes one from the seed source. Copying an engine copies its state.
namespace velmora::Xorshift {

template <int Bits>
class xorshift_t;

template <>
class xorshift_t<32> {
public:
    static constexpr std::uint32_t max_output = 0x7fffffff;

    xorshift_t() { seed(); }
    constexpr explicit xorshift_t(std::uint32_t state) : x_(state) {}

    void seed();
    [[nodiscard]] constexpr std::uint32_t state() const { return x_; }

    constexpr std::uint32_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return x_ >> 1;
    }
    void discard(std::uint64_t steps);

    friend constexpr bool operator==(const xorshift_t&, const xorshift_t&) = default;

private:
    std::uint32_t x_ = 0;
};

template <>
class xorshift_t<64> {
public:
    static constexpr std::uint32_t max_output = 0xffffffff;

    xorshift_t() { seed(); }
    constexpr explicit xorshift_t(std::uint64_t state) : x_(state) {}
    [[nodiscard]] static constexpr xorshift_t from_words(std::uint32_t low, std::uint32_t high) {
        return xorshift_t(std::uint64_t{high} << 32 | low);
    }

    void seed();
    [[nodiscard]] constexpr std::uint64_t state() const { return x_; }

    constexpr std::uint32_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return static_cast<std::uint32_t>(x_);
    }
    void discard(std::uint64_t steps);

    friend constexpr bool operator==(const xorshift_t&, const xorshift_t&) = default;

private:
    std::uint64_t x_ = 0;
};

/// The words x, y, z and w.
using seed_words_t = std::array<std::uint32_t, 4>;

/// The classic first state, whose words also stand in for zeros in derived seeds.
inline constexpr seed_words_t standard_seed_words{123456789, 362436069, 521288629, 88675123};

template <>
class xorshift_t<128> {
public:
    static constexpr std::uint32_t max_output = 0xffffffff;

    xorshift_t() { seed(); }
    constexpr explicit xorshift_t(const seed_words_t& state) : words_(state) {}

    void seed();
    [[nodiscard]] constexpr const seed_words_t& state() const { return words_; }

    constexpr std::uint32_t next() {
        const auto [x, y, z, w] = words_;
        const std::uint32_t t = x ^ (x << 11);
        words_ = {y, z, w, w ^ (w >> 19) ^ t ^ (t >> 8)};
        return words_[3];
    }
    void discard(std::uint64_t steps);

    friend constexpr bool operator==(const xorshift_t&, const xorshift_t&) = default;

private:
    seed_words_t words_{};
};

/// Advances a seed state and returns its new first word. Repeated calls derive many seeds from one state.
std::uint32_t xorshift_seed_step(seed_words_t& state);

/// An engine that lives as long as the process and is made at its first use, and made again at its first use after
/// each reset of the seed source: by default it then takes its state from the source. A run that starts by resetting
/// the source then draws as it would in a process of its own, whatever the runs before it drew. For the main thread.
template <class Engine>
class process_engine_t {
public:
    using make_t = Engine (*)();

    explicit process_engine_t(make_t make = [] { return Engine(); }) : make_(make) {}

    Engine& get() {
        if (const std::uint64_t resets = seed_source_resets(); !engine_ || resets != resets_) {
            resets_ = resets;
            engine_.emplace(make_());
        }
        return *engine_;
    }

private:
    make_t make_;
    std::optional<Engine> engine_;
    std::uint64_t resets_ = 0;
};

} // namespace velmora::Xorshift
