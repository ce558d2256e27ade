#pragma once

#include "data/random/draws.h"

#include <cstdint>

namespace velmora {

/// Breaks runs that would feel unfair: an unlikely outcome, or either side of an even chance, cannot go on repeating.
struct streak_guard_t {
    enum class verdict_t { fail = -1, draw = 0, succeed = 1 };

    bool last = false;
    std::int32_t length = 0; ///< How many times in a row the last outcome came.

    /// Also shifts the chance to draw against, to make up for the forced outcomes.
    [[nodiscard]] verdict_t decide(double& chance) const;
    void record(bool outcome);

    /// Decides, with a draw if need be, and records the outcome.
    template <int Bits>
    bool roll(Xorshift::xorshift_t<Bits>& engine, double chance) {
        const verdict_t verdict = decide(chance);
        record(verdict == verdict_t::draw ? chance > uniform_real_53(engine) : verdict == verdict_t::succeed);
        return last;
    }

    friend bool operator==(const streak_guard_t&, const streak_guard_t&) = default;
};

} // namespace velmora
